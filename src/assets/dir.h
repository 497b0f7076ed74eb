// The data folder scan, CInit::dir (declared with the settings in init.h):
// every picture, model and music file in data/, in name order.
#pragma once

#include "runtime/init.h"
