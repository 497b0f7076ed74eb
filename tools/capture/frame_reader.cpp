#include "frame_reader.h"

#include "runtime/init.h"

#include <GL/gl.h>
#include <SDL.h>

// The player draws into SDL's own framebuffer, so the buffer that reads see
// after the swap is the frame just shown.
const Frame& FrameReader::read()
{
    frame_.width = einit.screen ? einit.screen->w : einit.modeWidth;
    frame_.height = einit.screen ? einit.screen->h : einit.modeHeight;
    // Same size every frame: neither reallocated nor cleared again.
    frame_.rgb.resize(static_cast<size_t>(frame_.width) * frame_.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame_.width, frame_.height, GL_RGB, GL_UNSIGNED_BYTE, frame_.rgb.data());
    return frame_;
}
