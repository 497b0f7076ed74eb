// The script file as dev mode edits it from the strip. Each edit is the
// scene rewrite of the script floor, written whole in one step, and never
// over a file that changed since dev mode last read it (the author saved in
// their editor): that file is loaded instead. Nor is a file edited that the
// show could not be read from: the strip shows the show as it was, not the
// file. The edits made can be undone
// and redone, back to the very bytes dev mode found. Each says in one line
// what it did, or why it did nothing.
#pragma once

#include "script/sceneedit.h"
#include "script/scriptstore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A scene line's own start and duration, as the store holds it.
struct SceneTiming {
    int32_t start = 0;
    int32_t duration = 0;
};
// None when no scene line starts on that file line.
std::optional<SceneTiming> sceneTiming(const CScript& store, int line);

class ScriptEditor {
public:
    explicit ScriptEditor(std::string path);

    // The file as it now is: after each reload, which read it; `loads`
    // whether the show was read from it.
    void reread(bool loads);

    struct Outcome {
        bool fileChanged = false;  // the file is not what it was: reload it
        bool written = false;      // by the editor, which has said so
        std::optional<int> line;   // where the scene edited now starts
    };
    // `was` is the value changed, as it was, for the line that says so.
    Outcome edit(const SceneChange& change, int32_t was);
    Outcome undo();
    Outcome redo();

    // The script as last read or written.
    const std::string& text() const { return text_; }

private:
    struct Edit {
        std::string before;
        std::string after;
        int lineBefore = 0;
        int lineAfter = 0;
        std::string what;  // "start 12.350 → 12.500 s"
    };
    bool unchangedOnDisk(Outcome& outcome);
    bool write(const std::string& bytes);
    Outcome walk(std::vector<Edit>& from, std::vector<Edit>& to, bool back);

    std::string path_;
    std::string text_;
    bool read_ = false;  // text_ is the file's
    bool loads_ = true;  // the show on the strip was read from text_
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
};
