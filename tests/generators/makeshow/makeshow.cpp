// makeshow: writes the example show's pictures and model into a folder.
//   makeshow examples/data
#include "jpeg_writer.h"
#include "pictures.h"
#include "threeds_writer.h"
#include "torus.h"

#include "base/report.h"

#include <string>

int main(int argc, char** argv)
{
    setMessagePrefix("makeshow");
    if (argc != 2) {
        reportText(MessageLevel::Error, "usage: makeshow <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    for (const ShowPicture& p : showPictures())
        writeJpeg(folder + p.file, p.picture);
    write3ds(folder + "torus.3ds", makeTorus(2.0f, 0.7f, 32, 16, 4.0f, "checker.jpg"));
    return 0;
}
