// What the texture and model loaders share about an asset file of the data
// folder: how it is opened and the name it is entered under.
#pragma once

#include "base/regularfile.h"
#include "base/report.h"

#include <string>
#include <vector>

// The asset for reading; when it cannot be opened (missing, a folder, a
// pipe), one warning in `messages` says why and the show goes on without it.
File openAsset(const char* path, std::vector<Message>& messages);

// The file's name inside the data folder: path without its "data/".
std::string nameInData(const char* path);
