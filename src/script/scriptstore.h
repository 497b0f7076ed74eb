// The script store: everything that comes out of data/script.txt, and the
// live scene list. Owns the global `script`. Loading and the symbolic
// constants live in scriptstore.cpp, the option reader in options.cpp, the
// scene line parser in sceneparser.cpp.
#pragma once

#include "script/linetable.h"
#include "script/scene.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SYNC {
    int32_t track;     // track number of the scene to copy
    int32_t duration;  // ms until the next entry starts
};

using SyncTrack = std::vector<SYNC>;

// What keeps a script from being played: the file line it is about (from 1;
// 0 for the file as a whole) and what is wrong there.
struct ScriptFailure {
    int line = 0;
    std::string what;
};

// What the option section asks of the start-up, which applies it to the
// settings before the window opens.
struct ScriptSettings {
    bool windowed = false;   // "!fullscreen"
    bool soundOff = false;   // "!sound"
    int32_t modeWidth = 0;   // the last size given; 0 when none is
    int32_t modeHeight = 0;
};

// What reading the script came to: its settings, or what keeps it from
// being played.
struct ScriptRead {
    ScriptSettings settings;
    std::optional<ScriptFailure> failure;
};

// What one call of parse did.
struct ParsedBatch {
    bool endsShow = false;          // it came to the "end" line: the show is over
    std::size_t lastPlaced = 0;     // where the batch's last scene went in the list
    std::optional<CScene> ribbon;   // the batch's last ribbon line, for the ribbon's scene
};

// What one call of parseTiming did.
struct TimedBatch {
    bool endsShow = false;
    std::optional<std::size_t> ribbonLine;  // the batch's last ribbon line
};

class CScript {
public:
    LineTable lines;
    std::map<std::string, std::string, std::less<>> defines;
    std::map<std::string, int32_t, std::less<>> constants;
    LineTable sceneLines;
    std::vector<int32_t> sceneTimes;
    int32_t nextLine = 0;
    std::vector<CScene> scenes;
    std::vector<CScene>::iterator sceneCursor{};
    std::vector<CScene>::iterator sceneProbe{};
    std::vector<SyncTrack> syncTracks;
    SyncTrack::iterator syncCursor{};

    // Where each entry of `lines` and `sceneLines` starts in the file, counted
    // from 1, so that tools can point authors at the line as written.
    std::vector<int> lineNumbers;
    std::vector<int> sceneLineNumbers;
    // File lines whose macros were stopped because they kept expanding.
    std::vector<int> runawayLines;
    // The macro that each of those lines used first.
    std::vector<std::string> runawayMacros;
    // The file line of the first definition ignored because the macros' texts
    // were full; 0 when none was.
    int definitionsFullLine = 0;
    // The script file, for messages.
    std::string sourcePath;
    // The reading of the script and its assets that parsing the scene lines
    // gives records of, unique in the process; 0 before the first. What a
    // seek keeps of its replay holds only for the same revision.
    uint64_t revision = 0;

    // Takes a new revision: the lines, or the assets they name, changed, so
    // the records a parse gives may differ from those parsed before.
    void forgetParsed();

    // Reads and preprocesses the file, then its option section.
    ScriptRead init(const char* path);
    void defineInit();
    // Reads the option section and builds the scene table from `lines`.
    ScriptRead optionParse();
    // Reads the next batch of scene lines into scenes, in track order, and
    // leaves sceneCursor on the batch's last scene; the "end" line makes no
    // scene and ends the show instead.
    ParsedBatch parse();
    // For a replay that keeps of each scene only when and where it is listed:
    // the next batch read as parse reads it, but of each line only the
    // keywords readSceneTiming reads; each record made goes to `made` with
    // its scene line's index, not to the list. Moves nextLine as parse does.
    TimedBatch parseTiming(const std::function<void(const CScene&, std::size_t line)>& made);
    // The whole records that parse makes of the scene lines `lines`
    // (ascending, each once), in that order; each batch is read once.
    std::vector<CScene> parsedRecords(const std::vector<std::size_t>& lines) const;
    // The time of the first scene line that ends the show, as the parser
    // reads it; nothing when no line does. The parser reads the lines in
    // this order, so the show is over once it has come to that line.
    std::optional<int32_t> endTime() const;

    // Reads and preprocesses the file into `lines`; what went wrong when it
    // cannot be read, nothing when it was.
    std::optional<std::string> load(const char* path);
};

extern CScript script;
