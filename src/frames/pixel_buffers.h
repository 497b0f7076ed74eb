// A pair of OpenGL pixel buffer objects for reading frames back without
// waiting: a frame is read into one while the next is drawn, then mapped.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <memory>

class PixelBuffers {
public:
    // Both buffers, or nothing when the GL has no pixel buffer objects
    // (before 2.1 and without GL_ARB_pixel_buffer_object). Needs a current context.
    static std::unique_ptr<PixelBuffers> create();

    // The GL's buffer functions, which create() looks up.
    struct Api {
        PFNGLGENBUFFERSPROC genBuffers;
        PFNGLDELETEBUFFERSPROC deleteBuffers;
        PFNGLBINDBUFFERPROC bindBuffer;
        PFNGLBUFFERDATAPROC bufferData;
        PFNGLMAPBUFFERPROC mapBuffer;
        PFNGLUNMAPBUFFERPROC unmapBuffer;
    };
    explicit PixelBuffers(const Api& api);
    ~PixelBuffers();
    PixelBuffers(const PixelBuffers&) = delete;
    PixelBuffers& operator=(const PixelBuffers&) = delete;

    // Starts reading the RGB frame just shown into buffer `slot`.
    void startRead(int slot, int width, int height);
    // Buffer `slot`'s pixels, once read; valid until unmap(slot).
    // Null when the GL cannot map it.
    const uint8_t* map(int slot);
    void unmap(int slot);

private:
    Api gl_;
    std::array<GLuint, 2> names_{};
    std::array<GLsizeiptr, 2> sizes_{};  // bytes each buffer holds now
};
