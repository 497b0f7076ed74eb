/*
 * Turns what loading left in the script store and the option section into findings in the Report.
 * The checks work on two views of the script: the loaded lines, in which macros are already
 * expanded, and the written file, which is searched for a word so that the finding points at a
 * line the user can edit. checkOptionSection drives the helpers above it: first the ignored words,
 * then for each sync track its values as text and its parsed entries. A position in the store's
 * lines counts from 0 and passes through lineNumbers before it is reported.
 */
#include "check/optionchecks.h"

#include "script/preprocess.h"
#include "script/tokens.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The tokens of a line after its first `word`.
std::vector<std::string_view> tokensAfter(std::string_view line, std::string_view word)
{
    // Both loops share one reader, so the second goes on right behind the word. If the word is not
    // in the line, the first loop uses up all tokens and the result is empty.
    TokenReader tokens(line);
    for (std::string_view token = tokens.next(); !token.empty(); token = tokens.next())
        if (token == word)
            break;
    std::vector<std::string_view> rest;
    for (std::string_view token = tokens.next(); !token.empty(); token = tokens.next())
        rest.push_back(token);
    return rest;
}

// Such as "1280x720": a screen size the script cannot ask for.
bool looksLikeSize(std::string_view word)
{
    const std::size_t x = word.find('x');
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The test for a missing "x" must come first, as npos + 1 wraps to 0. Only the first "x"
    // splits the word, so "1280x720x2" fails on its second part "720x2", and "x720" fails on its
    // empty first part.
    return x != std::string_view::npos && digits(word.substr(0, x)) && digits(word.substr(x + 1));
}

// One finding per file line, naming every ignored word in it.
void checkIgnoredWords(const CScript& store, const OptionSection& section, const WrittenScript& written,
                       Report& report)
{
    // Ordered by line number, so the grouped findings come out in the order of the file.
    std::map<int, std::vector<std::string>> wordsByLine;
    for (const OptionSection::IgnoredWord& ignored : section.ignored) {
        const int first = store.lineNumbers[ignored.line];
        const int line = written.lineOfWord(first, ignored.word);
        if (const WrittenMacro* later = written.definedOnlyAfter(ignored.word, first))
            report.warning(line, "macro " + quoted(ignored.word) + " is used before its definition in line " +
                                     std::to_string(later->line) + "; the player leaves the word as it stands");
        else if (looksLikeSize(ignored.word))
            report.warning(line, quoted(ignored.word) + " is no screen size of the option section, which takes " +
                                     screenSizeOptions() + "; the player ignores it (for another size, start it "
                                     "with --size " + ignored.word + ")");
        else
            wordsByLine[line].push_back(ignored.word);
    }
    for (const auto& [line, words] : wordsByLine) {
        const bool one = words.size() == 1;
        report.warning(line, quotedList(words) + (one ? " is no keyword or option" : " are no keywords or options") +
                                 " of the option section; the player ignores " + (one ? "it" : "them"));
    }
    const std::vector<std::string_view> afterSync = tokensAfter(store.lines[section.syncLine], "@sync");
    if (!afterSync.empty())
        report.warning(store.lineNumbers[section.syncLine], "the rest of the line after \"@sync\" is never read");
}

// A step of 0 ms shows its scene for a frame at most. A decimal that a macro
// brings in as the last word of the line is never converted to milliseconds,
// and its whole part is all that is read.
void checkSyncStep(std::string_view track, std::string_view duration, int line, Report& report)
{
    // A duration that is no number leaves here too, because an empty optional differs from 0. Both
    // "0" and "0.5" read as 0 and go on; the point then tells them apart.
    if (leadingInt(duration) != 0)
        return;
    if (duration.find('.') != std::string_view::npos)
        report.warning(line, "sync step " + quoted(duration) + " lasts 0 ms: a decimal that a macro brings in as the "
                             "last word of a \"Sync\" line is not converted to milliseconds; write the seconds in "
                             "the line itself, or the milliseconds in the macro");
    else
        report.warning(line, "the sync step on track " + std::string(track) +
                                 " lasts 0 ms; the player shows it for a frame at most");
}

