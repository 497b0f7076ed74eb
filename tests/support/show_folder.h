// A temporary show folder (it holds data/), removed when the test ends.
#pragma once

#include <string>

class ShowFolder {
public:
    ShowFolder();
    ~ShowFolder();
    ShowFolder(const ShowFolder&) = delete;
    ShowFolder& operator=(const ShowFolder&) = delete;

    const std::string& path() const { return root_; }
    std::string dataPath(const std::string& name) const { return root_ + "/data/" + name; }

    // Writes data/script.txt.
    void script(const std::string& text) const;
    // Writes data/<name> with the given bytes.
    void write(const std::string& name, const std::string& bytes) const;
    // Copies a file into data/<name>.
    void copyIn(const std::string& source, const std::string& name) const;

private:
    std::string root_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// The corpus of real files that the loaders are tested against.
std::string corpusPath(const std::string& relative);
