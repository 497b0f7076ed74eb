/*
 * Joins folder and name as they stand: "a.jpg" gives "data/a.jpg".
 */
#include "base/showpaths.h"

std::string dataPath(const std::string& name)
{
    return std::string(kDataFolder) + "/" + name;
}
