// A folder of its own in the temporary folder for a fuzz target that hands
// its inputs to a reader as files; removed when the run ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class InputFolder {
public:
    // `name` tells the runs' folders apart: "/tmp/vormix-fuzz-<name>-XXXXXX".
    explicit InputFolder(const std::string& name)
    {
        std::string made = "/tmp/vormix-fuzz-" + name + "-XXXXXX";
        if (mkdtemp(made.data()) == nullptr)
            std::abort();
        path_ = made;
    }
    ~InputFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    InputFolder(const InputFolder&) = delete;
    InputFolder& operator=(const InputFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
