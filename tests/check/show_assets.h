// Files for the shows that the checker tests run it on: each a good one of
// its kind, as the player loads it.
#pragma once

#include "../assets/chunk_writer.h"

#include <string>
#include <vector>

std::string pictureBytes();
// One triangle, or the faces given.
std::string modelBytes(const std::vector<chunks::Face>& faces = {{0, 1, 2}});
// A good file for a name the player loads (by its ending); no bytes for
// any other name, which the player ignores.
std::string goodAsset(const std::string& name);
