#include "assets/datafolder.h"

#include <algorithm>
#include <filesystem>

namespace {

// Letter case dropped and ".jpeg" written as ".jpg": two names that agree in
// this form differ only in what the scan is strict about.
std::string looseForm(std::string_view name)
{
    // ASCII letters only, as the C locale has them, without a call a letter.
    std::string loose(name);
    for (char& c : loose)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const std::string_view jpeg = ".jpeg";
    if (loose.size() >= jpeg.size() && loose.compare(loose.size() - jpeg.size(), jpeg.size(), jpeg) == 0)
        loose.replace(loose.size() - jpeg.size(), jpeg.size(), ".jpg");
    return loose;
}

}  // namespace

DataFolder::DataFolder(const std::string& folder) : folder_(folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names_.push_back(entry.path().filename().string());
    std::sort(names_.begin(), names_.end());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        byLooseForm_.emplace_back(looseForm(names_[i]), i);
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
    return std::binary_search(names_.begin(), names_.end(), name);
}

AssetKind DataFolder::kindOf(std::string_view name) const
{
    const auto found = std::lower_bound(names_.begin(), names_.end(), name);
    return found != names_.end() && *found == name ? kinds_[found - names_.begin()] : AssetKind::Ignored;
}

std::vector<std::string> DataFolder::lookAlikes(std::string_view name) const
{
    const auto [first, last] = withKey(byLooseForm_, looseForm(name));
    std::vector<std::string> alikes;
    for (auto entry = first; entry != last; ++entry)
        alikes.push_back(names_[entry->second]);
    return alikes;
}

const std::string* DataFolder::blankedNameStartingWith(std::string_view word) const
{
    const auto [first, last] = withKey(blankedByFirstWord_, word);
    return first == last ? nullptr : &names_[first->second];
}
