// vormix-capture --join: the parts of a capture, rendered anywhere, put
// together into the outputs that a capture in one process makes.
#pragma once

#include "capture_options.h"

#include <string>
#include <vector>

// Who asks for the join: the user, with parts of their own, which the join
// shows its progress through; or --jobs, whose parts are its own to remove
// once joined and which shows the progress of the rendering itself.
enum class JoinFrom { User, Jobs };

// Writes the soundtrack, then the frames of every part in order, to the
// outputs `options` names. Refuses (status 2, one line) a set of parts that
// is not one whole capture: a part missing, twice, cut short or of another
// capture.
void joinParts(const std::vector<std::string>& parts, const CaptureOptions& options, JoinFrom from);
