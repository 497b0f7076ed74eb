/*
 * Loads a script into the store, reads the same file again as written text, and runs the checks
 * over both into one report; a returned string means that no check ran.
 */
#include "check/scriptcheck.h"

#include "base/report.h"
#include "check/lineendchecks.h"
#include "check/optionchecks.h"
#include "check/scenechecks.h"

#include <cerrno>
#include <cstring>

namespace {

std::optional<std::string> loadQuietly(CScript& store, const char* path)
{
    // Held until the return, so the loader's messages are dropped during this load only.
    const ScopedMessageSink quiet([](const Message&) {});
    return store.load(path);
}

}  // namespace

std::optional<std::string> checkScript(const char* path, const DataFolder& data, ScriptCheck& check)
{
    if (auto failure = loadQuietly(check.store, path))
        return failure;
    if (!check.written.read(path))
        return std::string("cannot be read: ") + std::strerror(errno);

    checkByteOrderMark(check.written, check.report);
    checkRunawayMacros(check.store, check.report);
    checkCarriageReturns(check.written, check.report);
    check.section = readOptionSection(check.store);
    if (check.section) {
        // Scenes go first, as the option checks need the tracks their lines carry.
        const std::set<int32_t> carriedTracks = checkScenes(check.store, data, check.written, check.report);
        checkOptionSection(check.store, *check.section, carriedTracks, check.written, check.report);
    } else {
        check.report.error(lastLineRead(check.store), "no \"@sync\" ends the option section; the player stops at start-up");
    }
    // Even a report full of errors ends here: findings are no failure to read.
    return std::nullopt;
}
