// The web engine's folder, built elsewhere: the page, its script and the
// compiled engine, with whatever else the page brings (a stylesheet, a
// script). The export copies it whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct WebEngine {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> files;  // every regular file, relative to the folder
};

// The engine in `folder`; nothing when it lacks index.html, vormix.js or vormix.wasm.
std::optional<WebEngine> findWebEngine(const std::filesystem::path& folder);

// The installed engine's folder: share/vormix/web beside the bin/ that holds
// this program.
std::string installedWebEngineDir();
