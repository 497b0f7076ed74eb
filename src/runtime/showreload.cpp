#include "runtime/showreload.h"

#include "runtime/init.h"
#include "runtime/report.h"
#include "runtime/sound.h"
#include "script/scriptstore.h"

#include <string>
#include <utility>

namespace {

// The window is open and the music set up: the script's screen and sound
// options wait for the next start, so the settings are kept as they are.
bool reloadScript()
{
    const CInit settings = einit;
    CScript fresh;
    const std::optional<ScriptFailure> failure = fresh.read(kScriptPath);
    einit = settings;
    if (failure) {
        const std::string where =
            failure->line > 0 ? std::string(kScriptPath) + ":" + std::to_string(failure->line) : kScriptPath;
        reportWarning(where, failure->what + "; the show plays on as it was");
        return false;
    }
    std::swap(script, fresh);
    return true;
}

}  // namespace

bool reloadShow(FolderStamps& stamps)
{
    const AssetRefresh assets = refreshAssets(stamps);
    if (assets.musicChanged && !assets.music.empty())
        sound.reopen(assets.music.c_str());
    const bool scriptLoaded = reloadScript();
    return scriptLoaded || assets.changed;
}
