// The script file's physical lines as the author wrote them, for quoting
// them under a finding and for finding which line of a joined line holds a
// word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class WrittenScript {
public:
    // False when the file cannot be read.
    bool read(const std::string& path);

    // Line `number`, counted from 1, without its line end; empty past the end.
    std::string_view line(int number) const;

    // The line of the logical line starting at `first` (which takes in the
    // lines its joining marks pull in) where `word` stands as a whole token;
    // `first` when none does, as for a word that a macro brought in.
    int lineOfWord(int first, std::string_view word) const;

private:
    std::vector<std::string> lines_;
};
