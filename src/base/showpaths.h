// Where a show's files are, relative to the folder that holds them: the one
// place a data path is spelled, for the player and the tools alike.
#pragma once

#include <string>

constexpr const char* kDataFolder = "data";
constexpr const char* kScriptPath = "data/script.txt";

// The path of the data folder's entry `name`: "data/" + name.
std::string dataPath(const std::string& name);
