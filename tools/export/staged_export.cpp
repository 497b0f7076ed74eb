/*
 * Puts an export together in a scratch folder inside the output folder, then moves it into place
 * file by file with renames. The caller checks failure() after construction, fills path(), and
 * calls swapIn() last. Without that call the destructor takes back the scratch folder and the
 * folders the constructor made.
 */
#include "staged_export.h"

#include "show_manifest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

StagedExport::StagedExport(const fs::path& out) : out_(out)
{
    std::error_code error;
    // Notes the missing folders, outermost first: for /a/b/c where only /a exists, /a/b and then
    // /a/b/c. A dangling link counts as there.
    for (fs::path missing = out; !missing.empty() && !fs::exists(fs::symlink_status(missing, error));
         missing = missing.parent_path())
        made_.insert(made_.begin(), missing);
    fs::create_directories(out, error);
    if (error) {
        failure_ = error.message();
        return;
    }
    stage_.emplace(out);
    if (stage_->path().empty())
        failure_ = std::string("cannot make a folder in it: ") + std::strerror(errno);
}

StagedExport::~StagedExport()
{
    // The stage lies inside the output folder, which could not be empty before it is gone.
    stage_.reset();
    if (swapped_)
        return;
    // Only folders left empty go: never what another hand put into them.
    std::error_code error;
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder)
        fs::remove(*folder, error);
}

std::optional<std::string> StagedExport::swapIn()
{
    swapped_ = true;
    // Must be read before show.json is removed below.
    const std::vector<std::string> earlier = earlierShowFiles(out_);
    std::error_code error;
    const fs::path manifest = out_ / kManifestName;
    // The old show.json goes first and the new one comes last, so a swap that breaks off between
    // leaves no show.json listing a mixed folder. A missing one is no error.
    if (!fs::remove(manifest, error) && error)
        return manifest.string() + ": " + error.message();
    std::optional<std::vector<fs::path>> listed = filesBelow(stage_->path());
    if (!listed)
        return stage_->path().string() + ": cannot be read";
    std::vector<fs::path>& files = *listed;
    const auto ownManifest = std::find(files.begin(), files.end(), fs::path(kManifestName));
    if (ownManifest != files.end())
        files.erase(ownManifest);
    if (auto failure = moveFiles(files))
        return failure;
    // A picture listed earlier but absent from the new export is deleted here; files that neither
    // lists are not touched.
    for (const std::string& file : earlier)
        if (std::find(files.begin(), files.end(), fs::path(file)) == files.end() &&
            !fs::remove(out_ / file, error) && error)
            return (out_ / file).string() + ": " + error.message();
    return moveFiles({kManifestName});
}

std::optional<std::string> StagedExport::moveFiles(const std::vector<fs::path>& files)
{
    std::error_code error;
    for (const fs::path& file : files) {
        fs::create_directories((out_ / file).parent_path(), error);
        if (!error)
            fs::rename(stage_->path() / file, out_ / file, error);
        if (error)
            return (out_ / file).string() + ": " + error.message();
    }
    return std::nullopt;
}
