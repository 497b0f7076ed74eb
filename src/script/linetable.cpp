#include "script/linetable.h"

#include <algorithm>

std::string_view LineTable::operator[](std::size_t index) const
{
    return std::string_view(text_).substr(starts_[index], endOf(index) - starts_[index]);
}

std::size_t LineTable::endOf(std::size_t index) const
{
    return index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
}

void LineTable::push_back(std::string_view line)
{
    starts_.push_back(text_.size());
    text_.append(line);
}

void LineTable::clear()
{
    text_.clear();
    starts_.clear();
}

void LineTable::moveLinesTo(LineTable& to, std::size_t first, std::size_t last)
{
    last = std::min(last, size());
    first = std::min(first, last);
    const std::size_t begin = first < size() ? starts_[first] : text_.size();
    if (to.empty() && first < last) {
        const std::size_t end = endOf(last - 1);
        std::string kept = text_.substr(0, begin);
        to.text_ = std::move(text_);
        to.text_.resize(end);
        to.text_.erase(0, begin);
        std::vector<std::size_t> keptStarts(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(first));
        to.starts_ = std::move(starts_);
        to.starts_.resize(last);
        to.starts_.erase(to.starts_.begin(), to.starts_.begin() + static_cast<std::ptrdiff_t>(first));
        for (std::size_t& start : to.starts_)
            start -= begin;
        text_ = std::move(kept);
        starts_ = std::move(keptStarts);
    } else {
        for (std::size_t i = first; i < last; ++i)
            to.push_back((*this)[i]);
        text_.resize(begin);
        text_.shrink_to_fit();
        starts_.resize(first);
        starts_.shrink_to_fit();
    }
}
