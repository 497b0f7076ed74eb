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
    std::size_t size() const { return starts_.size() - first_; }
    bool empty() const { return size() == 0; }
    // Valid until the table changes.
    std::string_view operator[](std::size_t index) const;
    std::string_view back() const { return (*this)[size() - 1]; }

    void push_back(std::string_view line);
    // Room for this many bytes of text, so that a table filled from a file of
    // known size never copies its text to grow.
    void reserveText(std::size_t bytes) { text_.reserve(bytes); }
    void reserveLines(std::size_t count) { starts_.reserve(first_ + count); }
    // The bytes of text that the lines hold.
    std::size_t textSize() const { return text_.size() - (empty() ? text_.size() : startOf(0)); }
    void clear();

    // Moves lines [first, last) to the end of `to`, and keeps only the lines
    // before `first`. An empty `to` takes over this table's buffer rather
    // than a copy of the lines, and keeps in it, unused, the text before
    // them: moving a long script's text to the front would touch all of it.
    void moveLinesTo(LineTable& to, std::size_t first, std::size_t last);

private:
    std::size_t startOf(std::size_t index) const { return starts_[first_ + index]; }
    std::size_t endOf(std::size_t index) const;

    std::string text_;
    // Where each line starts in text_; the first first_ of them are no lines
    // of the table any more.
    std::vector<std::size_t> starts_;
    std::size_t first_ = 0;
};
