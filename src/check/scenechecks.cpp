#include "check/scenechecks.h"

#include "script/preprocess.h"
#include "script/sceneline.h"
#include "script/tokens.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

bool isDecimal(std::string_view token)
{
    return token.find('.') != std::string_view::npos && leadingFloat(token).has_value();
}

// A decimal start time is converted only where it opens the line as written,
// so one that stays a decimal came from a macro.
std::string startTimeFix(std::string_view token)
{
    if (!isDecimal(token))
        return "";
    return "; a start time from a macro is not turned into milliseconds: write " +
           std::to_string(secondsToMilliseconds(token)) + " in the macro, or the seconds at the line's start";
}

// After "duration" a decimal stays seconds only when a macro put it there as
// the line's last word; elsewhere a whole number is wanted.
std::string wholeNumberFix(const KeywordUse& use, std::string_view operand)
{
    if (!isDecimal(operand))
        return "";
    if (use.keyword->name != "duration")
        return "; write a whole number";
    return "; a macro's seconds at the end of a line are not turned into milliseconds: write " +
           std::to_string(secondsToMilliseconds(operand)) + " in the macro, or move the macro off the line's end";
}

// The symbolic constants' values; the store keeps them only while it reads.
std::optional<int32_t> constantValue(std::string_view name)
{
    static const std::map<std::string, int32_t, std::less<>> constants = [] {
        CScript table;
        table.defineInit();
        return table.constants;
    }();
    const auto found = constants.find(name);
    return found == constants.end() ? std::nullopt : std::optional<int32_t>(found->second);
}

using Uses = std::vector<KeywordUse>;

