#include "check/show_check.h"

#include "base/showpaths.h"
#include "check/asset_checks.h"
#include "check/music_checks.h"

bool leavesSoundOn(const ScriptCheck& checked)
{
    return !(checked.section && checked.section->settings.soundOff);
}

std::optional<std::string> checkShow(const DataFolder& data, ScriptCheck& checked)
{
    if (auto failure = checkScript(kScriptPath, data, checked))
        return failure;
    checkPicturesAndModels(data, data.names(), checked.report);
    // The music is checked only when the script's options leave it on.
    if (leavesSoundOn(checked))
        checkMusic(data, checked.report);
    return std::nullopt;
}
