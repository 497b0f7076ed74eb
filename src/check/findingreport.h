// What the script checks find, and how they are printed: a compiler-style
// line each, followed by the script line as written.
#pragma once

#include "check/positionset.h"
#include "check/writtenscript.h"

#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Severity { Note, Warning, Error };

struct Finding {
    Severity severity;
    int line;  // in the script file, from 1; 0 for the script as a whole
    std::string message;
    std::string asset;  // a file of data/ the finding is about instead of the script
};

class Report {
public:
    Report();
    void error(int line, std::string_view message);
    void warning(int line, std::string_view message);
    // Findings about one file of data/ rather than a line of the script.
    void assetError(std::string_view name, std::string_view message);
    void assetWarning(std::string_view name, std::string_view message);
    void assetNote(std::string_view name, std::string_view message);

    bool hasErrors() const;
    // How many findings there are, each said once.
    std::size_t size() const { return findings_.size(); }
    // In the order of the file; findings about the whole script come next,
    // then those about the files of data/ in name order.
    std::vector<Finding> inFileOrder() const;

    // In file order, each followed by its script line as written.
    void print(std::FILE* out, const std::string& path, const WrittenScript& written) const;

private:
    // A finding as held: its message and asset by their positions among the
    // texts. A script of many lines tends to say the same few things on
    // each, and each text is held once.
    struct Held {
        Severity severity;
        int line;
        uint32_t message;
        uint32_t asset;
    };

    void add(Severity severity, int line, std::string_view message, std::string_view asset);
    // The finding said already that the one at `position` says again, or
    // `position`, now among those said.
    uint32_t remember(uint32_t position);
    uint32_t textPosition(std::string_view text);
    std::string_view text(uint32_t position) const;
    Finding finding(const Held& held) const;
    std::vector<std::size_t> fileOrder() const;

    std::vector<Held> findings_;
    // The texts end to end in blocks that never grow, each text in one block
    // and ending where textEnds_ says: a block for many texts rather than an
    // allocation for each, and no copying as the report grows.
    struct TextEnd {
        uint32_t block;
        uint32_t end;
    };
    void holdText(std::string_view text);
    std::vector<std::string> textBlocks_;
    std::vector<TextEnd> textEnds_;
    PositionSet textSet_;
    // The findings said so far, so that one said again is not held twice;
    // but not those of a message said once, which onlySayer_ holds by the
    // message's position.
    PositionSet said_;
    static constexpr uint32_t kNoFinding = UINT32_MAX;
    std::vector<uint32_t> onlySayer_;
};

const char* severityName(Severity severity);
// What a finding is about, as a message names it: "data/<asset>", `path`
// for the script as a whole, "<path>:<line>" for one of its lines.
std::string findingPlace(const Finding& finding, const std::string& path);

// A word of the script in quotes, as messages show it.
std::string quoted(std::string_view word);
// `before`, the word in quotes and `after`, made in one piece: for what a
// check may say on each line of a long script.
std::string quotedIn(std::string_view before, std::string_view word, std::string_view after);
// "a", "b" and "c"; past `most` words, "a", "b" and 5 more, so that a line
// stays readable whatever a file holds.
std::string quotedList(const std::vector<std::string>& words, std::size_t most = SIZE_MAX);
