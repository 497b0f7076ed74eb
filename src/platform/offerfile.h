// Handing the user a copy of a file, where the platform can: the browser's
// page offers it as a download; a desktop has the file itself.
#pragma once

#include <string>

// Offers `bytes` under the file name `name`; false where nothing is offered.
bool offerFile(const std::string& name, const std::string& bytes);
