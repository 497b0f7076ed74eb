// The loader's scan done the plain way, every replacement followed by a
// rescan from the start of the line: the oracle that the player's faster
// scan must agree with.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The logical lines of `text`, ending with "@end"; nothing when some line
// makes more than `maxReplacements` replacements or grows past `maxLength`.
std::optional<std::vector<std::string>> referencePreprocess(const std::string& text, int maxReplacements,
                                                            std::size_t maxLength);
