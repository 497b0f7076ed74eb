// What the data folder holds: its entries in name order, and what the scan
// does with each (the scan itself is startup::dir, in app/startup.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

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
