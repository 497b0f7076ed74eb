/*
 * Turns what the script loader and the option reader recorded into findings of the report.
 * checkOptionSection first warns of ignored words and of text after "@sync", then takes the sync
 * tracks one by one, looking at the values as written and at the entries made of them. Indexes
 * into store.lines become file line numbers through store.lineNumbers, and WrittenScript narrows
 * these to the line that holds the word.
 */
#include "option_checks.h"

#include "script/tokens.h"

#include <map>
#include <string>
#include <vector>

namespace {

// The tokens of a line after its first `word`.
std::vector<std::string_view> tokensAfter(std::string_view line, std::string_view word)
{
    // Both loops share one reader, so the second goes on just behind `word`. When `word` is
    // missing, the first loop uses up the line and the result is empty.
    TokenReader tokens(line);
    for (std::string_view token = tokens.next(); !token.empty(); token = tokens.next())
        if (token == word)
            break;
    std::vector<std::string_view> rest;
    for (std::string_view token = tokens.next(); !token.empty(); token = tokens.next())
        rest.push_back(token);
    return rest;
}

// One finding per file line, naming every ignored word in it.
void checkIgnoredWords(const CScript& store, const OptionSection& section, const WrittenScript& written,
                       Report& report)
{
    // Keyed by file line, so words that share a line end up in one finding and the findings come
    // out in line order.
    std::map<int, std::vector<std::string>> wordsByLine;
    for (const OptionSection::IgnoredWord& ignored : section.ignored)
        wordsByLine[written.lineOfWord(store.lineNumbers[ignored.line], ignored.word)].push_back(ignored.word);
    for (const auto& [line, words] : wordsByLine) {
        const bool one = words.size() == 1;
        report.warning(line, quotedList(words) + (one ? " is no keyword or option" : " are no keywords or options") +
                                 " of the option section; the player ignores " + (one ? "it" : "them"));
    }
    const std::vector<std::string_view> afterSync = tokensAfter(store.lines[section.syncLine], "@sync");
    if (!afterSync.empty())
        report.warning(store.lineNumbers[section.syncLine], "the rest of the line after \"@sync\" is never read");
}

// Values that are no number, and a last value without a partner.
void checkSyncValues(std::string_view line, int lineNumber, const WrittenScript& written, Report& report)
{
    const std::vector<std::string_view> values = tokensAfter(line, "Sync");
    for (const std::string_view value : values) {
        if (!leadingInt(value))
            report.warning(written.lineOfWord(lineNumber, value),
                           "sync value " + quoted(value) + " is not a number and reads as 0");
    }
    // Values go in pairs of track and duration. "Sync 1 500 2" has three, so the 2 is reported. An
    // odd count also means that there is a last value for back() to return.
    if (values.size() % 2 != 0)
        report.warning(written.lineOfWord(lineNumber, values.back()),
                       "the last value " + quoted(values.back()) + " of the sync track has no duration and is dropped");
}

// The player skips an entry whose track no scene in the list carries.
void checkSyncCarriers(const SyncTrack& track, std::size_t index, int lineNumber,
                       const std::set<int32_t>& carriedTracks, const WrittenScript& written, Report& report)
{
    // insert() tells whether the track is new here, so a missing track is reported once per sync
    // track however many steps show it: steps on 7, 7 and 9 give two warnings.
    std::set<int32_t> reported;
    for (const SYNC& entry : track) {
        if (carriedTracks.count(entry.track) != 0 || !reported.insert(entry.track).second)
            continue;
        // Looked up as text: a track written as 07 does not match "7", and the finding then falls
        // back to lineNumber.
        const std::string number = std::to_string(entry.track);
        report.warning(written.lineOfWord(lineNumber, number),
                       "sync track " + std::to_string(index) + " shows track " + number +
                           ", but no scene line is on that track; the player skips the step");
    }
}

}  // namespace

// Reported as errors, while the other findings made here are warnings.
void checkRunawayMacros(const CScript& store, Report& report)
{
    for (const int line : store.runawayLines)
        report.error(line, "the macros of this line keep expanding for ever; the player leaves it as it stands");
}

void checkOptionSection(const CScript& store, const OptionSection& section, const std::set<int32_t>& carriedTracks,
                        const WrittenScript& written, Report& report)
{
    checkIgnoredWords(store, section, written, report);
    for (std::size_t i = 0; i < store.syncTracks.size(); ++i) {
        // syncTrackLines runs beside store.syncTracks: entry i of one belongs to entry i of the
        // other, so both must keep the same order and length.
        const std::size_t line = section.syncTrackLines[i];
        const int lineNumber = store.lineNumbers[line];
        checkSyncValues(store.lines[line], lineNumber, written, report);
        checkSyncCarriers(store.syncTracks[i], i, lineNumber, carriedTracks, written, report);
    }
}
