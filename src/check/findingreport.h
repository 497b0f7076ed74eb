// What the script checks find, and how they are printed: a compiler-style
// line each, followed by the script line as written.
#pragma once

#include "check/writtenscript.h"

#include <cstdio>
#include <cstdint>
#include <string>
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
    void error(int line, std::string message);
    void warning(int line, std::string message);
    // Findings about one file of data/ rather than a line of the script.
    void assetError(const std::string& name, std::string message);
    void assetWarning(const std::string& name, std::string message);
    void assetNote(const std::string& name, std::string message);

    bool hasErrors() const;
    const std::vector<Finding>& findings() const { return findings_; }
    // In the order of the file; findings about the whole script come next,
    // then those about the files of data/ in name order.
    std::vector<Finding> inFileOrder() const;
    // The same order as positions in findings(), without copying them.
    std::vector<std::size_t> fileOrder() const;

    // In file order, each followed by its script line as written.
    void print(std::FILE* out, const std::string& path, const WrittenScript& written) const;

private:
    void add(Finding finding);
    void growSaid();

    std::vector<Finding> findings_;
    // The findings by a hash of their asset, line and message, beside them,
    // and an open table of their places (each plus one; 0 for a free slot)
    // by that hash: a set of those texts would hold every message twice, and
    // a node per finding costs a script with a finding on each of its many
    // lines a miss of the cache for each.
    std::vector<uint64_t> hashes_;
    std::vector<uint32_t> said_;
};

const char* severityName(Severity severity);
// What a finding is about, as a message names it: "data/<asset>", `path`
// for the script as a whole, "<path>:<line>" for one of its lines.
std::string findingPlace(const Finding& finding, const std::string& path);

// A word of the script in quotes, as messages show it.
std::string quoted(std::string_view word);
// "a", "b" and "c"; past `most` words, "a", "b" and 5 more, so that a line
// stays readable whatever a file holds.
std::string quotedList(const std::vector<std::string>& words, std::size_t most = SIZE_MAX);
