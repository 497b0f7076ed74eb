// The pictures and models of data/ decoded the way the player's start-up
// decodes them, with its JPEG and 3DS readers. What would stop the player,
// or leave a picture or model out, is an error.
#pragma once

#include "assets/datafolder.h"
#include "check/findingreport.h"

#include <string>
#include <vector>

// Checks each picture and model among `names`, entries of `data`; other
// entries are left alone.
void checkPicturesAndModels(const DataFolder& data, const std::vector<std::string>& names, Report& report);
