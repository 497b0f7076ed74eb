// The example show's pictures, drawn from formulas.
#pragma once

#include "picture.h"

#include <string>
#include <vector>

struct ShowPicture {
    std::string file;
    Picture picture;
};

std::vector<ShowPicture> showPictures();
