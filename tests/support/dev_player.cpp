// The player in dev mode for the tests that drive it: plays the show of the
// working directory, from the show time given in milliseconds (default 0).
#include "runtime/player.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    StartOptions options;
    options.dev = true;
    if (argc > 1)
        options.startMs = std::atoi(argv[1]);
    playShow(options);
}
