// The page offers the bytes as a download, as it offers a shot.
#include "platform/offerfile.h"

#include <emscripten.h>

namespace {

EM_JS(int, pageSaveFile, (const char* name, const char* bytes, int size), {
    return Module.vormixPage.saveFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});

}  // namespace

bool offerFile(const std::string& name, const std::string& bytes)
{
    return pageSaveFile(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}
