/*
 * Stores only where each line starts: a line runs up to the next start, so the text must stay
 * without gaps. Moving lines out hands over the whole buffer or copies line by line.
 */
#include "script/linetable.h"

#include <algorithm>

std::string_view LineTable::operator[](std::size_t index) const
{
    return std::string_view(text_).substr(startOf(index), endOf(index) - startOf(index));
}

std::size_t LineTable::endOf(std::size_t index) const
{
    // The last line has no next start, so the text's end closes it.
    return index + 1 < size() ? startOf(index + 1) : text_.size();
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
    first_ = 0;
}

void LineTable::moveLinesTo(LineTable& to, std::size_t first, std::size_t last)
{
    last = std::min(last, size());
    first = std::min(first, last);
    const std::size_t begin = first < size() ? startOf(first) : text_.size();
    if (to.empty() && first < last) {
        to.clear();
        const std::size_t end = endOf(last - 1);
        std::string kept = text_.substr(startOf(0), begin - startOf(0));
        std::vector<std::size_t> keptStarts(starts_.begin() + static_cast<std::ptrdiff_t>(first_),
                                            starts_.begin() + static_cast<std::ptrdiff_t>(first_ + first));
        // The kept text begins at 0 again: with startOf(0) at 10, starts 10 and 14 become 0 and 4.
        for (std::size_t& start : keptStarts)
            start -= startOf(0);
        to.text_ = std::move(text_);
        to.text_.resize(end);
        to.starts_ = std::move(starts_);
        // Starts before first_ still take up slots, so the cut counts them too.
        to.starts_.resize(first_ + last);
        to.first_ = first_ + first;
        text_ = std::move(kept);
        starts_ = std::move(keptStarts);
        first_ = 0;
    } else {
        for (std::size_t i = first; i < last; ++i)
            to.push_back((*this)[i]);
        // Drops the lines from `last` on as well, though they were not copied.
        text_.resize(begin);
        text_.shrink_to_fit();
        starts_.resize(first_ + first);
        starts_.shrink_to_fit();
    }
}
