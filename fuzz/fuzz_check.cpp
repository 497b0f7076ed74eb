// The checker's reading of a script on any bytes, as vormix-check reads it:
// every check and the printed report, against a data folder that holds a
// picture, a model and a piece of music. No read outside the file, and each
// finding about the script at one of its lines.
#include "check/scriptcheck.h"
#include "input_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A show's folder whose data/ holds a picture, a model and a piece of music.
class ShowFolder {
public:
    ShowFolder() : data_(folder_.path() + "/data")
    {
        std::filesystem::create_directory(data_);
        for (const char* name : {"a.jpg", "m.3ds", "song.xm"})
            std::fclose(std::fopen((data_ + "/" + name).c_str(), "wb"));
    }
    const std::string& data() const { return data_; }

private:
    InputFolder folder_{"check"};
    std::string data_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size)
{
    static const ShowFolder show;
    const std::string path = show.data() + "/script.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    const DataFolder data(show.data());
    ScriptCheck check;
    if (checkScript(path.c_str(), data, check))
        return 0;
    std::FILE* null = std::fopen("/dev/null", "w");
    check.report.print(null, path, check.written);
    std::fclose(null);
    // What the whole script lacks may be placed on the line after its last.
    const int lines = check.written.lineCount() + 1;
    for (const Finding& finding : check.report.inFileOrder())
        if (finding.asset.empty() && (finding.line < 0 || finding.line > lines))
            std::abort();
    return 0;
}
