/*
 * Brings the texture and model tables in gfx up to date with the data folder. refreshAssets()
 * empties both tables into maps by name, stamps the folder anew and rebuilds the tables file by
 * file: a file with an unchanged stamp gets its old record back, and another is read again, with
 * the old record as fallback. Records left in the maps belong to files that went or were replaced,
 * and their GL textures are deleted. The caller keeps the stamps between calls, and a GL context
 * must be current.
 */
#include "gpu/assetrefresh.h"

#include "assets/dir.h"
#include "assets/gfx.h"
#include "base/report.h"
#include "base/showpaths.h"
#include "gpu/textureloader.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// Inode, size and modification time in nanoseconds: 5 s and 20 ns give 5000000020. The inode tells
// a file swapped in by renaming from the one before it. A file that cannot be examined gets a
// default stamp.
FileStamp stampOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {static_cast<uint64_t>(status.st_ino), static_cast<int64_t>(status.st_size),
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

namespace {

// A table's records taken out of it, by name.
template <typename Record>
using Taken = std::map<std::string, std::unique_ptr<Record>>;

template <typename Record>
Taken<Record> takeAll(std::unique_ptr<Record>& head)
{
    Taken<Record> taken;
    while (head) {
        std::unique_ptr<Record> next = std::move(head->next);
        std::string name = head->name;
        taken[std::move(name)] = std::move(head);
        head = std::move(next);
    }
    return taken;
}

// Files added as a, b, c end up in the list as c, b, a.
template <typename Record>
void pushFront(std::unique_ptr<Record>& head, std::unique_ptr<Record> record)
{
    record->next = std::move(head);
    head = std::move(record);
}

// Removes the entry too, so what stays in the map is what no file claimed. Null for an unknown
// name.
template <typename Record>
std::unique_ptr<Record> takeOut(Taken<Record>& taken, const std::string& name)
{
    auto node = taken.extract(name);
    return node ? std::move(node.mapped()) : nullptr;
}

// The reader's messages about a picture read again, the last one saying
// that the previous picture stays when it does.
void reportRereading(const std::vector<Message>& heard, bool kept)
{
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const bool last = i + 1 == heard.size();
        reportWarning(heard[i].file, heard[i].what + (last && kept ? "; the previous picture stays" : ""));
    }
}

// A texture that could not be read again stays, so the show keeps its picture.
void refreshTexture(const std::string& path, const std::string& name, bool same, Taken<STextures>& old)
{
    if (!same) {
        TextureReading reading = readTexture(path.c_str());
        const bool read = reading.record != nullptr;
        reportRereading(reading.messages, !read && old.count(name) > 0);
        if (read) {
            pushFront(gfx.textures, std::move(reading.record));
            glBindTexture(GL_TEXTURE_2D, 0);
            return;
        }
    }
    // Also reached by an unchanged file that never gave a picture: it has no old record, adds
    // nothing and is not read again until its stamp changes.
    if (std::unique_ptr<STextures> kept = takeOut(old, name))
        pushFront(gfx.textures, std::move(kept));
}

// The files of either folder state whose stamps differ, in name order.
std::vector<std::string> changedNames(const FolderStamps& before, const FolderStamps& now)
{
    std::vector<std::string> names;
    for (const auto& [name, stamp] : now) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != stamp)
            names.push_back(name);
    }
    for (const auto& entry : before)
        if (now.count(entry.first) == 0)
            names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

void refreshModel(const std::string& path, const std::string& name, bool same, Taken<SObjects>& old)
{
    std::unique_ptr<SObjects> model = same ? takeOut(old, name) : readModel(path.c_str());
    if (!model && !same)
        model = takeOut(old, name);
    // A replaced model stays in old and is freed with that map.
    if (model)
        pushFront(gfx.objects, std::move(model));
}

void deleteTextures(const Taken<STextures>& records)
{
    for (const auto& entry : records) {
        const GLuint id = entry.second->textureId;
        glDeleteTextures(1, &id);
    }
}

// The music file the scan plays, the last one in name order; the end for none.
FolderStamps::const_iterator lastMusic(const FolderStamps& stamps)
{
    // base() points one past the entry the reverse iterator stands for, hence the prev().
    for (auto entry = stamps.rbegin(); entry != stamps.rend(); ++entry)
        if (assetKindOf(dataPath(entry->first)) == AssetKind::Music)
            return std::prev(entry.base());
    return stamps.end();
}

}  // namespace

FolderStamps stampDataFolder()
{
    FolderStamps stamps;
    for (const std::string& name : dataEntryNames()) {
        const std::string path = dataPath(name);
        // Ignored files get no stamp, so their coming, going or changing does not count as a
        // change.
        if (assetKindOf(path) != AssetKind::Ignored)
            stamps[name] = stampOf(path);
    }
    return stamps;
}

// The tables are rebuilt in the scan's order, so positions come out as a
// fresh start would give them even when files came or went.
AssetRefresh refreshAssets(FolderStamps& stamps)
{
    Taken<STextures> oldTextures = takeAll(gfx.textures);
    Taken<SObjects> oldModels = takeAll(gfx.objects);
    // Stamped before the files are read: a file saved again in between has a different stamp next
    // time and is read once more.
    FolderStamps current = stampDataFolder();
    for (const auto& [name, stamp] : current) {
        const std::string path = dataPath(name);
        const auto before = stamps.find(name);
        const bool same = before != stamps.end() && before->second == stamp;
        if (assetKindOf(path) == AssetKind::Texture)
            refreshTexture(path, name, same, oldTextures);
        else if (assetKindOf(path) == AssetKind::Model)
            refreshModel(path, name, same, oldModels);
    }
    // Only now, when no file can claim an old picture any more.
    deleteTextures(oldTextures);

    AssetRefresh result;
    result.changed = current != stamps;
    result.changedFiles = changedNames(stamps, current);
    const auto musicNow = lastMusic(current);
    const auto musicBefore = lastMusic(stamps);
    const bool hadMusic = musicBefore != stamps.end();
    if (musicNow != current.end()) {
        result.music = dataPath(musicNow->first);
        // Compares name and stamp, so a change to a music file that is not the last does not
        // count.
        result.musicChanged = !hadMusic || *musicNow != *musicBefore;
    } else {
        result.musicChanged = hadMusic;
    }
    // Comes last, because musicBefore points into the old stamps.
    stamps = std::move(current);
    return result;
}
