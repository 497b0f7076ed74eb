/*
 * Puts the script first, then goes through the data folder's names in the order it gives them and
 * keeps textures and models, leaving out other kinds.
 */
#include "show_files.h"

#include "base/showpaths.h"

std::vector<ShowFile> showFiles(const DataFolder& data)
{
    std::vector<ShowFile> files{{kScriptPath, ShowPart::Script}};
    for (const std::string& name : data.names()) {
        const AssetKind kind = data.kindOf(name);
        if (kind == AssetKind::Texture)
            files.push_back({dataPath(name), ShowPart::Picture});
        else if (kind == AssetKind::Model)
            files.push_back({dataPath(name), ShowPart::Model});
    }
    return files;
}
