/*
 * Looks up the GL's buffer functions and uses them to read frames into two buffers, one per slot.
 * create() decides whether the GL can do this; after that a slot goes through startRead(), map()
 * and unmap() in that order. The unmap() must come before the slot's next startRead(), as the GL
 * refuses to read into a mapped buffer.
 */
#include "frames/pixel_buffers.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// Matches whole names only: a hit inside a longer name, such as GL_ARB_pixel_buffer_object_x, is
// stepped over and the search goes on behind it. A null list gives false.
bool hasExtension(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool startsWord = at == list || at[-1] == ' ';
        if (startsWord && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

bool versionAtLeast(int major, int minor)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int hasMajor = 0, hasMinor = 0;
    if (!version || std::sscanf(version, "%d.%d", &hasMajor, &hasMinor) != 2)
        return false;
    // A higher major wins whatever its minor: 3.0 passes for 2.1, while 2.0 and 1.5 do not.
    return hasMajor > major || (hasMajor == major && hasMinor >= minor);
}

// The core name from 2.1 on, the extension's own name before; glX hands out
// an address for any name, so the version and extension decide, not null.
template <typename Function>
Function load(const char* core, const char* arb, bool useCore)
{
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(useCore ? core : arb));
}

}  // namespace

std::unique_ptr<PixelBuffers> PixelBuffers::create()
{
    const bool core = versionAtLeast(2, 1);
    if (!core && !hasExtension("GL_ARB_pixel_buffer_object"))
        return nullptr;
    Api api{};
    api.genBuffers = load<PFNGLGENBUFFERSPROC>("glGenBuffers", "glGenBuffersARB", core);
    api.deleteBuffers = load<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers", "glDeleteBuffersARB", core);
    api.bindBuffer = load<PFNGLBINDBUFFERPROC>("glBindBuffer", "glBindBufferARB", core);
    api.bufferData = load<PFNGLBUFFERDATAPROC>("glBufferData", "glBufferDataARB", core);
    api.mapBuffer = load<PFNGLMAPBUFFERPROC>("glMapBuffer", "glMapBufferARB", core);
    api.unmapBuffer = load<PFNGLUNMAPBUFFERPROC>("glUnmapBuffer", "glUnmapBufferARB", core);
    if (!api.genBuffers || !api.deleteBuffers || !api.bindBuffer || !api.bufferData || !api.mapBuffer ||
        !api.unmapBuffer)
        return nullptr;
    return std::make_unique<PixelBuffers>(api);
}

PixelBuffers::PixelBuffers(const Api& api) : gl_(api)
{
    // Makes names only; storage comes with the first startRead().
    gl_.genBuffers(static_cast<GLsizei>(names_.size()), names_.data());
}

PixelBuffers::~PixelBuffers()
{
    gl_.deleteBuffers(static_cast<GLsizei>(names_.size()), names_.data());
}

// Every call leaves no pack buffer bound, so other reads of the program
// still go to client memory.
void PixelBuffers::startRead(int slot, int width, int height)
{
    const GLsizeiptr size = static_cast<GLsizeiptr>(width) * height * 3;
    gl_.bindBuffer(GL_PIXEL_PACK_BUFFER, names_[slot]);
    if (sizes_[slot] != size) {
        gl_.bufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
        sizes_[slot] = size;
    }
    // Rows must be packed: at width 5 a row is 15 bytes, but the default alignment of 4 would make
    // it 16 and overrun the size above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null is an offset of 0 into it, not an address.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    gl_.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

const uint8_t* PixelBuffers::map(int slot)
{
    gl_.bindBuffer(GL_PIXEL_PACK_BUFFER, names_[slot]);
    // Mapping waits until the read into this buffer is done; the pointer outlives the unbinding
    // below.
    const void* pixels = gl_.mapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
    gl_.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return static_cast<const uint8_t*>(pixels);
}

void PixelBuffers::unmap(int slot)
{
    gl_.bindBuffer(GL_PIXEL_PACK_BUFFER, names_[slot]);
    gl_.unmapBuffer(GL_PIXEL_PACK_BUFFER);
    gl_.bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}
