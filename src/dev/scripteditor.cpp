/*
 * Writes timing changes of single scenes into the script and keeps two stacks of whole texts for
 * undo and redo. `text_` is the copy an edit starts from: the disk is first compared with it, and
 * only on a match is a new text written and then kept as `text_`. An outcome with `fileChanged`
 * set asks the caller to reload, after which reread takes in the file again and is told whether it
 * loaded.
 */
#include "dev/scripteditor.h"

#include "base/report.h"
#include "base/showtime.h"
#include "dev/filereplace.h"
#include "script/scene.h"
#include "script/sceneline.h"

#include <utility>

namespace {

// No script an author writes comes near; a file past it is no script to edit.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

std::string valueText(SceneValue value, int32_t was, int32_t now)
{
    return std::string(value == SceneValue::Start ? "start " : "duration ") + secondsText(was) + " \u2192 " +
           secondsText(now) + " s";
}

}  // namespace

std::optional<SceneTiming> sceneTiming(const CScript& store, int line)
{
    // The three lists are read by one index, so the shortest bounds it.
    const size_t lines = std::min({store.sceneLines.size(), store.sceneTimes.size(), store.sceneLineNumbers.size()});
    for (size_t i = 0; i < lines; ++i) {
        if (store.sceneLineNumbers[i] != line)
            continue;
        // The duration is parsed from the line's text again; the start is taken from the store's
        // own list.
        CScene record{};
        readSceneLine(record, store.sceneLines[i]);
        return SceneTiming{store.sceneTimes[i], record.duration};
    }
    return std::nullopt;
}

// Dev mode starts only on a script that loads.
ScriptEditor::ScriptEditor(std::string path) : path_(std::move(path))
{
    reread(true);
}

void ScriptEditor::reread(bool loads)
{
    loads_ = loads;
    std::string why;
    std::optional<std::string> bytes = readWholeFile(path_, kMaxScriptBytes, why);
    read_ = bytes.has_value();
    // An unreadable file leaves the text empty, and `read_` false keeps that from being taken for
    // a file that really is empty.
    text_ = bytes ? std::move(*bytes) : std::string();
}

// The author's own save wins over the edit: it is loaded, and nothing written.
bool ScriptEditor::unchangedOnDisk(Outcome& outcome)
{
    std::string why;
    const std::optional<std::string> now = readWholeFile(path_, kMaxScriptBytes, why);
    if (!now) {
        reportWarning(path_, "cannot be read (" + why + "); nothing is written");
        return false;
    }
    if (read_ && *now == text_)
        return true;
    reportWarning(path_, "changed since dev mode read it; nothing is written, and the file as it is now is loaded");
    // The newer text becomes the one to compare with, so the next edit is not refused for the same
    // change; `written` stays false.
    text_ = *now;
    read_ = true;
    outcome.fileChanged = true;
    return false;
}

bool ScriptEditor::write(const std::string& bytes)
{
    if (const std::optional<std::string> why = replaceFile(path_, bytes)) {
        reportWarning(path_, "cannot be written (" + *why + "); the file is as it was");
        return false;
    }
    text_ = bytes;
    return true;
}

ScriptEditor::Outcome ScriptEditor::edit(const SceneChange& change, int32_t was)
{
    Outcome outcome;
    if (!unchangedOnDisk(outcome))
        return outcome;
    if (!loads_) {
        reportWarning(path_, "does not load as it is; mend it to edit from the strip");
        return outcome;
    }
    const SceneEdit edited = editScene(text_, change);
    if (!edited.done()) {
        reportWarning(atLine(path_, change.line), edited.refusal);
        return outcome;
    }
    // Built before write, which replaces `text_`, the source of the text before the edit.
    Edit done{text_, edited.text, change.line, edited.line, valueText(change.value, was, change.ms)};
    if (!write(edited.text))
        return outcome;
    const std::string moved =
        edited.line != change.line ? " (the line moved from line " + std::to_string(change.line) + ")" : "";
    reportInfo(atLine(path_, edited.line), done.what + moved);
    undo_.push_back(std::move(done));
    // The undone edits start from a text that this edit has replaced, so they cannot be made
    // again.
    redo_.clear();
    outcome.fileChanged = outcome.written = true;
    outcome.line = edited.line;
    return outcome;
}

ScriptEditor::Outcome ScriptEditor::undo()
{
    return walk(undo_, redo_, true);
}

ScriptEditor::Outcome ScriptEditor::redo()
{
    return walk(redo_, undo_, false);
}

// An edit taken back, or made again, from one history to the other. An
// author who changed the file since in their editor made the history
// another file's: it is let go rather than written over their change.
ScriptEditor::Outcome ScriptEditor::walk(std::vector<Edit>& from, std::vector<Edit>& to, bool back)
{
    Outcome outcome;
    const char* name = back ? "undo" : "redo";
    if (from.empty()) {
        reportInfo(path_, std::string("nothing to ") + name);
        return outcome;
    }
    if (!unchangedOnDisk(outcome))
        return outcome;
    Edit& edit = from.back();
    // Both stacks hold edits the same way round: for A to B, undo needs the file to be B and
    // writes A, redo needs A and writes B. A reread may have put another text in `text_`, and then
    // both histories go.
    if ((back ? edit.after : edit.before) != text_) {
        reportWarning(path_, std::string("changed outside dev mode since the last edit; nothing to ") + name);
        undo_.clear();
        redo_.clear();
        return outcome;
    }
    if (!write(back ? edit.before : edit.after))
        return outcome;
    const int line = back ? edit.lineBefore : edit.lineAfter;
    reportInfo(atLine(path_, line), std::string(back ? "undone: " : "redone: ") + edit.what);
    // `edit` refers into `from`, so it is moved out before pop_back destroys it.
    to.push_back(std::move(edit));
    from.pop_back();
    outcome.fileChanged = outcome.written = true;
    outcome.line = line;
    return outcome;
}
