#include "assets/datafolder.h"

#include <algorithm>
#include <filesystem>

namespace {

// A name in the form where letter case is dropped and ".jpeg" is written as
// ".jpg": two names that agree in this form differ only in what the scan is
// strict about. Read in place, as the checks ask for each name of a long
// script.
class LooseName {
public:
    explicit LooseName(std::string_view name)
        : name_(name), stem_(endsInJpeg(name) ? name.size() - kJpeg.size() : name.size())
    {
    }
    std::size_t size() const { return stem_ == name_.size() ? stem_ : stem_ + kJpg.size(); }
    char operator[](std::size_t i) const { return i < stem_ ? lower(name_[i]) : kJpg[i - stem_]; }

    std::string text() const
    {
        std::string loose(size(), '\0');
        for (std::size_t i = 0; i < loose.size(); ++i)
            loose[i] = (*this)[i];
        return loose;
    }
    // Below, equal to or above `key`, as std::string compares bytes.
    int compare(std::string_view key) const
    {
        const std::size_t common = std::min(size(), key.size());
        for (std::size_t i = 0; i < common; ++i) {
            const auto a = static_cast<unsigned char>((*this)[i]);
            const auto b = static_cast<unsigned char>(key[i]);
            if (a != b)
                return a < b ? -1 : 1;
        }
        return size() < key.size() ? -1 : size() > key.size() ? 1 : 0;
    }

private:
    static constexpr std::string_view kJpeg = ".jpeg";
    static constexpr std::string_view kJpg = ".jpg";
    // ASCII letters only, as the C locale has them, without a call a letter.
    static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static bool endsInJpeg(std::string_view name)
    {
        return name.size() >= kJpeg.size() &&
               std::equal(kJpeg.begin(), kJpeg.end(), name.end() - kJpeg.size(),
                          [](char ending, char c) { return lower(c) == ending; });
    }

    std::string_view name_;
    std::size_t stem_;  // where ".jpeg" begins, or the whole name
};

}  // namespace

DataFolder::DataFolder(const std::string& folder) : folder_(folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names_.push_back(entry.path().filename().string());
    std::sort(names_.begin(), names_.end());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        byLooseForm_.emplace_back(LooseName(names_[i]).text(), i);
        const std::size_t blank = names_[i].find_first_of(" \t");
        const AssetKind kind = kinds_.emplace_back(assetKindOf(folder_ + "/" + names_[i]));
        if (blank != std::string::npos && (kind == AssetKind::Texture || kind == AssetKind::Model))
            blankedByFirstWord_.emplace_back(names_[i].substr(0, blank), i);
    }
    std::sort(byLooseForm_.begin(), byLooseForm_.end());
    std::sort(blankedByFirstWord_.begin(), blankedByFirstWord_.end());
}

namespace {

// The positions in names_ whose key is `key`, in name order.
template <typename Index>
std::pair<typename Index::const_iterator, typename Index::const_iterator> withKey(const Index& index,
                                                                                   std::string_view key)
{
    const auto below = [](const auto& entry, std::string_view k) { return entry.first < k; };
    const auto first = std::lower_bound(index.begin(), index.end(), key, below);
    auto last = first;
    while (last != index.end() && last->first == key)
        ++last;
    return {first, last};
}

}  // namespace

bool DataFolder::holds(std::string_view name) const
{
    // The binary search depends on the constructor's sort.
    return std::binary_search(names_.begin(), names_.end(), name);
}

AssetKind DataFolder::kindOf(std::string_view name) const
{
    const auto found = std::lower_bound(names_.begin(), names_.end(), name);
    return found != names_.end() && *found == name ? kinds_[found - names_.begin()] : AssetKind::Ignored;
}

std::vector<std::string> DataFolder::lookAlikes(std::string_view name) const
{
    const LooseName loose(name);
    const auto below = [](const auto& entry, const LooseName& n) { return n.compare(entry.first) > 0; };
    std::vector<std::string> alikes;
    for (auto entry = std::lower_bound(byLooseForm_.begin(), byLooseForm_.end(), loose, below);
         entry != byLooseForm_.end() && loose.compare(entry->first) == 0; ++entry)
        alikes.push_back(names_[entry->second]);
    return alikes;
}

const std::string* DataFolder::blankedNameStartingWith(std::string_view word) const
{
    const auto [first, last] = withKey(blankedByFirstWord_, word);
    return first == last ? nullptr : &names_[first->second];
}
