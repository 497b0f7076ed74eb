// Loading the pictures and models of data/ again when their files change
// while the show plays, so that the tables end as a fresh scan would leave
// them, with the files that did not change kept as they are.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What tells that a file has changed. Editors often write a new file and
// rename it over the old one, so the inode counts as well as size and time.
struct FileStamp {
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const FileStamp& other) const
    {
        return inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of one file; all zero when it cannot be found.
FileStamp stampOf(const std::string& path);

// The stamps of the pictures, models and music files of data/, by name.
using FolderStamps = std::map<std::string, FileStamp>;

FolderStamps stampDataFolder();

struct AssetRefresh {
    bool changed = false;       // a picture, model or music file changed, came or went
    std::string music;          // the music file the scan opens now ("data/<name>"); empty for none
    bool musicChanged = false;  // that file is another one, or it changed
    std::vector<std::string> changedFiles;  // names of those that changed, came or went, in name order
};

// Reads again each picture and model whose stamp differs from `stamps`, drops
// those that are gone (their textures deleted) and keeps the rest; `stamps`
// then holds the folder as it is. A picture that cannot be read again keeps
// the texture it had. Leaves the music to the caller.
AssetRefresh refreshAssets(FolderStamps& stamps);