// Values that are no number, steps of 0 ms, and a last value without a partner.
void checkSyncValues(std::string_view line, int lineNumber, const WrittenScript& written, Report& report)
{
    // The values come in pairs, a track at each even position and its duration at the odd one
    // after it. In "Sync 3 500 4", 500 is the duration for track 3, and the count of three shows
    // that 4 has no partner.
    const std::vector<std::string_view> values = tokensAfter(line, "Sync");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string_view value = values[i];
        // Tests whether there is a number at all, not whether it is 0: track "0" passes without a
        // warning.
        if (!leadingInt(value))
            report.warning(written.lineOfWord(lineNumber, value),
                           "sync value " + quoted(value) + " is not a number and reads as 0");
        else if (i % 2 == 1)
            checkSyncStep(values[i - 1], value, written.lineOfWord(lineNumber, value), report);
    }
    // An odd count also means the list is not empty, which back() needs.
    if (values.size() % 2 != 0)
        report.warning(written.lineOfWord(lineNumber, values.back()),
                       "the last value " + quoted(values.back()) + " of the sync track has no duration and is dropped");
}

// The player skips an entry whose track no scene in the list carries.
void checkSyncCarriers(const SyncTrack& track, std::size_t index, int lineNumber,
                       const std::set<int32_t>& carriedTracks, const WrittenScript& written, Report& report)
{
    // Names each missing track once per sync track: with only track 3 carried, the entries 5, 3, 5
    // give one warning, about 5.
    std::set<int32_t> reported;
    for (const SYNC& entry : track) {
        if (carriedTracks.count(entry.track) != 0 || !reported.insert(entry.track).second)
            continue;
        const std::string number = std::to_string(entry.track);
        report.warning(written.lineOfWord(lineNumber, number),
                       "sync track " + std::to_string(index) + " shows track " + number +
                           ", but no scene line is on that track; the player skips the step");
    }
}

}  // namespace

// Unlike the other checks here, these report errors, so Report::hasErrors answers true after any
// of them.
void checkRunawayMacros(const CScript& store, Report& report)
{
    // The two lists run in parallel: entry i of runawayMacros is the macro that ran away in line
    // runawayLines[i].
    for (std::size_t i = 0; i < store.runawayLines.size(); ++i)
        report.error(store.runawayLines[i], "macro " + quoted(store.runawayMacros[i]) +
                                                " keeps expanding for ever; the player leaves the line as it stands");
    // 0 means that the budget was never passed. The shift by 20 turns bytes into MiB for the
    // message.
    if (store.definitionsFullLine > 0)
        report.error(store.definitionsFullLine, "the macros' texts pass " + std::to_string(kDefinitionTextBudget >> 20) +
                                                    " MiB here; the player ignores this definition and all after it");
}

void checkByteOrderMark(const WrittenScript& written, Report& report)
{
    // A line shorter than three bytes gives a shorter piece, which simply does not match.
    if (written.line(1).substr(0, 3) == "\xEF\xBB\xBF")
        report.warning(1, "the file begins with a UTF-8 byte order mark (the bytes EF BB BF), which the player reads "
                          "as part of the first word; save the script without it");
}

void checkOptionSection(const CScript& store, const OptionSection& section, const std::set<int32_t>& carriedTracks,
                        const WrittenScript& written, Report& report)
{
    checkIgnoredWords(store, section, written, report);
    for (std::size_t i = 0; i < store.syncTracks.size(); ++i) {
        // syncTrackLines needs an entry for each sync track, in the same order. It holds positions
        // in store.lines, not line numbers of the file.
        const std::size_t line = section.syncTrackLines[i];
        const int lineNumber = store.lineNumbers[line];
        checkSyncValues(store.lines[line], lineNumber, written, report);
        checkSyncCarriers(store.syncTracks[i], i, lineNumber, carriedTracks, written, report);
    }
}
