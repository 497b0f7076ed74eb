// The script on any bytes: preprocessing, the option section and every scene
// line through the parser, as the player reads them, without a window.
#include "base/stdiofile.h"
#include "script/options.h"
#include "script/preprocess.h"
#include "script/scriptstore.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The parser stays on an "end" line once it has said that the show ended.
void parseEverySceneLine(CScript& store)
{
    while (static_cast<std::size_t>(store.nextLine) < store.sceneLines.size())
        if (store.parse().endsShow)
            return;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    void* bytes = const_cast<uint8_t*>(data);
    const File file{fmemopen(bytes, size, "r")};
    if (!file)
        std::abort();
    CScript store;
    store.sourcePath = "data/script.txt";
    store.defineInit();
    preprocess(store, file.get());
    if (readOptionSection(store))
        parseEverySceneLine(store);
    return 0;
}
