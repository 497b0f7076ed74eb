// Where the benchmarks find the corpus files they load.
#pragma once

#include <string>

inline std::string corpusFile(const std::string& relative)
{
    return std::string(VORMIX_CORPUS) + "/" + relative;
}

void registerModelBenchmarks();
void registerModelListBenchmarks();
void removeGeneratedModels();
void registerTextureBenchmarks();
