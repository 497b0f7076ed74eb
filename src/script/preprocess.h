// The script preprocessor: turns the text of data/script.txt into the logical
// lines of the store `script` (comments dropped, continued lines joined,
// macros, symbolic constants and decimal seconds replaced).
#pragma once

#include "script/scriptstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// A replacement rescans its physical line, so a macro whose text brings back
// its own name would never end. Such a line is stopped as soon as the name
// keeps coming back at the same place (macrorepeats.h); for circles that this
// misses, each logical line gets a budget of work, counted in bytes touched:
// a replacement searches and edits its line and costs a fixed amount
// besides, so that a short circular macro ends soon too; reading the line
// again from its start costs about 16 times as much per byte as moving it.
// Decimal seconds are not charged: converting one removes its point, so
// conversions end by themselves. The longest line of the example show and
// the guide spends about 1,200; a long written line gets more, as every
// replacement in it moves all of its text.
constexpr std::size_t kExpansionBudgetPerLine = std::size_t{256} << 10;
constexpr std::size_t kExpansionBudgetPerWrittenByte = 32;
constexpr std::size_t kReplacementCost = 64;
constexpr std::size_t kRescanCostPerByte = 16;
// No real line grows anywhere near this long through its macros.
constexpr std::size_t kMaxExpandedLineLength = std::size_t{1} << 20;
// A runaway macro used on many lines would cost every one of them the whole
// line budget and a warning. Once the runaway lines of a file have spent this
// much, work and stored text together, or this many have been named, each
// further line gets the small budget below (still hundreds of replacements on
// a real line) and the rest are summed up in one warning.
constexpr std::size_t kRunawayBudgetPerFile = std::size_t{16} << 20;
constexpr int kNamedRunawayLines = 5;
constexpr std::size_t kExpansionBudgetAfterRunaways = std::size_t{64} << 10;
// A definition's text is the rest of its line, so one line of many
// definitions stores its own length many times over: 40,000 of them on a
// 560 KB line would hold 11 GB. Past this much text held by all macros,
// further definitions are ignored, with one warning.
constexpr std::size_t kDefinitionTextBudget = std::size_t{64} << 20;

// Reads `file` to its end (or to its "@end" line) and appends its logical
// lines to store.lines, their first file lines to store.lineNumbers, ending
// with exactly one "@end". Uses and grows store.constants and store.defines.
// Warns about runaway lines (base/report.h), one by one and then in one
// summary.
void preprocess(CScript& store, std::FILE* file);

// Decimal seconds as the script turns them into whole milliseconds, so that a
// time given on a command line lands where the same time in the script does;
// values past 32 bits saturate.
int32_t secondsToMilliseconds(std::string_view token);

// The warnings below are given at their line, "<file>:<line>: <warning>".
// The warning about a line of the script whose macros never end.
std::string runawayMacroWarning();
// The one warning about the runaway lines after the file's budget was spent,
// at the first of them.
std::string quietRunawaysWarning(int count);
// The one warning about the first definition that found the macros' texts full.
std::string definitionsFullWarning();
