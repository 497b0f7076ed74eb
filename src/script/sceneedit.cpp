#include "script/sceneedit.h"

#include "base/report.h"
#include "base/showpaths.h"
#include "base/showtime.h"
#include "base/stdiofile.h"
#include "script/options.h"
#include "script/preprocess.h"
#include "script/sceneline.h"
#include "script/scriptstore.h"
#include "script/tokens.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// A start may land anywhere among lines of its new time; so many places are
// tried, nearest first, before the change is refused.
constexpr std::size_t kPlacesTried = 8;
// Of a word that is no number, this much is quoted in a refusal.
constexpr std::size_t kTokenShown = 32;

// ---- The text as physical lines ----------------------------------------

struct TextLine {
    std::string content;  // without its line feed; a carriage return stays, as the loader keeps it
    std::string end;      // "\n", or "" for a last line without one
};

std::vector<TextLine> splitLines(std::string_view text)
{
    std::vector<TextLine> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back({std::string(text.substr(start)), ""});
            break;
        }
        lines.push_back({std::string(text.substr(start, feed - start)), "\n"});
        start = feed + 1;
    }
    return lines;
}

// What the loader makes of each physical line, as far as moving lines goes.
struct LineShape {
    bool continues = false;  // joined onto the line before by a joining mark
    bool skipped = false;    // empty, or a comment
    bool joins = false;      // holds a joining mark: the next line continues it
    bool defines = false;    // holds a definition
};

std::vector<LineShape> shapesOf(const std::vector<TextLine>& lines)
{
    std::vector<LineShape> shapes(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        LineShape& shape = shapes[k];
        const std::string& text = lines[k].content;
        shape.continues = k > 0 && shapes[k - 1].joins;
        shape.skipped = !shape.continues && (text.empty() || text[0] == '#');
        shape.joins = !shape.skipped && holdsToken(text, "\\");
        shape.defines = !shape.skipped && holdsToken(text, "Define");
    }
    return shapes;
}

std::string joinLines(std::vector<TextLine> lines)
{
    // A last line without a line feed that no longer ends the file gets the
    // file's line end.
    std::string style = "\n";
    for (const TextLine& line : lines)
        if (!line.end.empty()) {
            style = !line.content.empty() && line.content.back() == '\r' ? "\r\n" : "\n";
            break;
        }
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        text += lines[k].content;
        text += lines[k].end.empty() && k + 1 < lines.size() ? style : lines[k].end;
    }
    return text;
}

// ---- The text as the player reads it -----------------------------------

// A scene line as the parser reads it.
struct ReadLine {
    bool hasToken = false;
    bool read = false;   // before the line that ends the show, or that line itself
    bool ends = false;   // it ends the show
    int32_t readAt = 0;  // when its batch is read
    CScene record{};
    std::string object;  // the name its "object" gives, taken over within a batch as the record is
};

struct ReadScript {
    CScript store;
    std::vector<ReadLine> lines;
};

std::string_view lastObjectName(std::string_view line)
{
    const std::optional<KeywordUse> use = lastUse(line, "object");
    return use ? use->from[0] : std::string_view();
}

// Batch by batch, as the parser reads them: each batch is read once its time
// has come and the one before it is read.
std::vector<ReadLine> readLines(const CScript& store)
{
    const std::size_t count = store.sceneLines.size();
    std::vector<ReadLine> lines(count);
    int32_t readAt = 0;
    bool ended = false;
    for (std::size_t first = 0; first < count;) {
        readAt = std::max(readAt, store.sceneTimes[first]);
        CScene record{};
        std::string object;
        std::size_t i = first;
        for (; i < count && store.sceneTimes[i] == store.sceneTimes[first]; ++i) {
            ReadLine& line = lines[i];
            const std::string_view text = store.sceneLines[i];
            std::size_t pos = 0;
            line.hasToken = !nextToken(text, pos).empty();
            line.read = !ended;
            line.readAt = readAt;
            if (ended)
                continue;
            line.ends = ended = readSceneLine(record, text);
            if (record.sync)
                record.syncEndTime = record.endTime;
            if (const std::string_view named = lastObjectName(text); !named.empty())
                object = named;
            line.record = record;
            line.object = object;
        }
        first = i;
    }
    return lines;
}

