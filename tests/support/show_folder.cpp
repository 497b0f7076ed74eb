/*
 * Makes a uniquely named folder with a data subfolder for one test, fills it through small file
 * helpers and deletes it in the destructor. The helpers also work on paths outside the folder;
 * writing throws on failure, while reading does not.
 */
#include "show_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

ShowFolder::ShowFolder()
{
    std::string pattern = (fs::temp_directory_path() / "vormix-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    fs::create_directory(root_ + "/data");
}

ShowFolder::~ShowFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void ShowFolder::script(const std::string& text) const
{
    write("script.txt", text);
}

void ShowFolder::write(const std::string& name, const std::string& bytes) const
{
    writeFile(dataPath(name), bytes);
}

void ShowFolder::copyIn(const std::string& source, const std::string& name) const
{
    fs::copy_file(source, dataPath(name), fs::copy_options::overwrite_existing);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that is missing or cannot be opened gives an empty string, the same as an empty file.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string corpusPath(const std::string& relative)
{
    return std::string(VORMIX_CORPUS) + "/" + relative;
}
