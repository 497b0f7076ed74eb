#include "assets/modeltable.h"

#include "assets/assetfile.h"
#include "assets/gfx.h"
#include "assets/modelreader.h"
#include "runtime/report.h"

#include <sys/stat.h>

namespace {

// The whole file in one read: the chunk walk then jumps about in memory.
std::vector<unsigned char> readWhole(std::FILE* file)
{
    const long size = filelength(fileno(file));
    std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return bytes;
}

}  // namespace

int Load3DS(const char* path)
{
    std::unique_ptr<SObjects> model = readModel(path);
    if (!model)
        return 0;
    model->next = std::move(gfx.objects);
    gfx.objects = std::move(model);
    return 1;
}

std::unique_ptr<SObjects> readModel(const char* path)
{
    std::string why;
    File file = openRegularFile(path, why);
    if (!file) {
        reportWarning(path, "cannot open: " + why);
        return nullptr;
    }
    auto model = std::make_unique<SObjects>();
    model->name = nameInData(path);
    const std::vector<unsigned char> bytes = readWhole(file.get());
    file.reset();
    read3DS(bytes.data(), bytes.size(), *model);
    return model;
}

int getObjectNum(const std::string& name)
{
    int index = 0;
    for (const SObjects* model = gfx.objects.get(); model != nullptr; model = model->next.get(), ++index)
        if (model->name == name)
            return index;
    return -1;
}

long filelength(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return 0;
    return static_cast<long>(status.st_size);
}
