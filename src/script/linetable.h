// Lines of script text kept end to end in one buffer, each found by where it
// starts: the store's `lines` and `sceneLines`. A string of its own per line
// would cost a long script three times its text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class LineTable {
public:
    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // Valid until the table changes.
    std::string_view operator[](std::size_t index) const;
    std::string_view back() const { return (*this)[size() - 1]; }

    void push_back(std::string_view line);
    // Room for this many bytes of text, so that a table filled from a file of
    // known size never copies its text to grow.
    void reserveText(std::size_t bytes) { text_.reserve(bytes); }
    void clear();

    // Moves lines [first, last) to the end of `to`, and keeps only the lines
    // before `first`. An empty `to` takes over this table's buffer rather
    // than a copy of the lines.
    void moveLinesTo(LineTable& to, std::size_t first, std::size_t last);

private:
    std::size_t endOf(std::size_t index) const;

    std::string text_;
    std::vector<std::size_t> starts_;
};
