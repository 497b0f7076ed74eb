/*
 * Models are read whole into memory, parsed by read3DS into a record, and kept in a linked list
 * headed by gfx.objects. Load3DS puts what readModel returns at the front, so the newest model
 * comes first. A refused or interrupted model never reaches the list.
 */
#include "assets/modeltable.h"

#include "assets/assetfile.h"
#include "assets/gfx.h"
#include "assets/modelreader.h"
#include "base/report.h"
#include "base/stopsignal.h"

#include <sys/stat.h>

int Load3DS(const char* path)
{
    std::unique_ptr<SObjects> model = readModel(path);
    if (!model)
        return 0;
    // The old list moves into the new record first; replacing the head before that would destroy
    // every model already loaded.
    model->next = std::move(gfx.objects);
    gfx.objects = std::move(model);
    return 1;
}

std::unique_ptr<SObjects> readModel(const char* path)
{
    std::vector<Message> unopened;
    File file = openAsset(path, unopened);
    if (!file) {
        reportMessage(unopened.front());
        return nullptr;
    }
    const std::optional<std::vector<unsigned char>> bytes = readModelBytes(file.get());
    file.reset();
    auto model = std::make_unique<SObjects>();
    model->name = nameInData(path);
    const std::optional<std::string> refusal = bytes ? read3DS(bytes->data(), bytes->size(), *model)
                                                     : tooManyModelBytes();
    if (refusal)
        reportWarning(path, *refusal + "; the show goes on without it");
    // A model cut short by a stop request is not worth keeping: the program is on its way out.
    if (refusal || stopRequested())
        return nullptr;
    return model;
}

int getObjectNum(const std::string& name)
{
    return positionOf(gfx.objects, name);
}

// Gives 0 when fstat fails, so a failure looks like an empty file.
long filelength(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return 0;
    return static_cast<long>(status.st_size);
}
