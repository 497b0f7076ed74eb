// Load3DS and assimp's importer (no post-processing) on the same files; each
// side also frees what it loaded.
#include "bench_corpus.h"
#include "threeds_writer.h"
#include "torus.h"

#include "assets/gfx.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

const char* const kModels[] = {"cube_diff.3ds", "test1.3ds", "fels.3ds", "fmtdetect.3ds", "jeep1.3ds"};

// The large model: a torus knot of 32000 faces, written for the run, since a
// file that size is not kept in the repository.
const std::string kKnotPath =
    (std::filesystem::temp_directory_path() / ("vormix-bench-knot-" + std::to_string(getpid()) + ".3ds")).string();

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

void registerModelPair(const std::string& name, const std::string& path)
{
    benchmark::RegisterBenchmark(("Load3DS/" + name).c_str(), loadWithVormix, path);
    benchmark::RegisterBenchmark(("assimp/" + name).c_str(), loadWithAssimp, path);
}

}  // namespace

void registerModelBenchmarks()
{
    for (const char* model : kModels)
        registerModelPair(model, corpusFile(std::string("3ds/") + model));
    write3ds(kKnotPath, makeTorusKnot(3, 7, 0.4f, 1000, 16));
    registerModelPair("knot.3ds", kKnotPath);
}

void removeGeneratedModels()
{
    std::filesystem::remove(kKnotPath);
}