// Through the same loader as the player; its warnings are not the edit's to
// give: the reload of the written file gives them.
std::optional<ReadScript> readScript(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    std::string bytes = text;
    const File file{fmemopen(bytes.data(), bytes.size(), "r")};
    if (!file)
        return std::nullopt;
    ReadScript script;
    script.store.sourcePath = kScriptPath;
    const ScopedMessageSink quiet([](const Message&) {});
    script.store.defineInit();
    preprocess(script.store, file.get());
    if (!readOptionSection(script.store))
        return std::nullopt;
    script.lines = readLines(script.store);
    return script;
}

// What of a record the show uses: values behind a clear flag, the values
// worked out every frame and the line it came from are left out.
template <typename T>
void keepIf(bool used, T& value)
{
    if (!used)
        value = T{};
}

CScene shownPart(CScene s)
{
    s.duration = s.objectId = s.maskId = s.nextSyncTime = s.line = 0;
    s.opacity = s.angle = s.remaining = 0;
    s.color = {};
    s.rotateAxis = s.scale = s.translate = {};
    s.move = {};
    keepIf(s.sync, s.syncTrack);
    keepIf(s.sync, s.syncIndex);
    keepIf(s.sync, s.syncEndTime);
    keepIf(s.objectHasTo, s.objectTo);
    keepIf(s.maskHasTo, s.maskTo);
    // The ribbon draws from its values whatever its flags say.
    if (s.sceneKind == 1)
        return s;
    keepIf(s.hasOpacity, s.opacityFrom);
    keepIf(s.hasOpacity && s.opacityHasTo, s.opacityTo);
    keepIf(s.hasColor, s.colorFrom);
    keepIf(s.hasColor && s.colorHasTo, s.colorTo);
    keepIf(s.hasRotate, s.angleFrom);
    keepIf(s.hasRotate && s.angleHasTo, s.angleTo);
    keepIf(s.hasRotate, s.rotateFrom);
    keepIf(s.hasRotate && s.rotateHasTo, s.rotateTo);
    keepIf(s.hasScale, s.scaleFrom);
    keepIf(s.hasScale && s.scaleHasTo, s.scaleTo);
    keepIf(s.hasTranslate, s.translateFrom);
    keepIf(s.hasTranslate && s.translateHasTo, s.translateTo);
    keepIf(s.hasMove, s.moveFrom);
    keepIf(s.hasMove && s.moveHasTo, s.moveTo);
    return s;
}

auto fieldsOf(const CScene& s)
{
    const auto v = [](const VECTOR& a) { return std::make_tuple(a.x, a.y, a.z); };
    const auto c = [](const COLOR& a) { return std::make_tuple(a.r, a.g, a.b); };
    const auto p = [](const POINT2& a) { return std::make_tuple(a.x, a.y); };
    return std::tuple_cat(
        std::make_tuple(s.blend, s.envmap, s.wireframe, s.rotateHasTo, s.translateHasTo, s.scaleHasTo, s.moveHasTo,
                        s.colorHasTo, s.angleHasTo, s.objectHasTo, s.opacityHasTo, s.hasRotate, s.hasTranslate,
                        s.hasScale, s.hasMove, s.hasColor, s.hasOpacity, s.hasMask, s.maskHasTo, s.sync, s.insync,
                        s.center),
        std::make_tuple(s.startTime, s.endTime, s.syncEndTime, s.track, s.type, s.objectFrom, s.objectTo, s.maskFrom,
                        s.maskTo, s.blendSrc, s.blendDst, s.width, s.height, s.syncTrack, s.syncIndex, s.sceneKind),
        std::make_tuple(s.opacityFrom, s.opacityTo, s.angleFrom, s.angleTo), c(s.colorFrom), c(s.colorTo),
        v(s.rotateFrom), v(s.rotateTo), v(s.scaleFrom), v(s.scaleTo), v(s.translateFrom), v(s.translateTo),
        p(s.moveFrom), p(s.moveTo));
}

bool sameShow(const CScene& a, const CScene& b)
{
    return fieldsOf(shownPart(a)) == fieldsOf(shownPart(b));
}

// ---- Numbers as written ------------------------------------------------

// Decimal seconds, whole milliseconds, or anything else (a name, a sign, a
// second point), which is not rewritten.
struct WrittenNumber {
    enum Form { Seconds, Milliseconds, Other } form = Other;
    std::size_t decimals = 0;  // of seconds
    bool bareFraction = false; // seconds written without a whole part: ".5"
    std::size_t width = 0;     // of milliseconds written with leading zeros
};

