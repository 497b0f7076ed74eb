// The end of a tool whose output cannot be written: nothing it writes would
// be whole.
#pragma once

#include <string>

// One line naming `target` and errno's reason, then status 1.
[[noreturn]] void failWrite(const std::string& target);
