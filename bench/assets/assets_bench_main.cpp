// The texture loads need a GL context: one window for the whole run, opened
// as the player's start-up opens it.
#include "bench_corpus.h"

#include "app/startup.h"
#include "platform/settings.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    einit.setDefaults();
    einit.windowed = true;
    startup::window();
    startup::opengl();
    registerModelBenchmarks();
    registerModelListBenchmarks();
    registerTextureBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    removeGeneratedModels();
    benchmark::Shutdown();
}
