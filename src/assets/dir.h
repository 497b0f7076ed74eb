// The data folder scan, CInit::dir (declared with the settings in init.h):
// every picture, model and music file in data/, in name order.
#pragma once

#include "runtime/init.h"

#include <optional>
#include <string>
#include <vector>

// The path of the data folder's entry `name`: "data/" + name.
std::string dataPath(const std::string& name);

// Every entry of data/ but "." and "..", subfolders included, in byte order:
// the order in which the scan loads them.
std::vector<std::string> dataEntryNames();

enum class AssetKind { Texture, Model, Music, Ignored };

// What the scan does with the entry at path ("data/" + name), chosen by the
// last three characters of the path alone.
AssetKind assetKindOf(const std::string& path);

// The music file the scan plays: each one is handed to the music library in
// name order and the last one wins. Nothing when data/ holds none.
std::optional<std::string> showMusicPath();
