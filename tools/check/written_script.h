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

    // Whether line `number` ends in a carriage return, as a line saved with
    // DOS line ends does.
    bool endsInCarriageReturn(int number) const;
    int lineCount() const { return static_cast<int>(lines_.size()); }

    // The line of the logical line starting at `first` (which takes in the
    // lines its joining marks pull in) where `word` stands as a whole token;
    // `first` when none does, as for a word that a macro brought in.
    int lineOfWord(int first, std::string_view word) const;

private:
    std::vector<std::string> lines_;
};
