// What the texture and model loaders share about an asset file of the data
// folder: its stdio handle's owner and the name a file is entered under.
#pragma once

#include "runtime/regularfile.h"

#include <string>

// The file's name inside the data folder: path without its "data/".
std::string nameInData(const char* path);
