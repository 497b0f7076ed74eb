#include "runtime/showreload.h"

#include "assets/dir.h"
#include "runtime/init.h"
#include "runtime/report.h"
#include "runtime/scriptdiagnostics.h"
#include "runtime/showtime.h"
#include "runtime/sound.h"
#include "script/scriptstore.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The loader's warnings (macros that keep expanding) are not printed: the
// checks' findings that follow every reload say the same at their lines,
// next to what else is wrong.
std::optional<ScriptFailure> readQuietly(CScript& fresh)
{
    const MessageSink previous = setMessageSink([](const Message&) {});
    std::optional<ScriptFailure> failure = fresh.read(kScriptPath);
    setMessageSink(previous);
    return failure;
}

// The window is open and the music set up: the script's screen and sound
// options wait for the next start, so the settings are kept as they are.
bool reloadScript()
{
    const CInit settings = einit;
    CScript fresh;
    const std::optional<ScriptFailure> failure = readQuietly(fresh);
    einit = settings;
    if (failure) {
        const std::string where =
            failure->line > 0 ? std::string(kScriptPath) + ":" + std::to_string(failure->line) : kScriptPath;
        reportWarning(where, failure->what + "; the show plays on as it was");
        reportScriptDiagnostics(failure);
        return false;
    }
    std::swap(script, fresh);
    return true;
}

}  // namespace

// The script is read again on every reload, whatever else changed.
void reportReloaded(const AssetRefresh& assets, int32_t showMs)
{
    std::string files = kScriptPath;
    for (const std::string& name : assets.changedFiles)
        files += ", " + dataPath(name);
    reportWarning("", "reloaded " + files + "; the show stays at " + secondsText(showMs) + " s");
}

bool reloadShow(FolderStamps& stamps, int32_t showMs)
{
    const AssetRefresh assets = refreshAssets(stamps);
    if (assets.musicChanged && assets.music.empty())
        sound.close();
    else if (assets.musicChanged)
        sound.reopen(assets.music.c_str());
    const bool scriptLoaded = reloadScript();
    if (scriptLoaded) {
        reportReloaded(assets, showMs);
        reportScriptDiagnostics();
    }
    return scriptLoaded || assets.changed;
}
