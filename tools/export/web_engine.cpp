/*
 * Recognises a web engine folder by its required files, works out which folders to search by
 * default, and words the message for when none is found. The default folders follow from where the
 * running binary lies, read from /proc, so they don't depend on the working directory. File tests
 * use the error-code overloads, so a missing folder gives an empty result instead of an exception.
 */
#include "web_engine.h"

#include "web_engine_dir.h"

#include <algorithm>
#include <array>

namespace {

// What the page needs before it can play anything.
constexpr std::array<const char*, 3> kEngineFiles = {"index.html", "vormix.js", "vormix.wasm"};
// The page's own script and looks, which scripts/build-web.sh puts beside them.
constexpr std::array<const char*, 2> kPageFiles = {"vormix-page.js", "vormix-page.css"};

}  // namespace

std::optional<WebEngine> findWebEngine(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const char* name : kEngineFiles)
        if (!std::filesystem::is_regular_file(folder / name, error))
            return std::nullopt;
    // The engine's own files only: whatever else lies in its folder stays there.
    WebEngine engine{folder, {}};
    for (const char* name : kEngineFiles)
        engine.files.emplace_back(name);
    for (const char* name : kPageFiles)
        if (std::filesystem::is_regular_file(folder / name, error))
            engine.files.emplace_back(name);
    // Gives an order independent of the two lists: index.html, vormix-page.css, vormix-page.js,
    // vormix.js, vormix.wasm, as '-' sorts before '.'.
    std::sort(engine.files.begin(), engine.files.end());
    return engine;
}

namespace {

std::filesystem::path ownFolder()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace

std::string installedWebEngineDir()
{
    // Resolves any ".." by text alone, so the folder need not exist.
    return (ownFolder() / kWebEngineFromBinary).lexically_normal().string();
}

std::vector<std::string> defaultWebEngineDirs()
{
    std::error_code error;
    // Compares the folders themselves, not their spelling; on an error this is false and the
    // installed place is used.
    if (std::filesystem::equivalent(ownFolder(), kBuildFolder, error))
        return {kBuiltWebEngineDir, kInstallWebEngineDir};
    return {installedWebEngineDir()};
}

std::string webEnginePlaces(const std::vector<std::string>& folders)
{
    std::string places;
    for (const std::string& folder : folders)
        places += (places.empty() ? "" : " or ") + folder;
    return places;
}

std::string noDefaultWebEngine(const std::vector<std::string>& looked)
{
    return "no web engine in " + webEnginePlaces(looked) +
           "; name one with --engine DIR (scripts/build-web.sh builds one), or install vormix with its web engine";
}
