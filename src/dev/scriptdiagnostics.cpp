#include "dev/scriptdiagnostics.h"

#include "base/showpaths.h"

#include "base/report.h"
#include "check/asset_checks.h"
#include "check/scriptcheck.h"

#include <string>
#include <vector>

namespace {

// Enough to find the fault; the full list is vormix-check's.
constexpr std::size_t kMostShown = 10;

bool repeats(const Finding& finding, const std::optional<ScriptFailure>& said)
{
    return said && finding.line == said->line && finding.message.rfind(said->what, 0) == 0;
}

// Findings about the script as a whole, or the one about what stopped it,
// say again what the reload already said.
std::vector<Finding> placedFindings(const Report& report, const std::optional<ScriptFailure>& said)
{
    std::vector<Finding> found;
    for (Finding& finding : report.inFileOrder())
        if ((!finding.asset.empty() || finding.line > 0) && !repeats(finding, said))
            found.push_back(std::move(finding));
    return found;
}

}  // namespace

void reportScriptDiagnostics(const std::vector<std::string>& changedFiles, const std::optional<ScriptFailure>& said)
{
    ScriptCheck check;
    const DataFolder data(kDataFolder);
    if (checkScript(kScriptPath, data, check))
        return;
    // Only what changed: the files that did not were said at start-up or at
    // an earlier reload, and decoding them all again would slow every reload.
    checkPicturesAndModels(data, changedFiles, check.report);
    const std::vector<Finding> findings = placedFindings(check.report, said);
    for (std::size_t i = 0; i < findings.size() && i < kMostShown; ++i)
        reportWarning(findingPlace(findings[i], kScriptPath),
                      std::string(severityName(findings[i].severity)) + ": " + findings[i].message);
    if (findings.size() > kMostShown)
        reportWarning(kScriptPath, std::to_string(findings.size() - kMostShown) +
                                       " more findings; vormix-check lists them all");
}
