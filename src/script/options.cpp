#include "script/options.h"

#include "script/tokens.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

}  // namespace

std::string screenSizeOptions()
{
    std::string list;
    for (std::size_t i = 0; i < kScreenSizes.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == kScreenSizes.size() ? " or " : ", ") +
                std::string(kScreenSizes[i].option);
    return list;
}

namespace {

// False for a word that is no option.
bool readStartupOption(std::string_view option, ScriptSettings& settings)
{
    if (option == "!fullscreen") {
        settings.windowed = true;
        return true;
    }
    if (option == "!sound") {
        settings.soundOff = true;
        return true;
    }
    for (const ScreenSize& size : kScreenSizes) {
        if (option == size.option) {
            settings.modeWidth = size.width;
            settings.modeHeight = size.height;
            return true;
        }
    }
    return false;
}

// Reads the option section and notes where its parts stand; nothing when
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
                    if (!readStartupOption(option, section.settings))
                        section.ignored.push_back({i, std::string(option)});
            } else {
                section.ignored.push_back({i, std::string(token)});
            }
        }
    }
    return std::nullopt;
}

// The file line numbers of lines [first, last) go to the scene table's; an
// empty one takes over their slots rather than a copy. Lines set by hand
// rather than loaded carry no file line numbers.
void moveLineNumbers(CScript& store, std::size_t first, std::size_t last)
{
    std::vector<int>& from = store.lineNumbers;
    std::vector<int>& to = store.sceneLineNumbers;
    if (to.empty() && first <= last && last <= from.size()) {
        const auto firstMoved = static_cast<std::ptrdiff_t>(first);
        std::vector<int> kept(from.begin(), from.begin() + firstMoved);
        to = std::move(from);
        to.resize(last);
        to.erase(to.begin(), to.begin() + firstMoved);
        from = std::move(kept);
        return;
    }
    to.reserve(to.size() + (last > first ? last - first : 0));
    for (std::size_t i = first; i < last; ++i)
        to.push_back(i < from.size() ? from[i] : 0);
    from.resize(std::min(from.size(), first));
    from.shrink_to_fit();
}

// A line without any token starts with the line before it. The scene lines
// leave `lines`, which keeps the option section.
void buildSceneTable(CScript& store, std::size_t first)
{
    store.forgetParsed();
    std::size_t last = first;
    while (last < store.lines.size() && store.lines[last] != "@end")
        ++last;
    const std::size_t count = last > first ? last - first : 0;
    store.sceneTimes.reserve(store.sceneTimes.size() + count);
    int32_t time = 0;
    for (std::size_t i = first; i < last; ++i) {
        std::size_t pos = 0;
        const std::string_view timeToken = nextToken(store.lines[i], pos);
        if (!timeToken.empty())
            time = leadingInt(timeToken).value_or(0);
        store.sceneTimes.push_back(time);
    }
    moveLineNumbers(store, first, last);
    store.lines.moveLinesTo(store.sceneLines, first, last);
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

int lastLineRead(const CScript& store)
{
    const std::size_t lastRead = store.lines.size() >= 2 ? store.lines.size() - 2 : 0;
    return lastRead < store.lineNumbers.size() ? store.lineNumbers[lastRead] : 0;
}

// A section without "@sync" runs on to the last line the loader read, which
// is where an author looks for what is missing.
ScriptRead CScript::optionParse()
{
    ScriptRead read;
    if (const std::optional<OptionSection> section = readOptionSection(*this))
        read.settings = section->settings;
    else
        read.failure = ScriptFailure{lastLineRead(*this), "no \"@sync\" ends the option section"};
    // Given back, not only emptied: a long script's slots are memory too.
    lines = {};
    lineNumbers = {};
    return read;
}
