// The script on any bytes: preprocessing, the option section and every scene
// line through the parser, as the player reads them, without a window.
#include "script/scriptstore.h"
#include "script/preprocess.h"
#include "script/options.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void parseEverySceneLine(CScript& store)
{
    while (static_cast<std::size_t>(store.nextLine) < store.sceneLines.size())
        store.parse();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    void* bytes = const_cast<uint8_t*>(data);
    const std::unique_ptr<std::FILE, FileCloser> file{fmemopen(bytes, size, "r")};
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
