/*
 * File work for an export: deciding whether an output folder may be used, then listing, copying
 * and writing files. The manifest of an earlier export is what separates replaceable files from
 * somebody's own; refusedOutput judges the folder as a whole with it, and foreignFile judges
 * single paths. A returned text is the reason for a refusal or failure, or the offending path, and
 * an empty optional from those functions means there is none. ScratchFolder holds a temporary
 * folder for as long as the object lives.
 */
#include "export_folder.h"

#include "show_manifest.h"

#include "base/showpaths.h"
#include "base/stdiofile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty text, the same as an empty file.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path with its links and dots resolved, as far as it exists, and no
// trailing separator, so that two names of one folder compare equal.
fs::path resolved(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    if (error)
        canonical = path.lexically_normal();
    // A path written as "/a/b/" has an empty last part; its parent is "/a/b".
    return canonical.has_filename() ? canonical : canonical.parent_path();
}

// Whether `inner` is `outer` or lies somewhere below it.
bool isWithin(const fs::path& inner, const fs::path& outer)
{
    // Compares whole path parts, not characters, so "/show/data2" does not count as being inside
    // "/show/data". Equal paths do count.
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Why writing into `folder` would touch the export's own sources, or nothing.
std::optional<std::string> overlapsSources(const fs::path& folder, const fs::path& show, const fs::path& engine)
{
    const fs::path out = resolved(folder);
    const fs::path showFolder = resolved(show);
    const fs::path engineFolder = resolved(engine);
    // Tested first because isWithin is also true for equal folders, and the later messages would
    // describe this case wrongly.
    if (out == showFolder)
        return std::string("is the show's own folder; name another folder for the export");
    // Its own data/ may be a link to the show's, whose files the export would replace.
    if (isWithin(out, showFolder / kDataFolder) || resolved(out / kDataFolder) == showFolder / kDataFolder)
        return std::string("is inside the show's ") + kDataFolder + " folder, or holds it; name another folder";
    if (isWithin(showFolder, out))
        return std::string("holds the show's folder; name another folder for the export");
    // Both directions count: an export inside the engine's folder, and one that contains it.
    if (isWithin(out, engineFolder) || isWithin(engineFolder, out))
        return std::string("overlaps the web engine's folder; name another folder for the export");
    return std::nullopt;
}

// A file in the data folder of `folder` that its show.json does not list:
// the folder is a show's, whose own files an export must not replace, not
// only an earlier export. Nothing when there is none.
std::optional<std::string> showOfItsOwn(const fs::path& folder)
{
    // Without a manifest this list is empty, and then the first entry found in the data folder is
    // reported.
    const std::vector<std::string> earlier = earlierShowFiles(folder);
    std::error_code error;
    // A missing data folder only sets the error and gives no entries. Subfolders are entries too,
    // so one that is not listed is reported like a file.
    for (const auto& entry : fs::directory_iterator(folder / kDataFolder, error)) {
        const std::string path = dataPath(entry.path().filename().string());
        if (std::find(earlier.begin(), earlier.end(), path) == earlier.end())
            return path;
    }
    return std::nullopt;
}

}  // namespace

// The overlap with the sources is ruled out before the folder itself is looked at. A folder that
// does not exist yet or is empty is accepted; one with content must carry a manifest and hold
// nothing unlisted in its data folder.
std::optional<std::string> refusedOutput(const fs::path& folder, const fs::path& show, const fs::path& engine)
{
    if (auto overlap = overlapsSources(folder, show, engine))
        return overlap;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        return std::nullopt;
    if (!fs::is_directory(status))
        return std::string("is no folder");
    const bool empty = fs::is_empty(folder, error);
    // The error has to be looked at before `empty`, which is false after a failure and would pass
    // for a folder with files.
    if (error)
        return error.message();
    if (empty)
        return std::nullopt;
    if (!fs::exists(folder / kManifestName, error))
        return std::string("holds files and no earlier export (no ") + kManifestName +
               "); name a new or empty folder";
    if (const auto file = showOfItsOwn(folder))
        return "holds a show of its own: " + *file + " is no file of an earlier export; name another folder";
    return std::nullopt;
}

std::vector<std::string> earlierShowFiles(const fs::path& folder)
{
    std::error_code error;
    const fs::path manifest = folder / kManifestName;
    return fs::exists(manifest, error) ? listedShowFiles(readText(manifest)) : std::vector<std::string>{};
}

// Returns the first of `paths` that is already there but was not listed by an earlier export. The
// link itself is examined, not its target, so even a link that leads nowhere counts as taken.
std::optional<std::string> foreignFile(const fs::path& folder, const std::vector<std::string>& paths)
{
    std::error_code error;
    const std::vector<std::string> earlier = earlierShowFiles(folder);
    for (const std::string& path : paths)
        if (fs::exists(fs::symlink_status(folder / path, error)) &&
            std::find(earlier.begin(), earlier.end(), path) == earlier.end())
            return path;
    return std::nullopt;
}

// Paths come back relative to `folder`. An empty list means no files, while no list at all means
// the walk failed.
std::optional<std::vector<fs::path>> filesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(folder));
    if (error)
        return std::nullopt;
    // Directory order is unspecified; sorting gives the same list for the same files.
    std::sort(files.begin(), files.end());
    return files;
}

Copied copyInto(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (!error)
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        return {0, error.message()};
    // The copy has succeeded by now, so a size that cannot be read counts as 0 bytes and is no
    // failure.
    const uintmax_t bytes = fs::file_size(to, error);
    return {error ? 0 : bytes, std::nullopt};
}

std::optional<std::string> writeText(const fs::path& path, const std::string& text)
{
    File file(std::fopen(path.c_str(), "wb"));
    // Closing writes out what is still buffered, so its result is part of the success. release()
    // gives up the handle first, or File would close it a second time.
    if (file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
        std::fclose(file.release()) == 0)
        return std::nullopt;
    return std::strerror(errno);
}

// Leaves path_ empty when no parent is given or the folder cannot be made.
ScratchFolder::ScratchFolder(const fs::path& parent)
{
    if (parent.empty())
        return;
    std::string pattern = (parent / "vormix-export-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself with a unique ending, so the pattern becomes
    // the real path.
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

// Removes the folder with all its content. Errors are dropped, as a destructor must not throw.
ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    if (!path_.empty())
        fs::remove_all(path_, error);
}
