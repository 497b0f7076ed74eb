// Opening an asset file of the data folder, shared by the texture and model
// loaders: the stdio handle's owner and the name a file is entered under.
#pragma once

#include "runtime/stdiofile.h"

#include <string>

// The regular file at path, opened for binary reading; null when it cannot
// be opened, with the reason in why. A folder is no file to read.
File openAssetFile(const char* path, std::string& why);

// The file's name inside the data folder: path without its "data/".
std::string nameInData(const char* path);
