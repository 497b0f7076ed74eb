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
    const ScopedMessageSink quiet([](const Message&) {});
    return fresh.init(kScriptPath).failure;
}

std::optional<ScriptFailure> reloadScript(const std::vector<std::string>& changedFiles)
{
    CScript fresh;
    std::optional<ScriptFailure> failure = readQuietly(fresh);
    if (failure) {
        const std::string where =
            failure->line > 0 ? std::string(kScriptPath) + ":" + std::to_string(failure->line) : kScriptPath;
        reportWarning(where, failure->what + "; the show plays on as it was");
        reportScriptDiagnostics(changedFiles, failure);
        return failure;
    }
    std::swap(script, fresh);
    return std::nullopt;
}

// The files that changed; the script is read again on every reload all the
// same, for R may be pressed after a change that the stamps do not show.
void reportReloaded(bool scriptChanged, const AssetRefresh& assets, int32_t showMs)
{
    std::vector<std::string> files;
    if (scriptChanged)
        files.push_back(kScriptPath);
    for (const std::string& name : assets.changedFiles)
        files.push_back(dataPath(name));
    std::string named;
    for (const std::string& file : files)
        named += (named.empty() ? " " : ", ") + file;
    reportWarning("", "reloaded" + (files.empty() ? std::string(", no file changed") : named) +
                          "; the show stays at " + secondsText(showMs) + " s");
}

}  // namespace

ReloadOutcome reloadShow(ShowStamps& stamps, int32_t showMs, bool announced)
{
    const AssetRefresh assets = refreshAssets(stamps.assets);
    const FileStamp scriptStamp = stampOf(kScriptPath);
    const bool scriptChanged = scriptStamp != stamps.script;
    stamps.script = scriptStamp;
    // Scenes read before name the pictures and models as they were.
    if (assets.changed)
        script.forgetParsed();
    if (assets.musicChanged && assets.music.empty())
        sound.close();
    else if (assets.musicChanged)
        sound.reopen(assets.music.c_str());
    ReloadOutcome outcome;
    outcome.scriptFailure = reloadScript(assets.changedFiles);
    if (!outcome.scriptFailure) {
        if (announced)
            reportReloaded(scriptChanged, assets, showMs);
        reportScriptDiagnostics(assets.changedFiles);
    }
    outcome.showChanged = !outcome.scriptFailure || assets.changed;
    return outcome;
}
