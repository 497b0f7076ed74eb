// Opening the files the player reads (the script, pictures, models): only
// regular files, and never waiting on one that is something else.
#pragma once

#include "base/stdiofile.h"

#include <string>

// The regular file at path, opened for binary reading; null when it cannot
// be opened or is no regular file (a folder, a named pipe, a device), with
// the reason in why.
File openRegularFile(const char* path, std::string& why);
