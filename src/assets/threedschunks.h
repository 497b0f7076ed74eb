// The 3DS chunk ids that Vormix reads and writes: one table for the model
// reader, the example show's model writer and the tests' chunk writer.
#pragma once

#include <cstdint>

enum ThreeDsChunk : uint16_t {
    kChunkMain = 0x4D4D,
    kChunkVersion = 0x0002,
    kChunkEditor = 0x3D3D,
    kChunkMeshVersion = 0x3D3E,
    kChunkObjectBlock = 0x4000,
    kChunkTriangleMesh = 0x4100,
    kChunkVertexList = 0x4110,
    kChunkFaceList = 0x4120,
    kChunkFaceMaterial = 0x4130,
    kChunkMappingList = 0x4140,
    kChunkSmoothing = 0x4150,
    kChunkCamera = 0x4700,
    kChunkCameraRanges = 0x4720,
    kChunkMaterial = 0xAFFF,
    kChunkMaterialName = 0xA000,
    kChunkTextureMap = 0xA200,
    kChunkReflectionMap = 0xA220,
    kChunkMapFileName = 0xA300,
    kChunkKeyframer = 0xB000,
    kChunkObjectNode = 0xB002,
    kChunkNodeHeader = 0xB010,
};
