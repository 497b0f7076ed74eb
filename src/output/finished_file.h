// Where a tool's finished output goes. A file is written under a name of its
// own beside the one asked for and renamed over it when complete; the name of
// a device or a pipe (/dev/null, a FIFO) is written as it stands, since a
// rename would put a file in its place.
#pragma once

#include <string>

struct FinishedFile {
    std::string target;  // the name asked for, or the file a link to one names, so the link stays
    bool stream = false; // an existing device or pipe: written directly, never renamed over
};

FinishedFile finishedFileFor(const std::string& path);

// The name a file is written under until it is complete: beside the target,
// with the target's ending, which some writers read as the format.
std::string partPathFor(const std::string& target);
