// The player: plays the show of data/ in the working directory.
#include "runtime/player.h"

int main()
{
    playShow();
}