WrittenNumber formOf(std::string_view token)
{
    WrittenNumber number;
    const std::size_t point = token.find('.');
    const bool digitsElsewhere = std::all_of(token.begin(), token.end(), [](char c) {
        return c == '.' || (c >= '0' && c <= '9');
    });
    if (!digitsElsewhere || token.find_first_of("0123456789") == std::string_view::npos)
        return number;
    if (point == std::string_view::npos) {
        number.form = WrittenNumber::Milliseconds;
        number.width = token.size() > 1 && token[0] == '0' ? token.size() : 0;
    } else if (token.find('.', point + 1) == std::string_view::npos) {
        number.form = WrittenNumber::Seconds;
        number.decimals = token.size() - point - 1;
        number.bareFraction = point == 0;
    }
    return number;
}

// `ms` in seconds with `decimals` decimals, when that many hold it; a
// nudge writes one more unit in the last decimal, for a value whose
// shortest form reads a millisecond less.
std::optional<std::string> decimalText(int32_t ms, std::size_t decimals, bool bare, bool nudge)
{
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    if (decimals < 3) {
        if (fraction.find_first_not_of('0', decimals) != std::string::npos || nudge)
            return std::nullopt;
        fraction.resize(decimals);
    } else {
        fraction.append(decimals - 3, '0');
        if (nudge) {
            if (decimals == 3)
                return std::nullopt;
            fraction.back() = '1';
        }
    }
    const int32_t whole = ms / 1000;
    const bool noWhole = bare && whole == 0 && decimals > 0;
    return (noWhole ? std::string() : std::to_string(whole)) + "." + fraction;
}

// The loader truncates: "12.35" reads as 12349 ms. A value that its decimals
// cannot give exactly is written with the fewest more decimals that do, so
// that the scene lands on the very millisecond (and so the frame) asked for.
std::optional<std::string> writeLike(const WrittenNumber& number, int32_t ms)
{
    if (number.form == WrittenNumber::Milliseconds) {
        std::string text = std::to_string(ms);
        if (text.size() < number.width)
            text.insert(0, number.width - text.size(), '0');
        return text;
    }
    const std::size_t most = std::max<std::size_t>(number.decimals, 3) + 1;
    for (std::size_t decimals = number.decimals; decimals <= most; ++decimals)
        for (const bool nudge : {false, true})
            if (const auto text = decimalText(ms, decimals, number.bareFraction, nudge))
                if (secondsToMilliseconds(*text) == ms)
                    return text;
    return std::nullopt;
}

// What the loader makes of a number written so, in the line it stores.
std::string loadedText(const std::string& written)
{
    if (formOf(written).form == WrittenNumber::Seconds)
        return std::to_string(secondsToMilliseconds(written));
    return written;
}

// Why a start or duration written so cannot be rewritten.
std::string notANumber(const std::string& what, std::string_view token, const CScript& store)
{
    const std::string name(token);
    if (store.constants.count(name) != 0)
        return what + " is the constant " + name + "; write the number in its place to change it here";
    if (store.defines.count(name) != 0)
        return what + " comes from the macro " + name + "; change it where " + name + " is defined";
    // A long run of what may be any bytes is no help in one line.
    const std::string shown = name.size() > kTokenShown ? name.substr(0, kTokenShown) + "..." : name;
    return what + " \"" + shown + "\" is no plain number of seconds or milliseconds";
}

std::string macroIn(std::string_view line, const CScript& store)
{
    std::size_t pos = 0;
    for (std::string_view token = nextToken(line, pos); !token.empty(); token = nextToken(line, pos))
        if (store.defines.count(std::string(token)) != 0)
            return " " + std::string(token);
    return "";
}

// Where the number to change stands in its line, as written and as loaded;
// for a duration to add, the empty place right after the start.
struct NumberPlace {
    std::string_view written;
    std::string_view loaded;
    WrittenNumber form;
    bool added;
};

// The text with `with` in place of `part`, a view into it.
std::string replaced(std::string_view text, std::string_view part, std::string_view with)
{
    const auto at = static_cast<std::size_t>(part.data() - text.data());
    return std::string(text.substr(0, at)).append(with).append(text.substr(at + part.size()));
}

std::vector<KeywordUse> durationUses(std::string_view line)
{
    std::vector<KeywordUse> uses;
    SceneLineReader reader(line);
    KeywordUse use;
    while (reader.next(use))
        if (use.keyword && use.keyword->name == "duration")
            uses.push_back(use);
    return uses;
}

// ---- The sync tracks' copies -------------------------------------------

// How long a line can be found in the live list: a template for good, a sync
// scene to its end, any other scene at least in the frame that reads it.
int64_t lastAlive(const ReadLine& line)
{
    const CScene& s = line.record;
    if (s.sync)
        return std::max(s.syncEndTime, line.readAt);
    if (s.insync)
        return std::numeric_limits<int64_t>::max();
    return std::max(s.endTime, line.readAt);
}

