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

std::string installedWebEngineDir()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path() / kWebEngineFromBinary).lexically_normal().string();
}
