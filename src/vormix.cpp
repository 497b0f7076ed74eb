// The player: plays the show of data/ in the working directory.
#include "runtime/main.h"

int main()
{
    playShow();
}
