// vormix-soundtrack: writes the example show's soundtrack as an XM module.
// Usage: vormix-soundtrack examples/data/soundtrack.xm
#include "soundtrack.h"

#include "base/report.h"

#include <fstream>

int main(int argc, char** argv)
{
    setMessagePrefix("vormix-soundtrack");
    if (argc != 2) {
        reportText(MessageLevel::Error, "usage: vormix-soundtrack <output.xm>\n");
        return 2;
    }
    const std::string bytes = xm::write(composeSoundtrack());
    std::ofstream out(argv[1], std::ios::binary);
    out << bytes;
    out.close();
    if (!out) {
        reportError(argv[1], "cannot write the file");
        return 1;
    }
    return 0;
}
