// A scene's start or duration changed in any script text. The first four
// bytes choose the change: the line (byte 0, among the text's lines), start
// or duration (bit 0 of byte 1), the new value in ms (bytes 2 and 3, times 17
// when bit 1 of byte 1 is set); the rest is the script. A change that is not
// refused must leave every other line as it was and load, as the player reads
// it, into the same scene table but for the one value, every other line read
// when it was.
#include "base/report.h"
#include "base/stdiofile.h"
#include "script/options.h"
#include "script/preprocess.h"
#include "script/sceneedit.h"
#include "script/sceneline.h"
#include "script/scriptstore.h"
#include "script/tokens.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_scene_edit: %s\n", what);
        std::abort();
    }
}

// Without a carriage return at their end: a last line that stops being the
// last gets the file's line end, CRLF included.
std::vector<std::string> physicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t feed = text.find('\n', start);
        std::string line = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = feed == std::string::npos ? text.size() : feed + 1;
    }
    return lines;
}

std::vector<std::string_view> tokensOf(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    for (std::string_view token = nextToken(line, pos); !token.empty(); token = nextToken(line, pos))
        tokens.push_back(token);
    return tokens;
}

// The scene table as the player builds it.
struct SceneTable {
    std::vector<std::string> lines;
    std::vector<int32_t> times;
    std::vector<int> fileLines;
};

SceneTable load(std::string text)
{
    SceneTable table;
    const File file{fmemopen(text.data(), text.size(), "r")};
    check(file != nullptr, "cannot read the text");
    CScript store;
    const ScopedMessageSink quiet([](const Message&) {});
    store.defineInit();
    preprocess(store, file.get());
    check(readOptionSection(store).has_value(), "a rewritten script lost its scene section");
    for (std::size_t i = 0; i < store.sceneLines.size(); ++i)
        table.lines.emplace_back(store.sceneLines[i]);
    table.times = store.sceneTimes;
    table.fileLines = store.sceneLineNumbers;
    return table;
}

// One token changed, or " duration <value>" put after the first.
bool differsInOneNumber(std::string_view was, std::string_view is)
{
    const std::vector<std::string_view> a = tokensOf(was);
    const std::vector<std::string_view> b = tokensOf(is);
    if (b.size() == a.size() + 2) {
        if (b.size() < 3 || b[1] != "duration")
            return false;
        std::vector<std::string_view> without = b;
        without.erase(without.begin() + 1, without.begin() + 3);
        return without == a;
    }
    if (a.size() != b.size())
        return false;
    std::size_t changed = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        changed += a[k] != b[k];
    return changed <= 1;
}

void checkLines(const std::string& before, const SceneChange& change, const SceneEdit& edit)
{
    std::vector<std::string> was = physicalLines(before);
    std::vector<std::string> is = physicalLines(edit.text);
    check(was.size() == is.size(), "the rewrite changed the number of lines");
    check(edit.line >= 1 && static_cast<std::size_t>(edit.line) <= is.size(), "the changed line is out of the text");
    const std::string changedWas = was[static_cast<std::size_t>(change.line - 1)];
    const std::string changedIs = is[static_cast<std::size_t>(edit.line - 1)];
    check(differsInOneNumber(changedWas, changedIs), "the changed line differs in more than its number");
    was.erase(was.begin() + change.line - 1);
    is.erase(is.begin() + edit.line - 1);
    std::sort(was.begin(), was.end());
    std::sort(is.begin(), is.end());
    check(was == is, "another line changed");
}

// When each line is read: once its time has come and every line before it
// is read.
std::vector<int32_t> readTimes(const SceneTable& table)
{
    std::vector<int32_t> times;
    int32_t latest = 0;
    for (const int32_t time : table.times)
        times.push_back(latest = std::max(latest, time));
    return times;
}

void checkTable(const std::string& before, const SceneChange& change, const SceneEdit& edit)
{
    const SceneTable a = load(before);
    const SceneTable b = load(edit.text);
    check(a.lines.size() == b.lines.size(), "the scene table changed its length");
    const auto at = [](const SceneTable& t, int line) {
        return static_cast<std::size_t>(std::find(t.fileLines.begin(), t.fileLines.end(), line) - t.fileLines.begin());
    };
    const std::size_t was = at(a, change.line);
    const std::size_t is = at(b, edit.line);
    check(was < a.lines.size() && is < b.lines.size(), "the changed line is no scene line");
    if (change.value == SceneValue::Start)
        check(b.times[is] == change.ms, "the start is not the one asked for");
    else
        check(b.times[is] == a.times[was], "a duration change moved the start");
    check(differsInOneNumber(a.lines[was], b.lines[is]), "the scene line reads differently");
    const std::vector<int32_t> readA = readTimes(a);
    const std::vector<int32_t> readB = readTimes(b);
    if (change.value == SceneValue::Start)
        check(readB[is] == change.ms, "the scene is not read at its new start");
    // Lines after the one that ends the show are never read.
    bool passedTheEnd = false;
    for (std::size_t i = 0, j = 0; i < a.lines.size() && j < b.lines.size(); ++i, ++j) {
        i += i == was;
        j += j == is;
        if (i >= a.lines.size() || j >= b.lines.size())
            break;
        check(a.lines[i] == b.lines[j], "another scene line reads differently");
        // A line of blanks takes the time of the line above it, whichever that is.
        if (!tokensOf(a.lines[i]).empty() && !passedTheEnd)
            check(a.times[i] == b.times[j] && readA[i] == readB[j], "another scene line is read at another time");
        passedTheEnd = passedTheEnd || lineEndsShow(a.lines[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::size_t lines = physicalLines(text).size();
    SceneChange change;
    change.line = static_cast<int>(data[0] % (lines + 1)) + 1;
    change.value = (data[1] & 1) != 0 ? SceneValue::Duration : SceneValue::Start;
    change.ms = (data[2] << 8 | data[3]) * ((data[1] & 2) != 0 ? 17 : 1);
    const SceneEdit edit = editScene(text, change);
    if (!edit.done()) {
        check(edit.text.empty() && edit.refusal.find('\n') == std::string::npos, "a refusal is not one line");
        return 0;
    }
    checkLines(text, change, edit);
    checkTable(text, change, edit);
    return 0;
}
