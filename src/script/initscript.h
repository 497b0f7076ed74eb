// The script store: everything that comes out of data/script.txt, and the
// live scene list. Owns the global `script`. Loading and the symbolic
// constants live in initscript.cpp; the option reader and the scene line
// parser in script.cpp.
#pragma once

#include "timeline/scene.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SYNC {
    int32_t track;     // track number of the scene to copy
    int32_t duration;  // ms until the next entry starts
};

using SyncTrack = std::vector<SYNC>;

class CScript {
public:
    std::vector<std::string> lines;
    std::map<std::string, std::string> defines;
    std::map<std::string, int32_t> constants;
    std::vector<std::string> sceneLines;
    std::vector<int32_t> sceneTimes;
    int32_t nextLine = 0;
    std::vector<CScene> scenes;
    std::vector<CScene>::iterator sceneCursor{};
    std::vector<CScene>::iterator sceneProbe{};
    std::vector<SyncTrack> syncTracks;
    SyncTrack::iterator syncCursor{};

    void init(const char* path);
    void defineInit();
    void optionParse();
    void parse();
};

extern CScript script;
