// The web engine's folder, built elsewhere: the page, its script and the
// compiled engine, with the page's own script and stylesheet. The export
// copies these and nothing else the folder may hold.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct WebEngine {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> files;  // the engine's files, relative to the folder
};

// The engine in `folder`; nothing when it lacks index.html, vormix.js or vormix.wasm.
std::optional<WebEngine> findWebEngine(const std::filesystem::path& folder);

// The installed engine's folder: share/vormix/web beside the bin/ that holds
// this program.
std::string installedWebEngineDir();

// Where the engine is looked for without --engine, in that order: the
// installed one; from the build folder, the build's engine (the one
// scripts/build-web.sh builds by default) and then where the build installs.
std::vector<std::string> defaultWebEngineDirs();

// "a or b".
std::string webEnginePlaces(const std::vector<std::string>& folders);

// Why no engine was found in `looked`, and the ways out.
std::string noDefaultWebEngine(const std::vector<std::string>& looked);
