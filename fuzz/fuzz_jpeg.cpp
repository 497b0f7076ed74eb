// The JPEG reader on any bytes, through the same stdio file the player
// hands it: no read outside the file, no crash on the library's error exit,
// and a picture whose sizes and pixels agree.
#include "assets/jpegreader.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    const JpegReading reading = readJpeg(file, "data/fuzz.jpg", kMaxTextureSide);
    std::fclose(file);
    if (!reading.picture)
        return 0;
    const tImageJPG& picture = *reading.picture;
    const bool grey = picture.rowBytes == picture.width;
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxTextureSide ||
        picture.height > kMaxTextureSide || (!grey && picture.rowBytes != 3 * picture.width) ||
        picture.pixels.size() != static_cast<std::size_t>(picture.rowBytes) * picture.height ||
        picture.pictureWidth < picture.width || picture.pictureHeight < picture.height || reading.undecodable)
        std::abort();
    return 0;
}
