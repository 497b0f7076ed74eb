/*
 * Builds 3DS bytes from the inside out: the number helpers fix the byte order, chunk() puts a
 * header before a finished body, and the list, object, material and file helpers nest the results.
 * A length is computed from the body it covers, so inner chunks have to be complete before the
 * outer one is made. No state is kept between calls.
 */
#include "chunk_writer.h"

#include "assets/threedschunks.h"

#include <cstring>

namespace chunks {

std::string u16(uint16_t value)
{
    // Low byte first whatever the host's own order: 0x4110 becomes 0x10, 0x41.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string u32(uint32_t value)
{
    return u16(static_cast<uint16_t>(value & 0xFFFF)) + u16(static_cast<uint16_t>(value >> 16));
}

std::string f32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

std::string text(const std::string& name)
{
    return name + std::string(1, '\0');
}

std::string chunkDeclaring(uint16_t id, uint32_t length, const std::string& body)
{
    return u16(id) + u32(length) + body;
}

std::string chunk(uint16_t id, const std::string& body)
{
    // The 6 is the header itself, two bytes of id and four of length, so an empty body declares 6.
    return chunkDeclaring(id, static_cast<uint32_t>(body.size() + 6), body);
}

std::string vertexList(const std::vector<Point>& points)
{
    std::string body = u16(static_cast<uint16_t>(points.size()));
    for (const Point& p : points)
        body += f32(p[0]) + f32(p[1]) + f32(p[2]);
    return chunk(kChunkVertexList, body);
}

std::string faceList(const std::vector<Face>& faces, const std::string& subchunks)
{
    std::string body = u16(static_cast<uint16_t>(faces.size()));
    // Eight bytes per face: three indices and a fourth 16-bit word.
    for (const Face& f : faces)
        body += u16(f[0]) + u16(f[1]) + u16(f[2]) + u16(7);
    // Sub-chunks follow the faces but count towards the face list's own length.
    return chunk(kChunkFaceList, body + subchunks);
}

std::string mappingList(const std::vector<Uv>& uvs)
{
    std::string body = u16(static_cast<uint16_t>(uvs.size()));
    for (const Uv& uv : uvs)
        body += f32(uv.first) + f32(uv.second);
    return chunk(kChunkMappingList, body);
}

std::string object(const std::string& name, const std::string& mesh)
{
    return chunk(kChunkObjectBlock, text(name) + chunk(kChunkTriangleMesh, mesh));
}

std::string material(const std::string& mapFile, const std::string& name)
{
    const std::string materialName = chunk(kChunkMaterialName, text(name));
    return chunk(kChunkMaterial, materialName + chunk(kChunkTextureMap, chunk(kChunkMapFileName, text(mapFile))));
}

std::string faceMaterial(const std::string& name)
{
    return chunk(kChunkFaceMaterial, text(name) + u16(0));
}

std::string file(const std::string& body, const std::string& after)
{
    return chunk(kChunkMain, chunk(kChunkVersion, u32(3)) + chunk(kChunkEditor, body) + after);
}

}  // namespace chunks
