// The folder an export goes to: new, empty, or an earlier export, whose show
// is replaced while the files the user put beside it stay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Why nothing may be exported into `folder`: it is the show's folder, lies
// in the show's data/, holds the show or overlaps the engine it copies, so
// that the export would replace its own sources; or it is no folder, or it
// holds files and no earlier export. Nothing when it may. `show` is the
// show's folder, `engine` the web engine's; all three absolute.
std::optional<std::string> refusedOutput(const std::filesystem::path& folder, const std::filesystem::path& show,
                                         const std::filesystem::path& engine);

// Makes `folder` and removes what an earlier export in it wrote of its show:
// its show.json first, so that an export stopped half way has none, then the
// files that show.json lists. What went wrong, nothing when all went well.
std::optional<std::string> prepareOutput(const std::filesystem::path& folder);

// Copies `from` byte for byte to `to`, making the folders it needs and
// replacing a file there; the bytes copied, or why not.
struct Copied {
    uintmax_t bytes = 0;
    std::optional<std::string> failure;
};
Copied copyInto(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `text` to `path` under a temporary name first, so that a reader
// finds it whole or not at all; why it could not, or nothing.
std::optional<std::string> writeWhole(const std::filesystem::path& path, const std::string& text);

// A folder of its own in the temporary folder, removed with all it holds
// when it goes out of scope.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when it could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
