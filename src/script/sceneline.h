// Reading one scene line into the scene line parser's working record: the
// per-line defaults, the start time, then the keywords and their operands.
#pragma once

#include "timeline/scene.h"

#include <string_view>

// Members that the line neither sets nor resets keep the record's values.
// The keyword "end" ends the program and does not return.
void readSceneLine(CScene& record, std::string_view line);
