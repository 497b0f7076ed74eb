#include "dev/showreload.h"

#include "assets/dir.h"
#include "base/report.h"
#include "base/showpaths.h"
#include "base/showtime.h"
#include "dev/scriptdiagnostics.h"
#include "platform/sound.h"
#include "script/scriptstore.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The loader's warnings (macros that keep expanding) are not printed: the
// checks' findings that follow every reload say the same at their lines,
// next to what else is wrong. The window is open and the music set up: the
// script's screen and sound options wait for the next start, so its settings
// are not applied.
std::optional<ScriptFailure> readQuietly(CScript& fresh)
{
    const MessageSink previous = setMessageSink([](const Message&) {});
    std::optional<ScriptFailure> failure = fresh.init(kScriptPath).failure;
    setMessageSink(previous);
    return failure;
}

bool reloadScript()
{
    CScript fresh;
    const std::optional<ScriptFailure> failure = readQuietly(fresh);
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
    // Scenes read before name the pictures and models as they were.
    if (assets.changed)
        script.forgetParsed();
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
