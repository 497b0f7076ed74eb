// The script preprocessor: turns the text of data/script.txt into the logical
// lines of the store `script` (comments dropped, continued lines joined,
// macros, symbolic constants and decimal seconds replaced).
#pragma once

#include "script/scriptstore.h"

#include <cstddef>
#include <cstdio>
#include <string>

// A replacement rescans its physical line, so a macro whose text brings back
// its own name would never end. Each logical line gets a budget of work,
// counted in bytes touched: a replacement searches and edits its line and
// costs a fixed amount besides, so that a short circular macro ends soon too;
// reading the line again from its start costs about 16 times as much per byte
// as moving it. Real lines use a tiny fraction of the budget (a sync track of
// 2000 decimal values on one physical line about half of it); a runaway line
// uses it up within a fraction of a second.
constexpr std::size_t kExpansionBudgetPerLine = std::size_t{64} << 20;
constexpr std::size_t kReplacementCost = 64;
constexpr std::size_t kRescanCostPerByte = 16;
// No real line grows anywhere near this long through its macros.
constexpr std::size_t kMaxExpandedLineLength = std::size_t{1} << 20;

// Reads `file` to its end (or to its "@end" line) and appends its logical
// lines to store.lines, their first file lines to store.lineNumbers, ending
// with exactly one "@end". Uses and grows store.constants and store.defines.
// Warns about runaway lines (runtime/report.h).
void preprocess(CScript& store, std::FILE* file);

// The warning about a line of the script whose macros never end.
std::string runawayMacroWarning(int lineNumber);
