/*
 * Supplies the bytes of a small picture, model or music file, picked by the last three characters
 * of a file name.
 */
#include "show_assets.h"

#include "jpeg_writer.h"
#include "show_folder.h"

std::string pictureBytes()
{
    JpegPicture picture;
    picture.paint = solid({200, 100, 50});
    return jpegBytes(picture);
}

std::string modelBytes(const std::vector<chunks::Face>& faces)
{
    using namespace chunks;
    return file(object("tri", vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + faceList(faces)));
}

std::string goodAsset(const std::string& name)
{
    // A name shorter than three characters is taken whole, because substr would throw on a start
    // past the end.
    const std::string ending = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    if (ending == "jpg" || ending == "JPG")
        return pictureBytes();
    if (ending == "3ds")
        return modelBytes();
    if (ending == ".xm")
        return readFile(std::string(VORMIX_SOURCE_DIR) + "/examples/data/soundtrack.xm");
    return "";
}

