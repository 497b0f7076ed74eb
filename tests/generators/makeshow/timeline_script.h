// A long generated show script that exercises the scheduler: batches of lines
// with one time, scenes that end at once or much later, templates, sync
// scenes on several tracks (one entry naming a track no scene carries, one
// track that the script never defines), a ribbon, and now and then a line
// whose time lies before its predecessor's.
#pragma once

#include <string>

// `sceneLines` scene lines spread over `showSeconds`; the same arguments
// always give the same text. Names no assets and has no "end".
std::string busyTimelineScript(int sceneLines, int showSeconds);
