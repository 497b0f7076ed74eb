/*
 * Takes one listing of a folder and answers questions about it by name. The list is read once in
 * the constructor, so later changes on disk are not seen.
 */
#include "assets/datafolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Letter case dropped and ".jpeg" written as ".jpg": two names that agree in
// this form differ only in what the scan is strict about.
std::string looseForm(std::string_view name)
{
    // "Cover.JPEG" and "cover.jpg" both become "cover.jpg".
    std::string loose(name);
    for (char& c : loose)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view jpeg = ".jpeg";
    if (loose.size() >= jpeg.size() && loose.compare(loose.size() - jpeg.size(), jpeg.size(), jpeg) == 0)
        loose.replace(loose.size() - jpeg.size(), jpeg.size(), ".jpg");
    return loose;
}

}  // namespace

DataFolder::DataFolder(const std::string& folder) : folder_(folder)
{
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names_.push_back(entry.path().filename().string());
    std::sort(names_.begin(), names_.end());
}

bool DataFolder::holds(std::string_view name) const
{
    // The binary search depends on the constructor's sort.
    return std::binary_search(names_.begin(), names_.end(), name);
}

AssetKind DataFolder::kindOf(std::string_view name) const
{
    // assetKindOf judges the ending alone, so presence has to be checked first.
    return holds(name) ? assetKindOf(folder_ + "/" + std::string(name)) : AssetKind::Ignored;
}

std::vector<std::string> DataFolder::lookAlikes(std::string_view name) const
{
    const std::string loose = looseForm(name);
    std::vector<std::string> alikes;
    for (const std::string& entry : names_)
        if (looseForm(entry) == loose)
            alikes.push_back(entry);
    return alikes;
}
