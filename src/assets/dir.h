// The data folder scan, CInit::dir (declared with the settings in init.h):
// every picture, model and music file in data/, in name order.
#pragma once

#include "runtime/init.h"

#include <string>

enum class AssetKind { Texture, Model, Music, Ignored };

// What the scan does with the entry at path ("data/" + name), chosen by the
// last three characters of the path alone.
AssetKind assetKindOf(const std::string& path);
