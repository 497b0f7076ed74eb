// vormix-capture --join: the parts of a capture, rendered anywhere, put
// together into the outputs that a capture in one process makes.
#pragma once

#include "capture_options.h"

#include <functional>
#include <string>
#include <vector>

class Progress;

// Writes the soundtrack, then the frames of every part in order, to the
// outputs `options` names, with a progress line of its own; or, given
// `rendering`, finishing that line, whose frames are counted already.
// Refuses (status 2, one line) a set of parts that is not one whole capture:
// a part missing, twice, cut short or of another capture. `opened`, when
// given, is called once every part is open: parts of the program's own can
// then leave the file system, so that no way out leaves them behind.
void joinParts(const std::vector<std::string>& parts, const CaptureOptions& options, Progress* rendering = nullptr,
               const std::function<void()>& opened = nullptr);
