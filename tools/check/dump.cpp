/*
 * Writes a loaded script to a stream in three blocks: the option lines, the scene table and the
 * sync tracks. printDump works out how many lines belong to the options and stops after that block
 * when there is no section. The helpers walk the store's parallel arrays by one shared index and
 * change nothing.
 */
#include "dump.h"

#include <string>

namespace {

void printOptionLines(std::FILE* out, const CScript& store, std::size_t count)
{
    std::fprintf(out, "option lines:\n");
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(out, "%6d  %s\n", store.lineNumbers[i], std::string(store.lines[i]).c_str());
}

void printSceneTable(std::FILE* out, const CScript& store)
{
    std::fprintf(out, "scene table:\n%6s  %10s  %10s  %s\n", "line", "start s", "start ms", "scene line");
    for (std::size_t i = 0; i < store.sceneLines.size(); ++i) {
        const int32_t time = store.sceneTimes[i];
        // The time is stored in milliseconds and shown both ways: 1500 prints as 1.500 and 1500.
        std::fprintf(out, "%6d  %10.3f  %10d  %s\n", store.sceneLineNumbers[i], time / 1000.0, time,
                     std::string(store.sceneLines[i]).c_str());
    }
}

void printSyncTracks(std::FILE* out, const CScript& store, const OptionSection& section)
{
    std::fprintf(out, "sync tracks:\n");
    for (std::size_t i = 0; i < store.syncTracks.size(); ++i) {
        std::string entries;
        for (const SYNC& entry : store.syncTracks[i]) {
            entries += entries.empty() ? "" : ", ";
            entries += "track " + std::to_string(entry.track) + " for " + std::to_string(entry.duration) + " ms";
        }
        // syncTrackLines holds an index into the store's lines, not a script line number, so it
        // goes through lineNumbers first.
        const int line = store.lineNumbers[section.syncTrackLines[i]];
        std::fprintf(out, "%6zu  line %d: %s\n", i, line, entries.empty() ? "no entries" : entries.c_str());
    }
}

}  // namespace

void printDump(std::FILE* out, const CScript& store, const std::optional<OptionSection>& section)
{
    // The last line of an unfinished option section is the "@end" the loader adds.
    const std::size_t optionLines = section ? section->syncLine + 1 : store.lines.size() - 1;
    printOptionLines(out, store, optionLines);
    if (!section)
        return;
    printSceneTable(out, store);
    printSyncTracks(out, store, *section);
}