bool isWholeInt(std::string_view token)
{
    if (!token.empty() && (token[0] == '+' || token[0] == '-'))
        token.remove_prefix(1);
    return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Edits (a letter added, dropped, changed, or two neighbours swapped) that
// turn one word into the other.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // One table of rows, as each word of a long script is measured.
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> table((a.size() + 1) * width);
    const auto d = [&](std::size_t i, std::size_t j) -> std::size_t& { return table[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i)
        d(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d(i, j) = std::min({d(i - 1, j) + 1, d(i, j - 1) + 1, d(i - 1, j - 1) + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d(i, j) = std::min(d(i, j), d(i - 2, j - 2) + 1);
        }
    }
    return d(a.size(), b.size());
}

// Short keywords allow one slip, longer ones two.
std::size_t allowedEdits(std::string_view keyword)
{
    return keyword.size() <= 5 ? 1 : 2;
}

constexpr std::size_t kShortestTypo = 3;

// The keyword that a word most likely misspells: the same but for letter
// case, or else the nearest within a slip or two.
const SceneKeyword* keywordLike(std::string_view word)
{
    for (const SceneKeyword& keyword : kSceneKeywords)
        if (sameIgnoringCase(word, keyword.name))
            return &keyword;
    if (word.size() < kShortestTypo || !std::isalpha(static_cast<unsigned char>(word[0])))
        return nullptr;
    const SceneKeyword* nearest = nullptr;
    std::size_t best = SIZE_MAX;
    for (const SceneKeyword& keyword : kSceneKeywords) {
        // Each edit changes the length by one at most: words much longer or
        // shorter are no slip, and a long one costs nothing to pass over.
        const std::size_t apart = std::max(word.size(), keyword.name.size()) - std::min(word.size(), keyword.name.size());
        if (apart > allowedEdits(keyword.name))
            continue;
        const std::size_t edits = editDistance(word, keyword.name);
        if (edits <= allowedEdits(keyword.name) && edits < best) {
            nearest = &keyword;
            best = edits;
        }
    }
    return nearest;
}

bool holdsKeyword(const Uses& uses, std::string_view name)
{
    return std::any_of(uses.begin(), uses.end(),
                       [&](const KeywordUse& use) { return use.keyword != nullptr && use.keyword->name == name; });
}

// The rest of the line after its start time, keyword by keyword, in place
// of what `uses` held: one vector serves every line.
void readUses(SceneLineReader& reader, Uses& uses)
{
    uses.clear();
    for (KeywordUse use; reader.next(use);)
        uses.push_back(use);
}

// The record the parser makes of the line, from the uses read already
// rather than by reading the line again: the start time token read as a line
// sets the line's defaults and its start time, and then each keyword applies
// itself as the parser applies it. The checks read no member that a keyword
// of floats sets (those animate the drawing), and reading floats is dear.
void readRecord(CScene& record, std::string_view timeToken, const Uses& uses)
{
    readSceneLine(record, timeToken);
    for (const KeywordUse& use : uses)
        if (use.keyword != nullptr && use.keyword->kind != OperandKind::Float)
            use.keyword->apply(record, use);
}

std::string ms(int32_t time)
{
    return std::to_string(time) + " ms";
}

// The faulty words named in one scene line.
constexpr std::size_t kMostWordsNamed = 16;

class SceneChecker {
public:
    SceneChecker(const CScript& store, const DataFolder& data, const WrittenScript& written, Report& report)
        : store_(store), data_(data), written_(written), report_(report)
    {
    }

    std::set<int32_t> run();

private:
    void checkStartTime(std::size_t index, std::string_view timeToken);
    std::vector<const SceneKeyword*> checkUses(Uses::const_iterator use, Uses::const_iterator end);
    const SceneKeyword* checkUnknownWord(std::string_view word);
    void checkUse(const KeywordUse& use);
    void checkNumber(const KeywordUse& use, std::string_view operand);
    std::string unreplacedConstantFix(std::string_view word) const;
    bool checkBlankInName(std::string_view name);
    void checkObjectName(std::string_view name);
    void checkMaskName(std::string_view name);
    void checkSync(const KeywordUse& use);
    void checkDrawn(const CScene& record, const Uses& uses);
    void checkPictureShown(const CScene& record, const std::vector<const SceneKeyword*>& misspelt);
    bool showsPictures(int32_t syncTrack) const;
    void reportWord(Severity severity, std::string_view word, const std::string& message);
    // Whether one more faulty word of the line is named: past the first few,
    // a line of thousands of them is summed up in one finding.
    bool nameAnotherWord()
    {
        const bool named = wordsNamed_ < kMostWordsNamed;
        ++(named ? wordsNamed_ : wordsUnnamed_);
        return named;
    }
    void checkLinesAfterEnd(std::size_t endIndex);
    std::string lookAlikeHint(std::string_view name, bool withName) const;
    bool resolves(std::string_view name) const;

    int lineOf(std::string_view word) const { return written_.lineOfWord(first_, word); }

    const CScript& store_;
    const DataFolder& data_;
    const WrittenScript& written_;
    Report& report_;
    int first_ = 0;         // file line of the scene line being checked
    int32_t latestTime_ = std::numeric_limits<int32_t>::min();
    int latestLine_ = 0;    // file line of the latest start time so far
    bool batchHasObject_ = false;  // a line of the batch so far named its object
    std::set<int32_t> pictureTracks_;  // tracks of the image layers so far
    Uses uses_;  // of the line being checked
    std::vector<std::string> namePieces_;  // of the line: words of a file name with blanks, already reported
    std::size_t wordsNamed_ = 0;    // faulty words of the line named so far
    std::size_t wordsUnnamed_ = 0;  // and those past kMostWordsNamed
};

std::set<int32_t> SceneChecker::run()
{
    std::set<int32_t> carried;
    CScene record{};
    for (std::size_t i = 0; i < store_.sceneLines.size(); ++i) {
        const std::string_view line = store_.sceneLines[i];
        first_ = store_.sceneLineNumbers[i];
        SceneLineReader reader(line);
        if (reader.timeToken().empty())
            continue;  // a line of blanks: a scene that nobody meant
        if (reader.timeToken() == "Default" || reader.timeToken() == "Sync") {
            report_.warning(first_, quoted(reader.timeToken()) + " is an option, but options go before @sync; "
                                    "the player reads this line as a scene line and ignores the option");
            continue;
        }
        checkStartTime(i, reader.timeToken());
        namePieces_.clear();
        wordsNamed_ = 0;
        wordsUnnamed_ = 0;
        readUses(reader, uses_);
        const Uses& uses = uses_;
        // The player stops at "end" and reads nothing after it.
        const auto end = std::find_if(uses.begin(), uses.end(), [](const KeywordUse& use) {
            return use.keyword != nullptr && use.keyword->name == "end";
        });
        // The words of a line whose macros never end are reported as such.
        const std::vector<int>& runaway = store_.runawayLines;
        const std::vector<const SceneKeyword*> misspelt =
            std::find(runaway.begin(), runaway.end(), first_) == runaway.end() ? checkUses(uses.begin(), end)
                                                                                : std::vector<const SceneKeyword*>{};
        if (wordsUnnamed_ > 0)
            report_.warning(first_, std::to_string(wordsUnnamed_) + " more words of the line have faults like the " +
                                        std::to_string(kMostWordsNamed) + " named; mend those first");
        if (end != uses.end()) {
            if (end + 1 != uses.end())
                report_.warning(first_, "the rest of the line after \"end\" is never read");
            checkLinesAfterEnd(i);
            return carried;
        }
        // Each batch of lines with one start time starts from a zeroed record.
        if (i == 0 || store_.sceneTimes[i] != store_.sceneTimes[i - 1]) {
            record = CScene{};
            batchHasObject_ = false;
        }
        readRecord(record, reader.timeToken(), uses);
        batchHasObject_ = batchHasObject_ || holdsKeyword(uses, "object");
        carried.insert(record.track);
        checkDrawn(record, uses);
        checkPictureShown(record, misspelt);
    }
    report_.warning(0, "no scene line holds \"end\"; the show goes on until Escape is pressed");
    return carried;
}

void SceneChecker::checkStartTime(std::size_t index, std::string_view timeToken)
{
    const int32_t time = store_.sceneTimes[index];
    if (!leadingInt(timeToken))
        report_.warning(first_, "the line does not begin with its start time; " + quoted(timeToken) + " is read as 0 ms");
    else if (!isWholeInt(timeToken))
        report_.warning(first_, "start time " + quoted(timeToken) + " is read as " + ms(time) + startTimeFix(timeToken));
    if (time < latestTime_) {
        report_.warning(first_, "start time " + ms(time) + " is earlier than " + ms(latestTime_) + " of line " +
                                    std::to_string(latestLine_) + " above; the line waits for it");
        return;
    }
    latestTime_ = time;
    latestLine_ = first_;
}

// Returns the keywords that words of the line most likely misspell. The words
// after such a word are its operands to the author, so they are passed over
// as the keyword would read them, unless they are keywords themselves.
std::vector<const SceneKeyword*> SceneChecker::checkUses(Uses::const_iterator use, Uses::const_iterator end)
{
    std::vector<const SceneKeyword*> misspelt;
    const auto skipWords = [&](std::size_t count) {
        for (; count > 0 && use != end && use->keyword == nullptr; --count)
            ++use;
    };
    while (use != end) {
        if (use->keyword != nullptr) {
            checkUse(*use++);
            continue;
        }
        const SceneKeyword* likely = checkUnknownWord(use++->token);
        if (likely == nullptr)
            continue;
        misspelt.push_back(likely);
        skipWords(likely->count);
        if (likely->allowsTo && use != end && use->keyword == nullptr && use->token == "to") {
            ++use;
            skipWords(likely->count);
        }
    }
    return misspelt;
}

// The keyword the word most likely misspells, if any.
const SceneKeyword* SceneChecker::checkUnknownWord(std::string_view word)
{
    const auto piece = std::find(namePieces_.begin(), namePieces_.end(), word);
    if (piece != namePieces_.end()) {
        namePieces_.erase(piece);
        return nullptr;
    }
    // Past the words named, what a word misspells is not worth finding out.
    if (!nameAnotherWord())
        return nullptr;
    if (const WrittenMacro* later = written_.definedOnlyAfter(word, first_)) {
        report_.warning(lineOf(word), "macro " + quoted(word) + " is used before its definition in line " +
                                          std::to_string(later->line) + "; the player leaves the word as it stands");
        return nullptr;
    }
    const SceneKeyword* like = keywordLike(word);
    std::string message = quoted(word) + " is no keyword; the player skips it";
    if (like != nullptr)
        message += " (did you mean " + quoted(like->name) + "?)";
    reportWord(Severity::Warning, word, message);
    return like;
}

// At the word's line and, when a macro brought the word in, at the macro's
// definition too, where the author has to mend it.
void SceneChecker::reportWord(Severity severity, std::string_view word, const std::string& message)
{
    const auto add = [&](int line, const std::string& text) {
        if (severity == Severity::Error)
            report_.error(line, text);
        else
            report_.warning(line, text);
    };
    const std::optional<int> writtenAt = written_.lineWriting(first_, word);
    add(writtenAt.value_or(first_), message);
    if (writtenAt)
        return;
    if (const WrittenMacro* macro = written_.macroHolding(word, first_))
        add(macro->line, "in macro " + quoted(macro->name) + ": " + message);
}

void SceneChecker::checkUse(const KeywordUse& use)
{
    const SceneKeyword& keyword = *use.keyword;
    const std::size_t count = keyword.count;
    const std::size_t operands = use.hasTo ? 2 * count : count;
    for (std::size_t i = 0; i < operands; ++i) {
        const std::string_view operand = i < count ? use.from[i] : use.to[i - count];
        if (operand.empty()) {
            report_.warning(lineOf(use.token), quoted(keyword.name) + " is missing an operand at the end of the line");
            return;
        }
        if (keyword.kind == OperandKind::ObjectName)
            checkObjectName(operand);
        else if (keyword.kind == OperandKind::MaskName)
            checkMaskName(operand);
        else
            checkNumber(use, operand);
    }
    if (keyword.name == "sync")
        checkSync(use);
}

void SceneChecker::checkNumber(const KeywordUse& use, std::string_view operand)
{
    // Digits alone read as written whatever the operand's kind, and most
    // operands are such: this spares reading them as floats.
    if (isWholeInt(operand))
        return;
    const bool number = use.keyword->kind == OperandKind::Int ? leadingInt(operand).has_value()
                                                              : leadingFloat(operand).has_value();
    const bool readAsWritten = number && (use.keyword->kind != OperandKind::Int || isWholeInt(operand));
    if (readAsWritten || !nameAnotherWord())
        return;
    const std::string subject = "operand " + quoted(operand) + " of " + quoted(use.keyword->name);
    if (!number)
        reportWord(Severity::Warning, operand,
                   subject + " is not a number; the player keeps the value it had" + unreplacedConstantFix(operand));
    else
        reportWord(Severity::Warning, operand,
                   subject + " is read as " + std::to_string(*leadingInt(operand)) + wholeNumberFix(use, operand));
}

// A constant stays a name when a macro that ends the line brought it in as
// its own last word: the replacement's last word is not read again.
std::string SceneChecker::unreplacedConstantFix(std::string_view word) const
{
    const std::optional<int32_t> value = constantValue(word);
    if (!value || written_.writes(first_, word))
        return "";
    const WrittenMacro* macro = written_.macroHolding(word, first_);
    return ": " + quoted(word) + " is a constant left unreplaced, because it is the last word of " +
           (macro ? "macro " + quoted(macro->name) : std::string("a macro")) +
           " at the end of the line; end the \"Define\" with another word, or write the number " +
           std::to_string(*value);
}

void SceneChecker::checkObjectName(std::string_view name)
{
    std::string problem;
    if (isPictureName(name)) {
        if (data_.loads(name, AssetKind::Texture))
            return;
        problem = quotedIn("picture ", name, " is not in data/");
    } else if (isModelName(name)) {
        if (data_.loads(name, AssetKind::Model))
            return;
        problem = "model " + quoted(name) + (data_.holds(name) ? " is never loaded: the player loads models only from names ending in \"3ds\""
                                                            : " is not in data/");
        if (nameAnotherWord()) {
            problem += lookAlikeHint(name, false);
            reportWord(Severity::Error, name, problem);
        }
        return;
    } else if (leadingInt(name) || checkBlankInName(name)) {
        return;
    } else {
        problem = quotedIn("object ", name,
                           " is no number and names no picture or model: those end in \".jpg\", \".JPG\", \".3ds\" or \".3DS\"");
    }
    if (nameAnotherWord()) {
        problem += lookAlikeHint(name, true);
        reportWord(Severity::Error, name, problem);
    }
}

void SceneChecker::checkMaskName(std::string_view name)
{
    std::string problem;
    if (isPictureName(name)) {
        if (data_.loads(name, AssetKind::Texture))
            return;
        problem = quotedIn("picture ", name, " is not in data/");
    } else if (leadingInt(name) || checkBlankInName(name)) {
        return;
    } else {
        problem = quotedIn("mask ", name, " is no number and names no picture: those end in \".jpg\" or \".JPG\"");
    }
    if (nameAnotherWord()) {
        problem += lookAlikeHint(name, true);
        reportWord(Severity::Error, name, problem);
    }
}

// A file of data/ whose name holds blanks loads, but a line splits at blanks,
// so `name` is only its first word: the file is named, and the words after
// `name` in the line are taken for the rest of its name.
bool SceneChecker::checkBlankInName(std::string_view name)
{
    const std::string* entry = data_.blankedNameStartingWith(name);
    if (entry == nullptr)
        return false;
    if (nameAnotherWord())
        reportWord(Severity::Error, name,
                   quoted("data/" + *entry) + " has a blank in its name, and a line splits at blanks, so no line " +
                       "can name it; rename it");
    std::size_t pos = entry->find_first_of(" \t");
    for (std::string_view piece = nextToken(*entry, pos); !piece.empty(); piece = nextToken(*entry, pos))
        namePieces_.emplace_back(piece);
    return true;
}

// What the parser finds by this name.
bool SceneChecker::resolves(std::string_view name) const
{
    return (isPictureName(name) && data_.loads(name, AssetKind::Texture)) ||
           (isModelName(name) && data_.loads(name, AssetKind::Model));
}

// Points at an entry of data/ that the author may have meant: one the player
// would find, or else one whose ending keeps it from being loaded (`name`
// itself among them when `withName`).
std::string SceneChecker::lookAlikeHint(std::string_view name, bool withName) const
{
    const std::vector<std::string> alikes = data_.lookAlikes(name);
    for (const std::string& alike : alikes)
        if (alike != name && resolves(alike))
            return " (did you mean " + quoted(alike) + "?)";
    for (const std::string& alike : alikes)
        if ((withName || alike != name) && data_.kindOf(alike) == AssetKind::Ignored)
            return " (data/ holds " + quoted(alike) + ", but the player does not load files with that ending)";
    return "";
}

void SceneChecker::checkSync(const KeywordUse& use)
{
    const std::optional<int32_t> track = leadingInt(use.from[0]);
    if (!track)
        return;
    const std::size_t count = store_.syncTracks.size();
    const std::string name = "sync track " + std::to_string(*track);
    if (*track < 0 || static_cast<std::size_t>(*track) >= count) {
        const std::string defined =
            count == 0 ? "the script defines none" : "the script defines 0 to " + std::to_string(count - 1);
        report_.error(lineOf(use.from[0]), name + " does not exist; " + defined);
    } else if (store_.syncTracks[*track].empty()) {
        report_.warning(lineOf(use.from[0]), name + " has no entries; the scene never changes");
    }
}

// A scene runs until its end time, and draws by its scene kind and type; a
// template is never drawn itself, and a sync scene draws what it copies.
void SceneChecker::checkDrawn(const CScene& record, const Uses& uses)
{
    const bool isTemplate = record.insync && !record.sync;
    if (!isTemplate && record.endTime <= record.startTime) {
        report_.error(first_, holdsKeyword(uses, "duration")
                                  ? "duration " + ms(record.duration) + " ends the scene as it begins; it is never drawn"
                                  : "the line has no \"duration\"; its scene is never drawn");
    }
    if (record.sync)
        return;
    if (record.sceneKind != 0 && record.sceneKind != 1) {
        report_.error(first_, "scene " + std::to_string(record.sceneKind) +
                                  " draws nothing; scene 0 is a picture or model, scene 1 the ribbon");
    } else if (record.sceneKind == 0 && record.type != 0 && record.type != 1) {
        report_.error(first_, holdsKeyword(uses, "type")
                                  ? "type " + std::to_string(record.type) +
                                        " draws nothing; type 1 is a picture, type 0 a model"
                                  : "the line has no \"type\"; its scene draws nothing (type 1 is a picture, type 0 a model)");
    }
}

// An image layer is as large as its picture, and a sync scene keeps its own
// picture's size while it shows its templates' pictures: without "object"
// that size is 0 and nothing is drawn.
void SceneChecker::checkPictureShown(const CScene& record, const std::vector<const SceneKeyword*>& misspelt)
{
    const bool layer = record.sceneKind == 0 && record.type == 1;
    if (layer && !record.sync)
        pictureTracks_.insert(record.track);
    const bool objectMisspelt = std::any_of(misspelt.begin(), misspelt.end(),
                                            [](const SceneKeyword* keyword) { return keyword->name == "object"; });
    if (batchHasObject_ || objectMisspelt || record.sceneKind != 0)
        return;
    if (record.sync && showsPictures(record.syncTrack))
        report_.warning(first_, "the sync scene has no \"object\"; it shows its templates' pictures at the size of "
                                "its own picture, which it lacks, so nothing is drawn");
    else if (layer && !record.sync)
        report_.warning(first_, "the image layer has no \"object\"; nothing is drawn");
}

// Whether a step of the sync track shows an image layer.
bool SceneChecker::showsPictures(int32_t syncTrack) const
{
    if (syncTrack < 0 || static_cast<std::size_t>(syncTrack) >= store_.syncTracks.size())
        return false;
    const SyncTrack& track = store_.syncTracks[syncTrack];
    return std::any_of(track.begin(), track.end(),
                       [this](const SYNC& entry) { return pictureTracks_.count(entry.track) != 0; });
}

void SceneChecker::checkLinesAfterEnd(std::size_t endIndex)
{
    const int endLine = first_;
    std::size_t unread = 0;
    int firstUnread = 0;
    for (std::size_t i = endIndex + 1; i < store_.sceneLines.size(); ++i) {
        if (SceneLineReader(store_.sceneLines[i]).timeToken().empty())
            continue;
        if (unread++ == 0)
            firstUnread = store_.sceneLineNumbers[i];
    }
    if (unread == 0)
        return;
    const std::string lines = unread == 1 ? "this scene line is"
                                          : "this and the " + std::to_string(unread - 1) + " scene lines after it are";
    report_.warning(firstUnread,
                    "the show ends at \"end\" in line " + std::to_string(endLine) + ", so " + lines + " never read");
}

}  // namespace

std::set<int32_t> checkScenes(const CScript& store, const DataFolder& data, const WrittenScript& written,
                              Report& report)
{
    return SceneChecker(store, data, written, report).run();
}