bool isTemplate(const CScene& s)
{
    return s.insync && !s.sync;
}

// The entries of the sync track a sync scene steps through; none for any
// other scene, or a track the script never defined.
const SyncTrack& entriesOf(const CScript& store, const CScene& s)
{
    static const SyncTrack none;
    if (!s.sync || s.syncTrack < 0 || static_cast<std::size_t>(s.syncTrack) >= store.syncTracks.size())
        return none;
    return store.syncTracks[static_cast<std::size_t>(s.syncTrack)];
}

// A scene that a step of a sync scene may find on `track`: one carrying it,
// or a sync scene that may have copied it.
bool mayCarry(const CScript& store, const CScene& s, int32_t track)
{
    const SyncTrack& entries = entriesOf(store, s);
    return s.track == track ||
           std::any_of(entries.begin(), entries.end(), [track](const SYNC& entry) { return entry.track == track; });
}

// ---- The edit ------------------------------------------------------------

// Its numbers may stand on any of its lines, and moving one line would part it.
constexpr const char* kJoinedNotRewritten = "a line joined over several lines is not rewritten";

std::string onLine(int line)
{
    return "line " + std::to_string(line);
}

class SceneEditor {
public:
    SceneEditor(std::string_view script, const SceneChange& change)
        : text_(script), change_(change), lines_(splitLines(script)), shapes_(shapesOf(lines_))
    {
    }

    SceneEdit run();

private:
    struct Rewrite {
        std::string content;  // the scene's physical line rewritten
        std::string written;  // the new number as written
        std::string loaded;   // the scene line as the loader should now store it
    };
    std::optional<std::string> findScene();
    std::string notFound() const;
    std::optional<std::string> refusedScene() const;
    std::optional<Rewrite> rewrite(std::string& refusal) const;
    std::optional<Rewrite> rewriteStart(std::string& refusal) const;
    std::optional<Rewrite> rewriteDuration(std::string& refusal) const;
    std::optional<Rewrite> rewriteAt(const NumberPlace& place, const char* what, std::string& refusal) const;
    std::vector<std::size_t> otherLines() const;
    std::vector<std::size_t> places(const std::vector<std::size_t>& others) const;
    std::size_t placeNow(const std::vector<std::size_t>& others) const;
    std::optional<int32_t> showEnd() const;
    std::size_t physicalPlace(const std::vector<std::size_t>& others, std::size_t place, std::size_t stay) const;
    std::size_t commentsAbove(std::size_t physical) const;
    std::size_t groupEnd(std::size_t scene) const;
    std::size_t spanEnd(std::size_t physical) const;
    SceneEdit tryPlace(const Rewrite& rewrite, std::size_t physical);
    std::optional<std::string> verify(const ReadScript& now, std::size_t now_index, const Rewrite& rewrite,
                                      std::size_t physical) const;
    std::optional<std::string> verifyOthers(const ReadScript& now, std::size_t index) const;
    std::optional<std::string> verifyScene(const ReadScript& now, std::size_t index, const Rewrite& rewrite,
                                           std::size_t physical) const;
    std::optional<std::string> verifySync(const ReadScript& now, std::size_t index) const;
    std::string syncRefusal(std::size_t user, std::size_t other, int32_t track) const;
    std::optional<int> defineCrossed(std::size_t physical) const;
    int fileLine(std::size_t scene) const { return old_->store.sceneLineNumbers[scene]; }
    int32_t expectedStart() const;

    std::string text_;
    SceneChange change_;
    std::vector<TextLine> lines_;
    std::vector<LineShape> shapes_;
    std::optional<ReadScript> old_;
    std::size_t scene_ = 0;     // the scene line's index in the scene table
    std::size_t physical_ = 0;  // its physical line, from 0
    std::size_t block_ = 0;     // the first of the comment lines directly above it
};

std::optional<std::string> SceneEditor::findScene()
{
    old_ = readScript(text_);
    if (!old_)
        return "the script has no scene lines: no \"@sync\" line ends its option section";
    const std::vector<int>& numbers = old_->store.sceneLineNumbers;
    const auto found = std::find(numbers.begin(), numbers.end(), change_.line);
    if (change_.line < 1 || found == numbers.end() || !old_->lines[found - numbers.begin()].hasToken)
        return notFound();
    scene_ = static_cast<std::size_t>(found - numbers.begin());
    physical_ = static_cast<std::size_t>(change_.line - 1);
    block_ = commentsAbove(physical_);
    return refusedScene();
}

