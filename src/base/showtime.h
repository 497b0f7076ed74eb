// Show times as the user reads them.
#pragma once

#include <cstdint>
#include <string>

// Seconds with their milliseconds: "12.345", "-0.250".
std::string secondsText(int32_t ms);
