/*
 * Lists the data folder in byte order, tells from the last three characters of a path what a file
 * is, and hands each file to its loader. The sorted list serves both the loading and the search
 * for the show's music, so the two agree on which file comes last.
 */
#include "assets/dir.h"

#include "assets/texturetable.h"
#include "assets/modeltable.h"
#include "runtime/init.h"
#include "runtime/sound.h"
#include "runtime/stopsignal.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// The music endings, exactly as they must be written.
constexpr std::array<const char*, 8> kMusicEndings = {"mp3", "MP3", "ogg", "OGG", ".xm", ".XM", ".it", ".IT"};

// Owns what scandir hands back.
class FolderListing {
public:
    // alphasort follows the locale, so dataEntryNames sorts again. On failure scandir returns -1
    // and entries_ stays null, which the destructor copes with: no loop, and free of null does
    // nothing.
    explicit FolderListing(const char* folder) : count_(scandir(folder, &entries_, nullptr, alphasort)) {}
    ~FolderListing()
    {
        for (int i = 0; i < count_; ++i)
            std::free(entries_[i]);
        std::free(entries_);
    }
    // A copy would free the same entries twice.
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    int size() const { return count_ > 0 ? count_ : 0; }
    const char* name(int i) const { return entries_[i]->d_name; }

private:
    // Must stay declared before count_: members are initialized in this order, and scandir fills
    // entries_ while count_ is being set.
    dirent** entries_ = nullptr;
    int count_;
};

}  // namespace

std::string dataPath(const std::string& name)
{
    return std::string(kDataFolder) + "/" + name;
}

std::vector<std::string> dataEntryNames()
{
    const FolderListing listing(kDataFolder);
    std::vector<std::string> names;
    for (int i = 0; i < listing.size(); ++i) {
        const std::string name = listing.name(i);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // std::string compares bytes as unsigned, and a prefix sorts first.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> showMusicPath()
{
    const std::vector<std::string> names = dataEntryNames();
    // Walks from the back, so with a.mp3 and b.ogg the answer is b.ogg.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const std::string path = dataPath(*name);
        if (assetKindOf(path) == AssetKind::Music)
            return path;
    }
    return std::nullopt;
}

AssetKind assetKindOf(const std::string& path)
{
    // Keeps size() - 3 from wrapping around on a shorter path.
    if (path.size() < 3)
        return AssetKind::Ignored;
    // The dot is part of the ending just for the two-letter kinds: "songmp3" is music, "songxm" is
    // not. "a.Jpg" and "a.jpeg" are ignored.
    const std::string ending = path.substr(path.size() - 3);
    if (ending == "jpg" || ending == "JPG")
        return AssetKind::Texture;
    if (ending == "3ds")
        return AssetKind::Model;
    if (std::find(kMusicEndings.begin(), kMusicEndings.end(), ending) != kMusicEndings.end())
        return AssetKind::Music;
    return AssetKind::Ignored;
}

// A stop signal leaves the rest unloaded: the program is on its way out.
void CInit::dir()
{
    // The names are collected before the first load, and the stop signal is looked at between
    // files, so a load under way is finished.
    for (const std::string& name : dataEntryNames()) {
        if (stopRequested())
            return;
        const std::string path = dataPath(name);
        switch (assetKindOf(path)) {
        case AssetKind::Texture:
            loadTexture(path.c_str());
            break;
        case AssetKind::Model:
            Load3DS(path.c_str());
            break;
        case AssetKind::Music:
            sound.init(path.c_str());
            break;
        case AssetKind::Ignored:
            break;
        }
    }
}
