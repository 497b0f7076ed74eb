// Changing one scene's start or duration in the script's own text, as its
// author would have typed it: only that number is rewritten, in the form it
// had, and a start moved past its neighbours moves the line (with the comment
// lines directly above it) to where the player reads it at its new time.
// Every other byte stays. A change the text cannot take exactly is refused
// with one line saying why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class SceneValue { Start, Duration };

struct SceneChange {
    int line = 0;  // the file line the scene's line starts on, from 1, as the show map names it
    SceneValue value = SceneValue::Start;
    int32_t ms = 0;  // the new start or duration
};

struct SceneEdit {
    std::string text;     // the whole script rewritten; empty when refused
    int line = 0;         // the file line the scene's line now starts on
    std::string written;  // the new number as it now stands in the file: "12.367", "500"
    std::string refusal;  // one line saying why nothing was rewritten; empty when done

    bool done() const { return refusal.empty(); }
};

// Pure: reads nothing but its arguments (and the loaded asset tables, as the
// parser names pictures), writes no file, and keeps the loader's warnings to
// itself while it reads the text. The rewritten text is read back as the
// player reads it before it is given: its scene table, when each line is read
// and what each makes must differ from the old text's only in the changed
// value, and every sync scene must copy what it copied, or the change is
// refused.
SceneEdit editScene(std::string_view script, const SceneChange& change);
