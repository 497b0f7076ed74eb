// The folder an export goes to: new, empty, or an earlier export, whose show
// is replaced while the files the user put beside it stay; and the files
// and scratch folders the export writes on its way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Why nothing may be exported into `folder`: it is the show's folder, lies
// in the show's data/, holds the show or overlaps the engine it copies, so
// that the export would replace its own sources; or it is no folder, holds
// files and no earlier export, or beside an earlier export's show.json a
// data folder with files it does not list: a show of its own. Nothing when
// it may. `show` is the
// show's folder, `engine` the web engine's; all three absolute.
std::optional<std::string> refusedOutput(const std::filesystem::path& folder, const std::filesystem::path& show,
                                         const std::filesystem::path& engine);

// The show's files that the earlier export in `folder` lists in its
// show.json; none when there is none.
std::vector<std::string> earlierShowFiles(const std::filesystem::path& folder);

// The first of `paths`, relative to `folder`, that is there and is not among
// the show's files that the earlier export in `folder` lists, so that the
// export did not write it and must not replace it; nothing when none is.
std::optional<std::string> foreignFile(const std::filesystem::path& folder, const std::vector<std::string>& paths);

// Every regular file below `folder`, relative to it and sorted, so that the
// same folder gives the same list whatever order it lists in; nothing when
// it cannot be read.
std::optional<std::vector<std::filesystem::path>> filesBelow(const std::filesystem::path& folder);

// Copies `from` byte for byte to `to`, making the folders it needs and
// replacing a file there; the bytes copied, or why not.
struct Copied {
    uintmax_t bytes = 0;
    std::optional<std::string> failure;
};
Copied copyInto(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `text` to the new file `path`; why it could not, or nothing.
std::optional<std::string> writeText(const std::filesystem::path& path, const std::string& text);

// A folder of its own in `parent`, removed with all it holds when it goes
// out of scope.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when it could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
