// What dev mode says about a show that was edited: the checks' findings
// about the script's lines and about the pictures and models that changed,
// in vormix-check's words, one message each.
#pragma once

#include "script/scriptstore.h"

#include <optional>
#include <string>
#include <vector>

// Checks the script of the show in the working folder, and the pictures and
// models of data/ among `changedFiles`, and reports each error and warning
// about one of the script's lines or one of those files as a warning there,
// up to ten, then how many more there are; a finding that says again what
// stopped the script (`said`) is left out.
void reportScriptDiagnostics(const std::vector<std::string>& changedFiles,
                             const std::optional<ScriptFailure>& said = std::nullopt);
