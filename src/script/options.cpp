#include "script/options.h"

#include "runtime/init.h"
#include "runtime/main.h"
#include "runtime/report.h"
#include "script/tokens.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// "Sync": the rest of the line in pairs of track and duration. A lone last
// value has no partner and is dropped; a value that is no number reads 0.
SyncTrack readSyncTrack(TokenReader& tokens)
{
    SyncTrack entries;
    for (;;) {
        const std::string_view track = tokens.next();
        const std::string_view duration = tokens.next();
        if (duration.empty())
            return entries;
        entries.push_back({leadingInt(track).value_or(0), leadingInt(duration).value_or(0)});
    }
}

struct ScreenSize {
    std::string_view option;
    int32_t width;
    int32_t height;
};

constexpr std::array<ScreenSize, 3> kScreenSizes{{
    {"640x480", 640, 480},
    {"800x600", 800, 600},
    {"1024x768", 1024, 768},
}};

// False for a word that is no option.
bool applyStartupOption(std::string_view option)
{
    if (option == "!fullscreen") {
        einit.windowed = true;
        return true;
    }
    if (option == "!sound") {
        einit.soundEnabled = false;
        return true;
    }
    for (const ScreenSize& size : kScreenSizes) {
        if (option == size.option) {
            einit.modeWidth = einit.screenWidth = size.width;
            einit.modeHeight = einit.screenHeight = size.height;
            return true;
        }
    }
    return false;
}

// Applies the option section and notes where its parts stand; nothing when
// the section never ends.
std::optional<OptionSection> readOptions(CScript& store)
{
    OptionSection section;
    for (std::size_t i = 0; i < store.lines.size(); ++i) {
        TokenReader tokens(store.lines[i]);
        for (std::string_view token = tokens.next(); !token.empty(); token = tokens.next()) {
            if (token == "@sync") {
                section.syncLine = i;
                return section;
            }
            if (token == "Sync") {
                store.syncTracks.push_back(readSyncTrack(tokens));
                section.syncTrackLines.push_back(i);
            } else if (token == "Default") {
                for (std::string_view option = tokens.next(); !option.empty(); option = tokens.next())
                    if (!applyStartupOption(option))
                        section.ignored.push_back({i, std::string(option)});
            } else {
                section.ignored.push_back({i, std::string(token)});
            }
        }
    }
    return std::nullopt;
}

// A line without any token starts with the line before it.
void buildSceneTable(CScript& store, std::size_t first)
{
    store.parsedBatches.clear();
    int32_t time = 0;
    for (std::size_t i = first; i < store.lines.size() && store.lines[i] != "@end"; ++i) {
        std::size_t pos = 0;
        const std::string_view timeToken = nextToken(store.lines[i], pos);
        if (!timeToken.empty())
            time = leadingInt(timeToken).value_or(0);
        // The lines are emptied right after, so the scene table takes them over.
        store.sceneLines.push_back(std::move(store.lines[i]));
        store.sceneTimes.push_back(time);
        // Lines set by hand rather than loaded carry no file line numbers.
        store.sceneLineNumbers.push_back(i < store.lineNumbers.size() ? store.lineNumbers[i] : 0);
    }
}

}  // namespace

std::optional<OptionSection> readOptionSection(CScript& store)
{
    store.nextLine = 0;
    std::optional<OptionSection> section = readOptions(store);
    if (section)
        buildSceneTable(store, section->syncLine + 1);
    return section;
}

void CScript::optionParse()
{
    if (const auto failure = readOptions()) {
        reportError(sourcePath, failure->what);
        engine.fail();
    }
}

// A section without "@sync" runs on to the last line the loader read, which
// is where an author looks for what is missing.
std::optional<ScriptFailure> CScript::readOptions()
{
    std::optional<ScriptFailure> failure;
    if (!readOptionSection(*this)) {
        const std::size_t lastRead = lines.size() >= 2 ? lines.size() - 2 : 0;
        const int line = lastRead < lineNumbers.size() ? lineNumbers[lastRead] : 0;
        failure = ScriptFailure{line, "no \"@sync\" ends the option section"};
    }
    lines.clear();
    lineNumbers.clear();
    return failure;
}
