// Spots a runaway line of the script early: a macro whose replacements keep
// bringing back its own name at the same place. Used by the preprocessor.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A macro that comes back at the same place with the text on one side of it
// untouched, and the line no shorter, goes on doing so for ever: nothing left
// to read can change what happens there. A real line never brings a macro
// back even once; a few returns in a row are proof enough and stop a line
// that doubles with each return while it is still short.
constexpr int kRunawayReturns = 8;
// Returns are looked for among this many latest replacements, which covers
// circles of that many macros.
constexpr std::size_t kRecentReplacements = 64;

// The latest replacements of one physical line.
class MacroRepeats {
public:
    // Forgets every replacement: a new physical line begins.
    void clear() { count_ = 0; }

    // Notes that `name` replaces its characters at `at`, in a text of
    // `length` characters; true once the name has come back at the same
    // place kRunawayReturns times in a row. `name` must outlive the line.
    bool keepsComingBack(std::string_view name, std::size_t at, std::size_t length);
    // Notes a change that is no macro or constant (decimal seconds replaced):
    // it touches the text, so a return across it is no proof.
    void noteChange(std::size_t at, std::size_t replaced, std::size_t length);

private:
    struct Replacement {
        std::string_view name;  // empty for a change that is no name
        std::size_t at;      // characters before the name
        std::size_t tail;    // characters after it
        std::size_t length;  // of the whole text
        int returns;         // in a row, at the same place
    };

    void note(const Replacement& replacement);
    int returnsBefore(const Replacement& now) const;

    std::array<Replacement, kRecentReplacements> recent_{};
    std::size_t count_ = 0;
};
