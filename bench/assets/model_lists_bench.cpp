// The 3DS reader on the same vertices written as many one-vertex lists and
// as lists of 1000: the time per vertex must not grow with the number of
// lists. Read from memory, so the file system stays out of the figures.
#include "assets/modelreader.h"
#include "assets/threedschunks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void putU16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void putU32(std::string& out, uint32_t value)
{
    putU16(out, static_cast<uint16_t>(value & 0xFFFF));
    putU16(out, static_cast<uint16_t>(value >> 16));
}

std::string chunk(uint16_t id, const std::string& body)
{
    std::string out;
    putU16(out, id);
    putU32(out, static_cast<uint32_t>(body.size() + 6));
    return out + body;
}

// One mesh holding `vertices` vertices in lists of `perList`.
std::string meshInLists(std::size_t vertices, std::size_t perList)
{
    std::string lists;
    for (std::size_t done = 0; done < vertices; done += perList) {
        std::string list;
        putU16(list, static_cast<uint16_t>(perList));
        list.append(perList * 12, '\0');
        lists += chunk(kChunkVertexList, list);
    }
    return chunk(kChunkMain, chunk(kChunkEditor, chunk(kChunkTriangleMesh, lists)));
}

void readLists(benchmark::State& state, std::size_t perList)
{
    const std::size_t vertices = static_cast<std::size_t>(state.range(0));
    const std::string bytes = meshInLists(vertices, perList);
    for (auto _ : state) {
        SObjects model;
        benchmark::DoNotOptimize(read3DS(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), model));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * vertices));
}

}  // namespace

void registerModelListBenchmarks()
{
    for (const int64_t vertices : {10000, 100000, 1000000}) {
        benchmark::RegisterBenchmark("read3DS/lists of 1000", readLists, std::size_t{1000})->Arg(vertices);
        benchmark::RegisterBenchmark("read3DS/one-vertex lists", readLists, std::size_t{1})->Arg(vertices);
    }
}
