#include "runtime/showreload.h"

#include "runtime/init.h"
#include "runtime/report.h"
#include "runtime/scriptdiagnostics.h"
#include "runtime/sound.h"
#include "script/scriptstore.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The loader's warnings (macros that keep expanding) are held back until the
// script has loaded; when it has not, the checks' findings say the same at
// their lines, next to what else is wrong.
std::optional<ScriptFailure> readHoldingWarnings(CScript& fresh, std::vector<Message>& held)
{
    const MessageSink previous = setMessageSink([&held](const Message& message) { held.push_back(message); });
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
    std::vector<Message> held;
    const std::optional<ScriptFailure> failure = readHoldingWarnings(fresh, held);
    einit = settings;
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
    // Scenes read before name the pictures and models as they were.
    if (assets.changed)
        script.parsedBatches.clear();
    if (assets.musicChanged && assets.music.empty())
        sound.close();
    else if (assets.musicChanged)
        sound.reopen(assets.music.c_str());
    const bool scriptLoaded = reloadScript();
    return scriptLoaded || assets.changed;
}