std::string SceneEditor::notFound() const
{
    const auto line = static_cast<std::size_t>(change_.line);
    if (line < 1 || line > lines_.size())
        return "the script has no line " + std::to_string(change_.line);
    if (shapes_[line - 1].continues) {
        std::size_t first = line - 1;
        while (first > 0 && shapes_[first].continues)
            --first;
        return "this line continues " + onLine(static_cast<int>(first + 1)) + ", joined with \"\\\"; " +
               kJoinedNotRewritten;
    }
    return "no scene line starts on this line";
}

std::optional<std::string> SceneEditor::refusedScene() const
{
    const ReadLine& line = old_->lines[scene_];
    if (shapes_[physical_].joins)
        return std::string("this line is joined to the next with \"\\\"; ") + kJoinedNotRewritten;
    if (line.ends)
        return std::string("this line ends the show; it is no scene to change");
    if (!line.read)
        return std::string("this line comes after the line that ends the show and is never read");
    if (change_.ms < 0)
        return std::string(change_.value == SceneValue::Start ? "a start" : "a duration") + " below 0 is not written";
    return std::nullopt;
}

std::optional<SceneEditor::Rewrite> SceneEditor::rewrite(std::string& refusal) const
{
    return change_.value == SceneValue::Start ? rewriteStart(refusal) : rewriteDuration(refusal);
}

std::optional<SceneEditor::Rewrite> SceneEditor::rewriteStart(std::string& refusal) const
{
    const std::string_view token = SceneLineReader(lines_[physical_].content).timeToken();
    const WrittenNumber number = formOf(token);
    if (number.form == WrittenNumber::Other) {
        refusal = notANumber("the start", token, old_->store);
        return std::nullopt;
    }
    return rewriteAt({token, SceneLineReader(old_->store.sceneLines[scene_]).timeToken(), number, false}, "start",
                     refusal);
}

// A line without a duration gets one after its start, written in the form of
// its start: the length asked for is what the author would have typed.
std::optional<SceneEditor::Rewrite> SceneEditor::rewriteDuration(std::string& refusal) const
{
    const std::string_view content = lines_[physical_].content;
    const std::string_view loaded = old_->store.sceneLines[scene_];
    const std::vector<KeywordUse> written = durationUses(content);
    const std::vector<KeywordUse> read = durationUses(loaded);
    if (written.size() != read.size()) {
        refusal = "the duration comes from the macro" + macroIn(content, old_->store) +
                  "; change it where the macro is defined";
        return std::nullopt;
    }
    if (written.empty()) {
        const std::string_view start = SceneLineReader(content).timeToken();
        const std::string_view loadedStart = SceneLineReader(loaded).timeToken();
        WrittenNumber number = formOf(start);
        if (number.form == WrittenNumber::Other)
            number.form = WrittenNumber::Milliseconds;
        number.width = 0;
        return rewriteAt({start.substr(start.size()), loadedStart.substr(loadedStart.size()), number, true},
                         "duration", refusal);
    }
    const std::string_view token = written.back().from[0];
    const WrittenNumber number = formOf(token);
    if (token.empty() || number.form == WrittenNumber::Other) {
        refusal = token.empty() ? "its \"duration\" has no number after it"
                                : notANumber("the duration", token, old_->store);
        return std::nullopt;
    }
    return rewriteAt({token, read.back().from[0], number, false}, "duration", refusal);
}

std::optional<SceneEditor::Rewrite> SceneEditor::rewriteAt(const NumberPlace& place, const char* what,
                                                           std::string& refusal) const
{
    const std::optional<std::string> value = writeLike(place.form, change_.ms);
    if (!value) {
        refusal = std::string("a ") + what + " of " + secondsText(change_.ms) + " s cannot be written with " +
                  std::to_string(place.form.decimals) + " decimals";
        return std::nullopt;
    }
    const std::string added = place.added ? " duration " : "";
    return Rewrite{replaced(lines_[physical_].content, place.written, added + *value), *value,
                   replaced(old_->store.sceneLines[scene_], place.loaded, added + loadedText(*value))};
}

// The comment lines directly above a line belong to it.
std::size_t SceneEditor::commentsAbove(std::size_t physical) const
{
    std::size_t first = physical;
    while (first > 0 && shapes_[first - 1].skipped && !lines_[first - 1].content.empty())
        --first;
    return first;
}

std::size_t SceneEditor::spanEnd(std::size_t physical) const
{
    while (physical + 1 < lines_.size() && shapes_[physical + 1].continues)
        ++physical;
    return physical;
}

