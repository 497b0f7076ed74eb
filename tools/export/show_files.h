// The files of data/ that the web engine loads: the script, and every
// picture and model the player would load, chosen by the player's own rules.
// The music is not among them: the export renders the soundtrack instead.
#pragma once

#include "assets/datafolder.h"

#include <string>
#include <vector>

enum class ShowPart { Script, Picture, Model };

struct ShowFile {
    std::string path;  // "data/<name>", as in the export and the show's folder
    ShowPart part;
};

// The script first, then the pictures and models in the order the player loads them.
std::vector<ShowFile> showFiles(const DataFolder& data);
