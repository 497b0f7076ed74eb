// Load3DS and assimp's importer (no post-processing) on the same files; each
// side also frees what it loaded.
#include "bench_corpus.h"

#include "assets/gfx.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

namespace {

const char* const kModels[] = {"cube_diff.3ds", "test1.3ds", "fels.3ds", "fmtdetect.3ds", "jeep1.3ds", "pyramob.3ds"};

void loadWithVormix(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Load3DS(path.c_str()));
        gfx.objects = std::move(gfx.objects->next);
    }
}

void loadWithAssimp(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const aiScene* scene = aiImportFile(path.c_str(), 0);
        if (scene == nullptr) {
            state.SkipWithError(aiGetErrorString());
            return;
        }
        benchmark::DoNotOptimize(scene->mNumMeshes);
        aiReleaseImport(scene);
    }
}

}  // namespace

void registerModelBenchmarks()
{
    for (const char* model : kModels) {
        const std::string path = corpusFile(std::string("3ds/") + model);
        benchmark::RegisterBenchmark((std::string("Load3DS/") + model).c_str(), loadWithVormix, path);
        benchmark::RegisterBenchmark((std::string("assimp/") + model).c_str(), loadWithAssimp, path);
    }
}
