// What dev mode says about a script that was edited: the script checks'
// findings about its lines, in vormix-check's words, one message each.
#pragma once

#include "script/scriptstore.h"

#include <optional>

// Checks the script of the show in the working folder and reports each
// error and warning about one of its lines as a warning at that line, up to
// ten, then how many more there are; a finding that says again what stopped
// the script (`said`) is left out.
void reportScriptDiagnostics(const std::optional<ScriptFailure>& said = std::nullopt);
