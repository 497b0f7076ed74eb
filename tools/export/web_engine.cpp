#include "web_engine.h"

#include "export_folder.h"
#include "web_engine_dir.h"

#include <array>

namespace {

// What the page needs before it can play anything.
constexpr std::array<const char*, 3> kEngineFiles = {"index.html", "vormix.js", "vormix.wasm"};

}  // namespace

std::optional<WebEngine> findWebEngine(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const char* name : kEngineFiles)
        if (!std::filesystem::is_regular_file(folder / name, error))
            return std::nullopt;
    std::optional<std::vector<std::filesystem::path>> files = filesBelow(folder);
    if (!files)
        return std::nullopt;
    return WebEngine{folder, std::move(*files)};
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
    return (ownFolder() / kWebEngineFromBinary).lexically_normal().string();
}

std::vector<std::string> defaultWebEngineDirs()
{
    std::error_code error;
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
