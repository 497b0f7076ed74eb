// The memory benchmark's subject, run as a fresh process so that its peak
// resident size is its own: "load" loads the script as the player does,
// "play" also turns every batch into scenes as the frames would (retiring
// finished ones), "check" checks it as vormix-check does, against the
// script's own folder as data/; "text" only holds the file's text, "none"
// does nothing.
#include "check/scriptcheck.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int play(const char* path)
{
    if (script.init(path).failure)
        return 1;
    while (const std::optional<int32_t> due = nextBatchTime())
        if (effect.advance(*due) == ShowProgress::Ended)
            break;
    return 0;
}

int check(const char* path)
{
    const DataFolder data(std::filesystem::path(path).parent_path().string());
    ScriptCheck check;
    if (checkScript(path, data, check))
        return 1;
    std::FILE* null = std::fopen("/dev/null", "w");
    check.report.print(null, path, check.written);
    std::fclose(null);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string what = argv[1];
    if (what == "load") {
        CScript store;
        return store.init(argv[2]).failure ? 1 : 0;
    }
    if (what == "play")
        return play(argv[2]);
    if (what == "check")
        return check(argv[2]);
    if (what == "text") {
        std::ifstream in(argv[2], std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return text.empty() ? 1 : 0;
    }
    return what == "none" ? 0 : 2;
}
