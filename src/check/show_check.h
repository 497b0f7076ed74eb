// The whole of vormix-check's reading of the show in the working directory:
// its script, then every file of data/ that the player loads. vormix-export
// refuses a show that this finds an error in. Desktop only (desktop/): it
// decodes the music.
#pragma once

#include "assets/datafolder.h"
#include "check/scriptcheck.h"

#include <optional>
#include <string>

// Whether the script's options leave the music on, so that the player loads it.
bool leavesSoundOn(const ScriptCheck& checked);

// Checks data/script.txt against `data`, then the files of `data`. What keeps
// the script from being read, nothing when it was.
std::optional<std::string> checkShow(const DataFolder& data, ScriptCheck& checked);
