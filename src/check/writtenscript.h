// The script file's physical lines as the author wrote them, for quoting
// them under a finding and for finding which line of a joined line holds a
// word.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A "Define" as written: the file line, the macro's name and its text.
struct WrittenMacro {
    int line;
    std::string name;
    std::string text;
};

class WrittenScript {
public:
    // False when the file cannot be read.
    bool read(const std::string& path);

    // Line `number`, counted from 1, without its line end; empty past the end.
    std::string_view line(int number) const;

    // Whether line `number` ends in a carriage return, as a line saved with
    // DOS line ends does.
    bool endsInCarriageReturn(int number) const;
    int lineCount() const { return static_cast<int>(lineEnds_.size()); }

    // The line of the logical line starting at `first` (which takes in the
    // lines its joining marks pull in) where the author wrote `word` as a
    // whole token; nothing when none does, as for a word that a macro
    // brought in.
    std::optional<int> lineWriting(int first, std::string_view word) const;
    // That line, or `first` when there is none.
    int lineOfWord(int first, std::string_view word) const { return lineWriting(first, word).value_or(first); }
    bool writes(int first, std::string_view word) const { return lineWriting(first, word).has_value(); }

    // The first definition of `name`, when there is none at or before `line`.
    const WrittenMacro* definedOnlyAfter(std::string_view name, int line) const;
    // The macro defined before the logical line starting at `line` whose
    // text holds `word`: one that the line names, or else the latest.
    const WrittenMacro* macroHolding(std::string_view word, int line) const;

private:
    // Takes `bytes` from what the searches for words may still read; false
    // once that is spent.
    bool spend(std::size_t bytes) const;

    void readAllDefinitions();
    // Line `index`, from 0, with its carriage return if it has one.
    std::string_view rawLine(std::size_t index) const;

    // The file as read, and where each of its lines ends in it: one read of
    // the whole, and no copy of each line.
    std::string text_;
    std::vector<std::size_t> lineEnds_;
    std::vector<WrittenMacro> macros_;
    std::unordered_map<std::string, std::size_t> firstDefinitions_;  // by name, in macros_
    // Each finding about a word searches its line and the macros for it, so
    // a script of many faulty words in long lines or long macros would take
    // ages; past a budget that grows with the file, words are taken as
    // written at the line's start.
    mutable std::size_t searchesLeft_ = 0;
};
