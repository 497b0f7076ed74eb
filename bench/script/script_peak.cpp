// The memory benchmark's subject, run as a fresh process so that its peak
// resident size is its own: "load" loads the script as the player does,
// "text" only holds the file's text, "none" does nothing.
#include "script/scriptstore.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    if (std::strcmp(argv[1], "load") == 0) {
        CScript store;
        return store.init(argv[2]).failure ? 1 : 0;
    }
    if (std::strcmp(argv[1], "text") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return text.empty() ? 1 : 0;
    }
    return std::strcmp(argv[1], "none") == 0 ? 0 : 2;
}
