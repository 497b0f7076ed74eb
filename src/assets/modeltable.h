// The model table: 3DS files read into model records, found by file name.
// The list head is `gfx.objects` (gfx.h).
#pragma once

#include "assets/modelrecord.h"

#include <memory>
#include <string>

// Reads the model at path ("data/" + name) into the front of the table:
// 1, or 0 when the file cannot be opened or holds more than a model may
// (then one warning names it and nothing is added).
int Load3DS(const char* path);
// The model at path as a record of its own; null when the file cannot be
// opened or is refused, or a stop request cut it short. The table is not
// touched.
std::unique_ptr<SObjects> readModel(const char* path);
int getObjectNum(const std::string& name);
long filelength(int fd);
