#include "check/show_check.h"

#include "check/asset_checks.h"

#include "base/showpaths.h"

bool leavesSoundOn(const ScriptCheck& checked)
{
    return !(checked.section && checked.section->settings.soundOff);
}

std::optional<std::string> checkShow(const DataFolder& data, ScriptCheck& checked)
{
    if (auto failure = checkScript(kScriptPath, data, checked))
        return failure;
    // The music is checked only when the script's options leave it on.
    checkAssets(data, leavesSoundOn(checked), checked.report);
    return std::nullopt;
}
