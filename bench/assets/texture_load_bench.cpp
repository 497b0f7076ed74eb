// loadTexture next to the bare work it cannot avoid: decoding with libjpeg
// and building the mipmaps of the decoded pixels with GLU. Both sides delete
// the texture they made.
#include "bench_corpus.h"

#include "assets/gfx.h"
#include "gpu/textureloader.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

#include <vector>

namespace {

// Times two ways of turning the same JPEG files into mipmapped textures, registered as a pair for
// each picture. One arm goes through loadTexture and the gfx.textures list, the other through
// decodeBare and GLU. Both need a current GL context when they run, and both delete their texture
// inside the timed loop, so the deletion counts on each side.
const char* const kPictures[] = {"jpeg/testorig.jpg", "jpeg/hopper_gray.jpg", "jpeg/progressive3.jpg",
                                 "3ds/jeep1.jpg",     "3ds/CWALL02.jpg",      "3ds/IMAGE2.jpg"};

void loadWithVormix(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        loadTexture(path.c_str());
        // The new texture is taken from the head of the list, and its id is copied before the node
        // is dropped.
        const GLuint id = gfx.textures->textureId;
        glDeleteTextures(1, &id);
        // Unlinking the head keeps the list from growing with the iterations.
        gfx.textures = std::move(gfx.textures->next);
    }
}

struct Decoded {
    int width = 0;
    int height = 0;
    GLenum format = GL_RGB;
    std::vector<unsigned char> pixels;
};

Decoded decodeBare(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before the decompressor is created, which may already
    // report errors. The standard one exits the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    Decoded picture;
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.format = info.output_components == 1 ? GL_LUMINANCE : GL_RGB;
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_components) * info.output_width;
    picture.pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        // Rows are packed without padding; reading a line advances output_scanline, which both
        // picks the next row and ends the loop.
        JSAMPROW row = picture.pixels.data() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return picture;
}

void loadBare(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const Decoded picture = decodeBare(path);
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Matches the packed rows: at the default of 4, an RGB row 5 pixels wide would be read as
        // 16 bytes instead of 15, skewing the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, picture.width, picture.height, picture.format, GL_UNSIGNED_BYTE,
                          picture.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &id);
    }
}

}  // namespace

void registerTextureBenchmarks()
{
    for (const char* picture : kPictures) {
        const std::string path = corpusFile(picture);
        benchmark::RegisterBenchmark((std::string("loadTexture/") + picture).c_str(), loadWithVormix, path);
        benchmark::RegisterBenchmark((std::string("bare/") + picture).c_str(), loadBare, path);
    }
}
