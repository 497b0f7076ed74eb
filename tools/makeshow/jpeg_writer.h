// Writes a picture as a baseline JPEG file with libjpeg.
#pragma once

#include "picture.h"

#include <string>

// Quality 90 keeps flat colours clean at a few kilobytes per picture.
// Exits with a message when the file cannot be created.
void writeJpeg(const std::string& path, const Picture& picture, int quality = 90);