// A scene line with the lines of blanks below it, which are read with it.
std::size_t SceneEditor::groupEnd(std::size_t scene) const
{
    const ReadScript& old = *old_;
    std::size_t last = scene;
    while (last + 1 < old.lines.size() && !old.lines[last + 1].hasToken)
        ++last;
    return spanEnd(static_cast<std::size_t>(fileLine(last) - 1));
}

// The scene lines with a token that are read, the changed one left out: the
// lines it may be read among.
std::vector<std::size_t> SceneEditor::otherLines() const
{
    std::vector<std::size_t> others;
    for (std::size_t k = 0; k < old_->lines.size(); ++k)
        if (k != scene_ && old_->lines[k].hasToken && old_->lines[k].read)
            others.push_back(k);
    return others;
}

// The places among the other lines at which the scene is read at its new
// start while every other line is read when it was, nearest first. It never
// goes between two lines of one batch, or past the line that ends the show.
std::vector<std::size_t> SceneEditor::places(const std::vector<std::size_t>& others) const
{
    const ReadScript& old = *old_;
    const int32_t start = change_.ms;
    const std::size_t count = others.size();
    const auto time = [&](std::size_t k) { return old.store.sceneTimes[others[k]]; };
    const auto readAt = [&](std::size_t k) { return old.lines[others[k]].readAt; };
    const bool ends = count > 0 && old.lines[others[count - 1]].ends;
    // before[k]: when a line after the first k others is read at the
    // earliest; the clock starts at 0.
    std::vector<int32_t> before(count + 1, 0);
    for (std::size_t k = 0; k < count; ++k)
        before[k + 1] = std::max(before[k], time(k));
    std::vector<bool> keptUpTo(count + 1, true);
    for (std::size_t k = 0; k < count; ++k)
        keptUpTo[k + 1] = keptUpTo[k] && before[k + 1] == readAt(k);
    std::vector<bool> keptFrom(count + 1, true);
    for (std::size_t k = count; k-- > 0;)
        keptFrom[k] = keptFrom[k + 1] && std::max(before[k + 1], start) == readAt(k);
    const std::size_t stay = placeNow(others);
    std::vector<std::size_t> found;
    for (std::size_t place = 0; place <= (ends ? count - 1 : count); ++place) {
        const bool splits = place > 0 && place < count && time(place - 1) == time(place) && time(place) != start;
        if (before[place] <= start && keptUpTo[place] && keptFrom[place] && !splits)
            found.push_back(place);
    }
    std::stable_sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
        const auto distance = [&](std::size_t p) { return p > stay ? p - stay : stay - p; };
        return distance(a) < distance(b);
    });
    if (found.size() > kPlacesTried)
        found.resize(kPlacesTried);
    return found;
}

// Where the scene stands among the other lines before the change.
std::size_t SceneEditor::placeNow(const std::vector<std::size_t>& others) const
{
    return static_cast<std::size_t>(
        std::count_if(others.begin(), others.end(), [&](std::size_t k) { return k < scene_; }));
}

// When the line that ends the show is read.
std::optional<int32_t> SceneEditor::showEnd() const
{
    for (const ReadLine& line : old_->lines)
        if (line.ends)
            return line.readAt;
    return std::nullopt;
}

// Moved later, the scene goes right after the lines it passes; moved
// earlier, right before the comments of the first line it passes: it
// crosses nothing it does not have to.
std::size_t SceneEditor::physicalPlace(const std::vector<std::size_t>& others, std::size_t place,
                                       std::size_t stay) const
{
    if (place == stay)
        return block_;
    if (place > stay)
        return groupEnd(others[place - 1]) + 1;
    return commentsAbove(static_cast<std::size_t>(fileLine(others[place]) - 1));
}

std::optional<int> SceneEditor::defineCrossed(std::size_t physical) const
{
    const std::size_t from = std::min(physical, block_);
    const std::size_t to = std::max(physical, physical_ + 1);
    for (std::size_t k = from; k < to; ++k)
        if ((k < block_ || k > physical_) && shapes_[k].defines)
            return static_cast<int>(k + 1);
    return std::nullopt;
}

int32_t SceneEditor::expectedStart() const
{
    return change_.value == SceneValue::Start ? change_.ms : old_->store.sceneTimes[scene_];
}

