/*
 * Turns a MeshModel into the bytes of a 3DS file and writes them to disk. The model is checked
 * before anything is encoded, so the writing functions can cut counts and face corners to 16 bits
 * without testing them again. They append to one ChunkWriter, where nested open and close calls
 * form the chunk tree, and the material goes out before the mesh whose faces name it. A bad model
 * throws, while a failed write ends the process.
 */
#include "threeds_writer.h"

#include "assets/threedschunks.h"
#include "base/report.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr uint32_t kFormatVersion = 3;
constexpr uint16_t kFaceFlags = 0x0007;  // all three edges visible
constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();

// Little-endian chunks; each length is patched in when its chunk closes.
class ChunkWriter {
public:
    // Remembers where the id starts and writes a zero length for close() to fill in. Chunks nest,
    // so starts_ is a stack and needs one close() per open().
    void open(ThreeDsChunk id)
    {
        put16(id);
        starts_.push_back(bytes_.size() - 2);
        put32(0);
    }
    void close()
    {
        const size_t start = starts_.back();
        starts_.pop_back();
        // The length counts the six header bytes and any nested chunks: a version chunk with its
        // 32-bit value gives 2 + 4 + 4 = 10.
        const auto length = static_cast<uint32_t>(bytes_.size() - start);
        for (int i = 0; i < 4; ++i)
            bytes_[start + 2 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    void put16(uint16_t v)
    {
        bytes_.push_back(static_cast<char>(v & 0xFF));
        bytes_.push_back(static_cast<char>(v >> 8));
    }
    void put32(uint32_t v)
    {
        put16(static_cast<uint16_t>(v & 0xFFFF));
        put16(static_cast<uint16_t>(v >> 16));
    }
    void putFloat(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        put32(bits);
    }
    void putName(const std::string& name)
    {
        bytes_ += name;
        bytes_.push_back('\0');
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::vector<size_t> starts_;
};

void check(const MeshModel& model)
{
    if (model.objectName.size() > kMaxNameLength || model.textureFile.size() > kMaxNameLength)
        throw std::invalid_argument("names are limited to 19 characters");
    if (model.vertices.size() > kMaxCount || model.faces.size() > kMaxCount)
        throw std::invalid_argument("more than 65535 vertices or faces");
    if (!model.mapcoords.empty() && model.mapcoords.size() != model.vertices.size())
        throw std::invalid_argument("texture coordinates must match the vertices one to one");
    for (const polygon_type& f : model.faces) {
        // With at most 65535 vertices the highest valid corner is 65534, so writeFaces can cast it
        // to 16 bits without loss.
        for (int32_t corner : {f.a, f.b, f.c}) {
            if (corner < 0 || static_cast<size_t>(corner) >= model.vertices.size())
                throw std::invalid_argument("a face corner is not a vertex");
        }
    }
}

// Can exceed the limit: a 19-character object name gives 23 characters. Both callers cut it the
// same way, because the faces find their material by this name.
std::string materialName(const MeshModel& model)
{
    return model.objectName + "_mat";
}

void writeMaterial(ChunkWriter& w, const MeshModel& model)
{
    w.open(kChunkMaterial);
    w.open(kChunkMaterialName);
    w.putName(materialName(model).substr(0, kMaxNameLength));
    w.close();
    w.open(kChunkTextureMap);
    w.open(kChunkMapFileName);
    w.putName(model.textureFile);
    w.close();
    w.close();
    w.close();
}

void writeFaces(ChunkWriter& w, const MeshModel& model)
{
    w.open(kChunkFaceList);
    w.put16(static_cast<uint16_t>(model.faces.size()));
    for (const polygon_type& f : model.faces) {
        w.put16(static_cast<uint16_t>(f.a));
        w.put16(static_cast<uint16_t>(f.b));
        w.put16(static_cast<uint16_t>(f.c));
        w.put16(kFaceFlags);
    }
    // Same condition as in threeDsBytes, so the faces name a material only if one was written. The
    // group is nested in the face list and must come before that list closes.
    if (!model.textureFile.empty()) {
        w.open(kChunkFaceMaterial);
        w.putName(materialName(model).substr(0, kMaxNameLength));
        w.put16(static_cast<uint16_t>(model.faces.size()));
        for (size_t i = 0; i < model.faces.size(); ++i)
            w.put16(static_cast<uint16_t>(i));
        w.close();
    }
    w.close();
}

void writeMesh(ChunkWriter& w, const MeshModel& model)
{
    w.open(kChunkObjectBlock);
    w.putName(model.objectName);
    w.open(kChunkTriangleMesh);
    w.open(kChunkVertexList);
    w.put16(static_cast<uint16_t>(model.vertices.size()));
    for (const VECTOR& v : model.vertices) {
        w.putFloat(v.x);
        w.putFloat(v.y);
        w.putFloat(v.z);
    }
    w.close();
    if (!model.mapcoords.empty()) {
        w.open(kChunkMappingList);
        w.put16(static_cast<uint16_t>(model.mapcoords.size()));
        for (const mapcoord_type& m : model.mapcoords) {
            w.putFloat(m.u);
            w.putFloat(m.v);
        }
        w.close();
    }
    writeFaces(w, model);
    w.close();
    w.close();
}

}  // namespace

std::string threeDsBytes(const MeshModel& model)
{
    check(model);
    ChunkWriter w;
    w.open(kChunkMain);
    w.open(kChunkVersion);
    w.put32(kFormatVersion);
    w.close();
    w.open(kChunkEditor);
    w.open(kChunkMeshVersion);
    w.put32(kFormatVersion);
    w.close();
    if (!model.textureFile.empty())
        writeMaterial(w, model);
    writeMesh(w, model);
    w.close();
    w.close();
    return w.bytes();
}

void write3ds(const std::string& path, const MeshModel& model)
{
    // Encoded before the file is opened, so a rejected model throws while an existing file at this
    // path is still untouched.
    const std::string bytes = threeDsBytes(model);
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk only at fclose, so its result counts too. It
    // stands first in the condition so that the file is closed even after a short write.
    if (file)
        written = std::fclose(file) == 0 && written;
    if (!written) {
        reportError(path, "cannot write the file");
        std::exit(1);
    }
}
