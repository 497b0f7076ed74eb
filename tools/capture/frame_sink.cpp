/*
 * Turns frames as OpenGL reads them into a Y4M stream or numbered PNG files, behind the FrameSink
 * interface. The Y4M sink converts each frame with toYuv444 and appends it to a stream that the
 * caller has opened; the PNG sink gives each frame a file of its own and leaves the row flip to
 * libpng. Callers write the frames in show order, then call finish. A failure that a sink detects
 * goes to failWrite, which ends the process, so no error comes back to the caller.
 */
#include "frame_sink.h"

#include "runtime/stdiofile.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Limits the value before rounding, so the cast only ever gets 0 to 255. Rounding rather than
// truncating matters: 234.9999 must become 235.
uint8_t clampByte(double v)
{
    return static_cast<uint8_t>(std::lround(v < 0 ? 0 : v > 255 ? 255 : v));
}

class Y4mSink : public FrameSink {
public:
    Y4mSink(std::FILE* out, std::string name, int fps) : out_(out), name_(std::move(name)), fps_(fps) {}

    void write(const Frame& frame) override
    {
        // The stream header goes out once, with the size of the first frame, so later frames must
        // have that same size.
        if (!headerWritten_) {
            std::fprintf(out_, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C444\n", frame.width, frame.height, fps_);
            headerWritten_ = true;
        }
        const std::vector<uint8_t> planes = toYuv444(frame);
        std::fputs("FRAME\n", out_);
        if (std::fwrite(planes.data(), 1, planes.size(), out_) != planes.size())
            failWrite(name_);
    }

    void finish() override
    {
        // Bytes that stdio has only buffered can still fail to reach the target; flushing brings
        // that failure out here.
        if (std::fflush(out_) != 0)
            failWrite(name_);
    }

private:
    std::FILE* out_;
    std::string name_;
    int fps_;
    bool headerWritten_ = false;
};

class PngSink : public FrameSink {
public:
    explicit PngSink(std::string folder) : folder_(std::move(folder)) {}

    void write(const Frame& frame) override
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06d.png", index_++);
        const std::string path = folder_ + name;
        File file(std::fopen(path.c_str(), "wb"));
        if (!file || !writePng(file.get(), frame) || std::fflush(file.get()) != 0)
            failWrite(path);
    }

    // Nothing is left to do: each write has already flushed its own file.
    void finish() override {}

private:
    static bool writePng(std::FILE* file, const Frame& frame)
    {
        // libpng's simplified API wants the structure zeroed and its version set before the call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(frame.width);
        image.height = static_cast<png_uint_32>(frame.height);
        image.format = PNG_FORMAT_RGB;
        // A negative stride writes the bottom-up rows top row first.
        const int stride = -3 * frame.width;
        return png_image_write_to_stdio(&image, file, 0, frame.rgb.data(), stride, nullptr) != 0;
    }

    std::string folder_;
    int index_ = 0;
};

}  // namespace

std::vector<uint8_t> toYuv444(const Frame& frame)
{
    const size_t pixels = static_cast<size_t>(frame.width) * frame.height;
    std::vector<uint8_t> planes(pixels * 3);
    for (int row = 0; row < frame.height; ++row) {
        // Source rows run bottom to top: in a frame 4 rows high, output row 0 reads source row 3.
        const uint8_t* src = &frame.rgb[static_cast<size_t>(frame.height - 1 - row) * frame.width * 3];
        for (int x = 0; x < frame.width; ++x, src += 3) {
            const double r = src[0], g = src[1], b = src[2];
            const size_t i = static_cast<size_t>(row) * frame.width + x;
            // BT.601 in studio range, as ffmpeg assumes for Y4M.
            planes[i] = clampByte(16 + 0.256788 * r + 0.504129 * g + 0.097906 * b);
            // For greys the three factors cancel out here and in Cr, leaving 128; white, 255 in
            // each channel, gives Y 235.
            planes[pixels + i] = clampByte(128 - 0.148223 * r - 0.290993 * g + 0.439216 * b);
            planes[2 * pixels + i] = clampByte(128 + 0.439216 * r - 0.367788 * g - 0.071427 * b);
        }
    }
    return planes;
}

std::unique_ptr<FrameSink> makeY4mSink(std::FILE* out, const std::string& name, int fps)
{
    return std::make_unique<Y4mSink>(out, name, fps);
}

std::unique_ptr<FrameSink> makePngSink(const std::string& folder)
{
    return std::make_unique<PngSink>(folder);
}

void failWrite(const std::string& target)
{
    std::fprintf(stderr, "vormix-capture: %s: %s\n", target.c_str(),
                 errno ? std::strerror(errno) : "write failed");
    // Skips destructors and exit handlers, so nothing else of the program runs after the message.
    std::_Exit(1);
}
