// vormix-check --models: each model of data/ with its objects, its size and
// where to put it so that the camera sees it whole.
#pragma once

#include "assets/datafolder.h"

#include <cstdio>

void printModels(std::FILE* out, const DataFolder& data);
