// Scripts for the script tests: written to a file and loaded the way the
// player loads data/script.txt.
#pragma once

#include "script/linetable.h"

#include <string>
#include <vector>

// The lines of a table, to compare with the lines expected.
std::vector<std::string> linesOf(const LineTable& table);

// The logical lines that reading and preprocessing keep of `text`.
std::vector<std::string> preprocessedLines(const std::string& text);

// Loads `text` as a whole script into a fresh store and applies its
// settings to the defaults, as start-up does.
void loadScript(const std::string& text);
