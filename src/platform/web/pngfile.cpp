// The browser build has no PNG encoder: the page encodes the frame with its
// own canvas and offers it as a download under the file's name. The file in
// the engine's file system stays empty.
#include "platform/pngfile.h"

#include <emscripten.h>

namespace {

EM_JS(int, pageSavePng, (int fd, int width, int height, const uint8_t* rgb), {
    const path = FS.getStream(fd).path;
    return Module.vormixPage.savePng(path.slice(path.lastIndexOf('/') + 1), width, height,
                                     HEAPU8.slice(rgb, rgb + width * height * 3)) ? 1 : 0;
});

}  // namespace

bool writePng(std::FILE* file, int width, int height, const uint8_t* rgb)
{
    return pageSavePng(fileno(file), width, height, rgb) != 0;
}
