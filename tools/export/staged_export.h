// The new export, written beside the earlier one inside the export's folder
// and swapped in only once it is complete: an export that fails or is
// stopped leaves the folder as it was.
#pragma once

#include "export_folder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class StagedExport {
public:
    // Makes `out` when it is new, and a folder in it for the new export.
    explicit StagedExport(const std::filesystem::path& out);
    // Removes the new export's folder with what it holds, and `out` when
    // this made it and the swap did not happen.
    ~StagedExport();
    StagedExport(const StagedExport&) = delete;
    StagedExport& operator=(const StagedExport&) = delete;

    // Why the folders could not be made; nothing when they were.
    const std::optional<std::string>& failure() const { return failure_; }
    // Where the new export is written, laid out as it will be in `out`.
    std::filesystem::path path() const { return stage_ ? stage_->path() : std::filesystem::path(); }

    // Moves the new export into `out`: the earlier show.json goes first, so
    // that a swap cut short leaves none, then every file written to path(),
    // then the earlier show's files that the new one lacks are removed, and
    // the new show.json comes last. Renames within one folder take
    // moments, so a stop request waits for the swap. The file that could not
    // be moved or removed and why, or nothing.
    std::optional<std::string> swapIn();

private:
    std::optional<std::string> moveFiles(const std::vector<std::filesystem::path>& files);

    std::filesystem::path out_;
    std::vector<std::filesystem::path> made_;  // folders made for `out`, outermost first
    std::optional<ScratchFolder> stage_;
    std::optional<std::string> failure_;
    bool swapped_ = false;
};
