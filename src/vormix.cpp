// The player: plays the show of data/ in the working directory.
#include "runtime/player.h"
#include "version.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        printVersion("vormix");
        return 0;
    }
    playShow();
}
