#include "dev/showreload.h"

#include "base/showpaths.h"

#include "base/report.h"
#include "dev/scriptdiagnostics.h"
#include "platform/sound.h"
#include "script/scriptstore.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The loader's warnings (macros that keep expanding) are held back until the
// script has loaded; when it has not, the checks' findings say the same at
// their lines, next to what else is wrong.
// The window is open and the music set up: the script's screen and sound
// options wait for the next start, so its settings are not applied.
std::optional<ScriptFailure> readHoldingWarnings(CScript& fresh, std::vector<Message>& held)
{
    const MessageSink previous = setMessageSink([&held](const Message& message) { held.push_back(message); });
    std::optional<ScriptFailure> failure = fresh.init(kScriptPath).failure;
    setMessageSink(previous);
    return failure;
}

bool reloadScript()
{
    CScript fresh;
    std::vector<Message> held;
    const std::optional<ScriptFailure> failure = readHoldingWarnings(fresh, held);
    if (failure) {
        const std::string where =
            failure->line > 0 ? std::string(kScriptPath) + ":" + std::to_string(failure->line) : kScriptPath;
        reportWarning(where, failure->what + "; the show plays on as it was");
        reportScriptDiagnostics();
        return false;
    }
    for (const Message& message : held)
        reportWarning(message.file, message.what);
    std::swap(script, fresh);
    return true;
}

}  // namespace

bool reloadShow(FolderStamps& stamps)
{
    const AssetRefresh assets = refreshAssets(stamps);
    if (assets.musicChanged && assets.music.empty())
        sound.close();
    else if (assets.musicChanged)
        sound.reopen(assets.music.c_str());
    const bool scriptLoaded = reloadScript();
    return scriptLoaded || assets.changed;
}