std::optional<std::string> SceneEditor::verifyOthers(const ReadScript& now, std::size_t index) const
{
    const ReadScript& old = *old_;
    for (std::size_t was = 0, is = 0; was < old.lines.size(); ++was, ++is) {
        if (was == scene_)
            ++was;
        if (is == index)
            ++is;
        if (was >= old.lines.size())
            break;
        const ReadLine& a = old.lines[was];
        const ReadLine& b = now.lines[is];
        const std::string line = onLine(now.store.sceneLineNumbers[is]);
        if (old.store.sceneLines[was] != now.store.sceneLines[is])
            return line + " would read differently";
        if (!a.hasToken || !a.read)
            continue;
        if (old.store.sceneTimes[was] != now.store.sceneTimes[is] || a.readAt != b.readAt || a.ends != b.ends ||
            !b.read)
            return line + " would be read at " + secondsText(b.readAt) + " s instead of " +
                   secondsText(a.readAt) + " s";
        if (!sameShow(a.record, b.record) || a.object != b.object)
            return line + ", read in the same batch, would take over other values from the lines before it";
    }
    return std::nullopt;
}

std::optional<std::string> SceneEditor::verifyScene(const ReadScript& now, std::size_t index,
                                                    const Rewrite& rewrite, std::size_t physical) const
{
    const ReadLine& a = old_->lines[scene_];
    const ReadLine& b = now.lines[index];
    if (now.store.sceneLines[index] != rewrite.loaded) {
        if (const std::optional<int> define = defineCrossed(physical))
            return "moving it past the \"Define\" on " + onLine(*define) + " would change what its macros make";
        return std::string("its macros would read the changed line differently");
    }
    CScene expected = a.record;
    expected.startTime = expectedStart();
    const int32_t duration = change_.value == SceneValue::Duration ? change_.ms : a.record.duration;
    const bool timed = change_.value == SceneValue::Duration || !durationUses(rewrite.loaded).empty();
    expected.endTime = timed ? static_cast<int32_t>(std::clamp<int64_t>(
                                   int64_t{expected.startTime} + duration, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()))
                             : 0;
    if (expected.sync)
        expected.syncEndTime = expected.endTime;
    const int32_t readAt = change_.value == SceneValue::Start ? change_.ms : a.readAt;
    if (!b.read || b.ends || b.readAt != readAt)
        return "it would be read at " + secondsText(b.readAt) + " s";
    if (!sameShow(expected, b.record) || (timed && b.record.duration != duration) || a.object != b.object)
        return std::string("at its new time it would take over other values from the lines read with it");
    return std::nullopt;
}

// A sync scene copies, step by step, the first scene of the live list on each
// track of its sync track. Its copies are kept when the scene changed is not
// alive while it runs, or when every scene it may copy on such a track is a
// template read before it, alike before and after the change.
std::optional<std::string> SceneEditor::verifySync(const ReadScript& now, std::size_t index) const
{
    const ReadScript& old = *old_;
    const auto mapped = [&](std::size_t was) {
        if (was == scene_)
            return index;
        const std::size_t k = was > scene_ ? was - 1 : was;
        return k >= index ? k + 1 : k;
    };
    const auto aliveWith = [](const ReadLine& x, const ReadLine& sync) {
        return x.read && x.hasToken && x.readAt <= lastAlive(sync) && lastAlive(x) >= sync.readAt;
    };
    const CScene& changed = old.lines[scene_].record;
    for (std::size_t user = 0; user < old.lines.size(); ++user) {
        const ReadLine& sync = old.lines[user];
        if (!sync.read || !sync.record.sync)
            continue;
        const ReadLine& syncNow = now.lines[mapped(user)];
        const bool involved = user == scene_ || aliveWith(old.lines[scene_], sync) ||
                              aliveWith(now.lines[index], syncNow);
        if (!involved)
            continue;
        for (const SYNC& entry : entriesOf(old.store, sync.record)) {
            const int32_t track = entry.track;
            if (user != scene_ && !mayCarry(old.store, changed, track))
                continue;
            for (std::size_t other = 0; other < old.lines.size(); ++other) {
                if (other == user || !mayCarry(old.store, old.lines[other].record, track))
                    continue;
                const ReadLine& was = old.lines[other];
                const ReadLine& is = now.lines[mapped(other)];
                const bool copiedAsBefore = (!aliveWith(was, sync) || (isTemplate(was.record) && was.readAt <= sync.readAt)) &&
                                            (!aliveWith(is, syncNow) || (isTemplate(is.record) && is.readAt <= syncNow.readAt));
                if (!copiedAsBefore)
                    return syncRefusal(user, other, track);
            }
        }
    }
    return std::nullopt;
}

