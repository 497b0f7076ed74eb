// What dev mode says about a script that was edited and no longer loads:
// the script checks' findings about its lines, in vormix-check's words, one
// message each.
#pragma once

// Checks the script of the show in the working folder and reports each
// error and warning about one of its lines as a warning at that line, up to
// ten, then how many more there are.
void reportScriptDiagnostics();
