// The 3DS chunk reader: one header after another, without nesting, acting on
// the few chunks the show needs. Every count is checked against the bytes
// left in its chunk and in the file, and the model against its bounds.
#include "assets/modelreader.h"

#include "assets/threedschunks.h"
#include "base/regularfile.h"
#include "base/stopsignal.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

VECTOR tmpXYZ;
polygon_type tmppolygon;
mapcoord_type tmpmapcoord;

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kCountSize = 2;
constexpr std::size_t kVertexSize = 12;   // x, y, z
constexpr std::size_t kFaceSize = 8;      // a, b, c, flags
constexpr std::size_t kMapcoordSize = 8;  // u, v
constexpr std::size_t kCameraSize = 32;   // position, target, bank, lens
constexpr std::size_t kRangesSize = 8;    // near, far
constexpr std::size_t kMaxNameLength = kModelNameSize - 1;

uint16_t readU16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t readU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

float readFloat(const unsigned char* p)
{
    const uint32_t bits = readU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One chunk's data: from just after its header to its end, as declared and as
// far as the file goes.
struct Chunk {
    uint16_t id;
    std::size_t data;      // first byte after the header
    std::size_t end;       // end as declared
    std::size_t limit;     // end, or the end of the file when that comes first
    bool cut() const { return limit < end; }
    std::size_t left(std::size_t pos) const { return limit - pos; }
};

class ChunkReader {
public:
    ChunkReader(const unsigned char* bytes, std::size_t size, SObjects& model, const ModelBounds& bounds)
        : bytes_(bytes), size_(size), model_(model), bounds_(bounds)
    {
    }

    std::optional<std::string> run()
    {
        if (size_ < kHeaderSize || readU16(bytes_) != kChunkMain)
            return std::nullopt;
        std::size_t pos = 0;
        while (pos < size_ && !refusal_ && !stopRequested())
            pos = step(pos);
        return refusal_;
    }

private:
    // Past any file, so it ends the loop.
    static constexpr std::size_t kStop = SIZE_MAX;

    std::size_t step(std::size_t pos)
    {
        if (size_ - pos < kHeaderSize)
            return kStop;
        const uint32_t length = readU32(bytes_ + pos + 2);
        if (length < kHeaderSize)
            return kStop;
        const std::size_t end = pos + length;
        const Chunk chunk{readU16(bytes_ + pos), pos + kHeaderSize, end, std::min(end, size_)};
        return handle(chunk);
    }

    // Where reading goes on after the chunk, or kStop.
    std::size_t handle(const Chunk& chunk)
    {
        switch (chunk.id) {
        case kChunkMain:
        case kChunkEditor:
        case kChunkTextureMap:
        case kChunkKeyframer:
        case kChunkObjectNode:
            return chunk.data;
        case kChunkTriangleMesh:
            startMesh();
            return chunk.data;
        case kChunkMaterial:
            if (within(model_.materials.size() + 1, bounds_.materials, "materials"))
                model_.materials.emplace_back();
            return chunk.data;
        case kChunkObjectBlock:
            return readName(chunk, objectName_);
        case kChunkVertexList:
            return dataOnly(chunk, readVertices(chunk));
        case kChunkFaceList:
            return readFaces(chunk);
        case kChunkMappingList:
            return dataOnly(chunk, readMapcoords(chunk));
        case kChunkCamera:
            return skipData(chunk, kCameraSize);
        case kChunkCameraRanges:
            return dataOnly(chunk, skipData(chunk, kRangesSize));
        case kChunkMapFileName:
            return dataOnly(chunk, readMapFileName(chunk));
        case kChunkMaterialName:
            noteMaterialName(chunk);
            return skip(chunk);
        case kChunkFaceMaterial:
            noteFaceMaterial(chunk);
            return skip(chunk);
        default:
            return skip(chunk);
        }
    }

    static std::size_t skip(const Chunk& chunk)
    {
        return chunk.cut() ? kStop : chunk.end;
    }

    // Whether a count stays within its bound; past it the model is refused
    // and the reading ends.
    bool within(std::size_t count, std::size_t bound, const char* what)
    {
        if (count > bound && !refusal_)
            refusal_ = "holds more than " + std::to_string(bound) + " " + what + " (the most a model may hold)";
        return !refusal_;
    }

    // Each triangle mesh is an object of its own, named by the object block
    // around it; lists met before any mesh belong to one without a name.
    void startMesh()
    {
        if (!within(model_.meshes.size() + 1, bounds_.objects, "objects"))
            return;
        MeshObject mesh;
        mesh.name = objectName_;
        mesh.firstVertex = model_.vertices.size();
        mesh.firstMapcoord = model_.mapcoords.size();
        mesh.firstPolygon = model_.polygons.size();
        model_.meshes.push_back(std::move(mesh));
    }

    // Null only when the model has been refused.
    MeshObject* currentMesh()
    {
        if (model_.meshes.empty())
            startMesh();
        return model_.meshes.empty() ? nullptr : &model_.meshes.back();
    }

    std::size_t readMapFileName(const Chunk& chunk)
    {
        const std::size_t next = readName(chunk, model_.textureName);
        if (!model_.materials.empty())
            model_.materials.back().mapFile = model_.textureName;
        return next;
    }

    // Material names are read for the checker only: the walk skips these
    // chunks whole as before.
    void noteMaterialName(const Chunk& chunk)
    {
        std::string name;
        readName(chunk, name);
        if (!model_.materials.empty())
            model_.materials.back().name = name;
    }

    // Each name is kept once for the whole model, and each object keeps the
    // positions of the names its faces give, each once: a file that names
    // the same materials in every object costs two bytes a naming.
    void noteFaceMaterial(const Chunk& chunk)
    {
        std::string name;
        readName(chunk, name);
        MeshObject* mesh = currentMesh();
        if (!mesh)
            return;
        auto found = faceMaterialPositions_.find(name);
        if (found == faceMaterialPositions_.end()) {
            if (!within(model_.faceMaterials.size() + 1, bounds_.materials, "materials"))
                return;
            const auto position = static_cast<uint16_t>(model_.faceMaterials.size());
            found = faceMaterialPositions_.emplace(name, position).first;
            model_.faceMaterials.push_back(std::move(name));
            lastNamedBy_.push_back(0);
        }
        // Meshes count from 1 here, so that 0 is none.
        const std::size_t meshNumber = model_.meshes.size();
        if (lastNamedBy_[found->second] == meshNumber)
            return;
        lastNamedBy_[found->second] = meshNumber;
        mesh->materials.push_back(found->second);
    }

    // A chunk with nothing after its data ends the reading when the file
    // ends inside it: the rest of the file is its own.
    static std::size_t dataOnly(const Chunk& chunk, std::size_t next)
    {
        return chunk.cut() ? kStop : next;
    }

    // After data that did not fit: the next chunk, unless the file ended.
    static std::size_t afterShortData(const Chunk& chunk)
    {
        return chunk.cut() ? kStop : chunk.end;
    }

    std::size_t skipData(const Chunk& chunk, std::size_t size)
    {
        return chunk.left(chunk.data) < size ? afterShortData(chunk) : chunk.data + size;
    }

    // A zero-terminated name, consumed to its terminator within the chunk and
    // kept cut to what the record holds.
    std::size_t readName(const Chunk& chunk, char (&kept)[kModelNameSize])
    {
        const unsigned char* first = bytes_ + chunk.data;
        const unsigned char* last = bytes_ + chunk.limit;
        const unsigned char* terminator = std::find(first, last, 0);
        const std::size_t length = std::min<std::size_t>(terminator - first, kMaxNameLength);
        std::memset(kept, 0, kModelNameSize);
        std::memcpy(kept, first, length);
        return terminator == last ? afterShortData(chunk) : chunk.data + (terminator - first) + 1;
    }

    std::size_t readName(const Chunk& chunk, std::string& kept)
    {
        char name[kModelNameSize];
        const std::size_t next = readName(chunk, name);
        kept = name;
        return next;
    }

    // The whole elements of a list that its count announces and its chunk
    // holds, and where reading goes on after them.
    struct List {
        const unsigned char* first;
        std::size_t count;
        std::size_t next;
    };

    List listIn(const Chunk& chunk, std::size_t elementSize) const
    {
        if (chunk.left(chunk.data) < kCountSize)
            return {nullptr, 0, afterShortData(chunk)};
        const std::size_t announced = readU16(bytes_ + chunk.data);
        const std::size_t start = chunk.data + kCountSize;
        const std::size_t count = std::min(announced, chunk.left(start) / elementSize);
        const std::size_t next = count < announced ? afterShortData(chunk) : start + count * elementSize;
        return {bytes_ + start, count, next};
    }

    // Each element of the list decoded into `scratch` and then appended to
    // `into`, whose growth stays geometric so that many lists cost no more
    // than one long one. Nothing is appended past the bound.
    template <typename Element, typename Decode>
    List appendList(const Chunk& chunk, std::size_t elementSize, std::vector<Element>& into, Element& scratch,
                    std::size_t bound, const char* what, Decode decode)
    {
        List list = listIn(chunk, elementSize);
        if (!within(into.size() + list.count, bound, what))
            return {nullptr, 0, kStop};
        for (std::size_t i = 0; i < list.count; ++i) {
            scratch = decode(list.first + i * elementSize);
            into.push_back(scratch);
        }
        return list;
    }

    // The mesh a list belongs to is found before the list is appended: a
    // mesh started for it begins where the list does.
    std::size_t readVertices(const Chunk& chunk)
    {
        MeshObject* mesh = currentMesh();
        if (!mesh)
            return kStop;
        const List list = appendList(chunk, kVertexSize, model_.vertices, tmpXYZ, bounds_.vertices, "vertices",
                                     [](const unsigned char* p) {
                                         return VECTOR{readFloat(p), readFloat(p + 4), readFloat(p + 8)};
                                     });
        mesh->vertexCount += list.count;
        return list.next;
    }

    // The flag word of each face is not needed.
    std::size_t readFaces(const Chunk& chunk)
    {
        MeshObject* mesh = currentMesh();
        if (!mesh)
            return kStop;
        const List list = appendList(chunk, kFaceSize, model_.polygons, tmppolygon, bounds_.faces, "faces",
                                     [](const unsigned char* p) {
                                         return polygon_type{readU16(p), readU16(p + 2), readU16(p + 4)};
                                     });
        model_.polygonCount = static_cast<int>(list.count);
        mesh->polygonsHeld += list.count;
        mesh->polygonCount = static_cast<int>(list.count);
        return list.next;
    }

    // A mapping list counts as read even when it holds no pairs.
    std::size_t readMapcoords(const Chunk& chunk)
    {
        MeshObject* mesh = currentMesh();
        if (!mesh)
            return kStop;
        model_.hasMapcoords = true;
        mesh->hasMapcoords = true;
        const List list = appendList(chunk, kMapcoordSize, model_.mapcoords, tmpmapcoord, bounds_.vertices,
                                     "mapping coordinates", [](const unsigned char* p) {
                                         return mapcoord_type{readFloat(p), readFloat(p + 4)};
                                     });
        mesh->mapcoordCount += list.count;
        return list.next;
    }

    const unsigned char* bytes_;
    std::size_t size_;
    SObjects& model_;
    const ModelBounds bounds_;
    std::string objectName_;                          // of the object block read last
    std::unordered_map<std::string, uint16_t> faceMaterialPositions_;  // in model_.faceMaterials
    std::vector<std::size_t> lastNamedBy_;  // for each of those, the mesh that named it last
    std::optional<std::string> refusal_;
};

}  // namespace

std::optional<std::string> read3DS(const unsigned char* data, std::size_t size, SObjects& model,
                                   const ModelBounds& bounds)
{
    return ChunkReader(data, size, model, bounds).run();
}

std::optional<std::vector<unsigned char>> readModelBytes(std::FILE* file)
{
    return readAtMost(file, kMaxModelBytes, stopRequested);
}

std::string tooManyModelBytes()
{
    return "holds more than " + std::to_string(kMaxModelBytes >> 20) + " MB (the most a model may hold)";
}

std::optional<uint32_t> mainChunkLength(const unsigned char* data, std::size_t size)
{
    if (size < kHeaderSize || readU16(data) != kChunkMain)
        return std::nullopt;
    return readU32(data + 2);
}