// Lines as the author's file numbers them before the change.
std::string SceneEditor::syncRefusal(std::size_t user, std::size_t other, int32_t track) const
{
    const std::string sync = user == scene_ ? "this sync scene" : "the sync scene on " + onLine(fileLine(user));
    const std::string carrier = other == scene_ ? "this line" : onLine(fileLine(other));
    return sync + " copies track " + std::to_string(track) + ", which " + carrier +
           " carries; the change would alter what it shows";
}

bool sameOptions(const CScript& a, const CScript& b)
{
    if (a.lines.size() != b.lines.size() || a.syncTracks.size() != b.syncTracks.size())
        return false;
    for (std::size_t k = 0; k < a.lines.size(); ++k)
        if (a.lines[k] != b.lines[k])
            return false;
    for (std::size_t k = 0; k < a.syncTracks.size(); ++k)
        if (!std::equal(a.syncTracks[k].begin(), a.syncTracks[k].end(), b.syncTracks[k].begin(),
                        b.syncTracks[k].end(), [](const SYNC& x, const SYNC& y) {
                            return x.track == y.track && x.duration == y.duration;
                        }))
            return false;
    return true;
}

std::optional<std::string> SceneEditor::verify(const ReadScript& now, std::size_t index, const Rewrite& rewrite,
                                               std::size_t physical) const
{
    const ReadScript& old = *old_;
    if (now.lines.size() != old.lines.size() || !sameOptions(old.store, now.store))
        return std::string("the script would read differently");
    if (auto refusal = verifyScene(now, index, rewrite, physical))
        return refusal;
    if (auto refusal = verifyOthers(now, index))
        return refusal;
    return verifySync(now, index);
}

SceneEdit SceneEditor::tryPlace(const Rewrite& rewrite, std::size_t physical)
{
    std::vector<TextLine> lines = lines_;
    lines[physical_].content = rewrite.content;
    std::size_t at = physical_;
    if (physical != block_) {
        std::vector<TextLine> moved(lines.begin() + static_cast<std::ptrdiff_t>(block_),
                                    lines.begin() + static_cast<std::ptrdiff_t>(physical_ + 1));
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(block_),
                    lines.begin() + static_cast<std::ptrdiff_t>(physical_ + 1));
        const std::size_t insert = physical > physical_ ? physical - moved.size() : physical;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), moved.begin(), moved.end());
        at = insert + moved.size() - 1;
    }
    SceneEdit edit;
    edit.text = joinLines(std::move(lines));
    edit.line = static_cast<int>(at + 1);
    edit.written = rewrite.written;
    const std::optional<ReadScript> now = readScript(edit.text);
    if (!now)
        edit.refusal = "the script would read differently";
    else {
        const std::vector<int>& numbers = now->store.sceneLineNumbers;
        const auto found = std::find(numbers.begin(), numbers.end(), edit.line);
        if (found == numbers.end())
            edit.refusal = "the changed line would not be read as a scene line";
        else if (auto refusal = verify(*now, static_cast<std::size_t>(found - numbers.begin()), rewrite, physical))
            edit.refusal = std::move(*refusal);
    }
    if (!edit.done()) {
        edit.text.clear();
        edit.line = 0;
        edit.written.clear();
    }
    return edit;
}

SceneEdit SceneEditor::run()
{
    SceneEdit refused;
    if (auto refusal = findScene()) {
        refused.refusal = std::move(*refusal);
        return refused;
    }
    const std::optional<Rewrite> changed = rewrite(refused.refusal);
    if (!changed)
        return refused;
    if (change_.value == SceneValue::Duration)
        return tryPlace(*changed, block_);
    const std::optional<int32_t> end = showEnd();
    if (end && change_.ms >= *end) {
        refused.refusal = "the show ends at " + secondsText(*end) + " s, before the new start";
        return refused;
    }
    const std::vector<std::size_t> others = otherLines();
    const std::size_t stay = placeNow(others);
    const std::vector<std::size_t> found = places(others);
    if (found.empty()) {
        refused.refusal = "no place in the file reads it at " + secondsText(change_.ms) +
                          " s without changing when another line is read";
        return refused;
    }
    SceneEdit first;
    for (const std::size_t place : found) {
        SceneEdit edit = tryPlace(*changed, physicalPlace(others, place, stay));
        if (edit.done())
            return edit;
        if (first.refusal.empty())
            first = std::move(edit);
    }
    return first;
}

}  // namespace

SceneEdit editScene(std::string_view script, const SceneChange& change)
{
    return SceneEditor(script, change).run();
}
