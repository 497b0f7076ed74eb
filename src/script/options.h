// The option reader: CScript::optionParse (a member of the store, declared in
// scriptstore.h) and readOptionSection for tools.
#pragma once

#include "script/scriptstore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Where the parts of the option section stand, as indexes into `lines`.
struct OptionSection {
    struct IgnoredWord {
        std::size_t line;
        std::string word;
    };

    ScriptSettings settings;                   // what the options ask of the start-up
    std::size_t syncLine = 0;                  // the line holding "@sync"
    std::vector<std::size_t> syncTrackLines;   // the line of each sync track
    std::vector<IgnoredWord> ignored;          // words that are no keyword or option
};

// The option reader for tools: reads the options and the sync tracks and builds the scene table from `lines`, moving the
// scene lines out of it. Nothing when no "@sync" ends the option section.
std::optional<OptionSection> readOptionSection(CScript& store);

// The screen sizes the option section takes: "640x480, 800x600 or 1024x768".
std::string screenSizeOptions();

// The file line of the last line the loader read (before its closing "@end"):
// where an author looks for a missing "@sync"; 0 for a script of no lines.
int lastLineRead(const CScript& store);
