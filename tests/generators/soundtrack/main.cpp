// vormix-soundtrack: writes the example show's soundtrack as an XM module.
// Usage: vormix-soundtrack examples/data/soundtrack.xm
#include "soundtrack.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vormix-soundtrack <output.xm>\n");
        return 2;
    }
    const std::string bytes = xm::write(composeSoundtrack());
    std::ofstream out(argv[1], std::ios::binary);
    out << bytes;
    out.close();
    if (!out) {
        std::fprintf(stderr, "vormix-soundtrack: %s: cannot write the file\n", argv[1]);
        return 1;
    }
    return 0;
}
