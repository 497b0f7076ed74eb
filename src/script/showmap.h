// The whole show laid out in time, as the parser will read it: a bar for
// each scene, the batches, the end. Read from the script alone, for pictures
// of the show's structure.
#pragma once

#include "script/scriptstore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class BarKind { Picture, Model, Ribbon, Sync, Template, Nothing };

// "picture", "model", "ribbon", "sync", "template", "nothing".
const char* barKindName(BarKind kind);

struct SceneBar {
    int32_t start = 0;  // when the parser reads its line
    int32_t end = 0;    // when it leaves; a template's is the end of the map
    int32_t track = 0;
    int line = 0;       // in the script file
    BarKind kind = BarKind::Nothing;
    std::string object; // the picture or model named ("a.jpg to b.jpg" for both), a sync scene's track, or "-"
    std::vector<int32_t> steps;  // a sync scene's step changes, after its first step
};

struct ShowMap {
    std::vector<SceneBar> bars;       // in script order
    std::vector<int32_t> batches;     // when each batch is read
    std::optional<int32_t> end;       // the "end" line's time
    int32_t length = 0;               // the end, or else where the last bar ends
};

// Lines after the "end" line are never read and are left out. A sync scene's
// steps follow its track's durations from the time it is read; a step whose
// track no scene carries is shown all the same.
ShowMap mapShow(const CScript& store);
