#include "check/writtenscript.h"

#include "script/tokens.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// What the searches for words may read: a few times the file, and enough
// for any script an author writes.
constexpr std::size_t kSearchBase = std::size_t{256} << 20;
constexpr std::size_t kSearchesPerByte = 16;

// The definitions of a line: the word after "Define" names the macro, and
// everything after the one character that follows the name is its text.
void readDefinitions(std::string_view line, int number, std::vector<WrittenMacro>& macros)
{
    std::size_t pos = 0;
    for (std::string_view token = nextToken(line, pos); !token.empty(); token = nextToken(line, pos)) {
        if (token != "Define")
            continue;
        const std::string_view name = nextToken(line, pos);
        if (name.empty())
            return;
        const std::size_t textStart = std::min(pos + 1, line.size());
        macros.push_back({number, std::string(name), std::string(line.substr(textStart))});
    }
}

// The whole file; false when it cannot be read. One read of the size the
// file has, rather than many small ones.
bool readWhole(const std::string& path, std::string& text)
{
    text.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    // A byte past the size, to meet the end even if the file grew.
    text.resize(error ? kPiece : static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    while (file.read(text.data() + got, static_cast<std::streamsize>(text.size() - got)), file.gcount() > 0) {
        got += static_cast<std::size_t>(file.gcount());
        if (got == text.size())
            text.resize(text.size() + kPiece);
    }
    text.resize(got);
    return !file.bad();
}

// Split at line feeds only, as the loader does; text after the last one is
// a line when there is any.
void findLineEnds(std::string_view text, std::vector<std::size_t>& ends)
{
    ends.clear();
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', end + 1))
        ends.push_back(end);
    if (!text.empty() && text.back() != '\n')
        ends.push_back(text.size());
}

// Whether `word` stands in `text` as one of its tokens: found as bytes with a
// blank or an end of the text on each side, which is quicker than reading
// each token.
bool holdsWholeToken(std::string_view text, std::string_view word)
{
    if (word.empty() || std::any_of(word.begin(), word.end(), [](char c) { return isBlank(c); }))
        return false;
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || isBlank(text[at - 1])) && (end == text.size() || isBlank(text[end])))
            return true;
    }
    return false;
}

}  // namespace

bool WrittenScript::read(const std::string& path)
{
    const bool read = readWhole(path, text_);
    findLineEnds(text_, lineEnds_);
    searchesLeft_ = kSearchBase + kSearchesPerByte * text_.size();
    readAllDefinitions();
    firstDefinitions_.clear();
    for (std::size_t i = 0; i < macros_.size(); ++i)
        firstDefinitions_.emplace(macros_[i].name, i);
    return read;
}

// Most lines define nothing: the file is searched for the word once, rather
// than each line for it, and only the lines that hold it are read.
void WrittenScript::readAllDefinitions()
{
    macros_.clear();
    const std::string_view text = text_;
    std::size_t index = 0;
    for (std::size_t at = text.find("Define"); at != std::string_view::npos;
         at = text.find("Define", lineEnds_[index] + 1)) {
        while (lineEnds_[index] < at)
            ++index;
        const std::string_view line = rawLine(index);
        if (line[0] != '#')
            readDefinitions(line, static_cast<int>(index) + 1, macros_);
    }
}

std::string_view WrittenScript::rawLine(std::size_t index) const
{
    const std::size_t start = index == 0 ? 0 : lineEnds_[index - 1] + 1;
    return std::string_view(text_).substr(start, lineEnds_[index] - start);
}

std::string_view WrittenScript::line(int number) const
{
    if (number < 1 || static_cast<std::size_t>(number) > lineEnds_.size())
        return {};
    std::string_view text = rawLine(number - 1);
    // A carriage return would send the cursor back over the quote.
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

bool WrittenScript::endsInCarriageReturn(int number) const
{
    if (number < 1 || static_cast<std::size_t>(number) > lineEnds_.size())
        return false;
    const std::string_view text = rawLine(number - 1);
    return !text.empty() && text.back() == '\r';
}

bool WrittenScript::spend(std::size_t bytes) const
{
    if (bytes > searchesLeft_) {
        searchesLeft_ = 0;
        return false;
    }
    searchesLeft_ -= bytes;
    return true;
}

// This runs for every finding about a word.
std::optional<int> WrittenScript::lineWriting(int first, std::string_view word) const
{
    for (int number = first; number >= 1 && static_cast<std::size_t>(number) <= lineEnds_.size(); ++number) {
        const std::string_view text = line(number);
        if (!spend(text.size()))
            return first;
        if (holdsWholeToken(text, word))
            return number;
        // The joining mark pulls in the next line.
        if (!holdsWholeToken(text, "\\"))
            break;
    }
    return std::nullopt;
}

const WrittenMacro* WrittenScript::definedOnlyAfter(std::string_view name, int line) const
{
    const auto found = firstDefinitions_.find(std::string(name));
    if (found == firstDefinitions_.end())
        return nullptr;
    const WrittenMacro& macro = macros_[found->second];
    return macro.line > line ? &macro : nullptr;
}

// A macro that the line names itself is the likelier source; otherwise the
// word came through a macro inside another one.
const WrittenMacro* WrittenScript::macroHolding(std::string_view word, int line) const
{
    const WrittenMacro* latest = nullptr;
    for (const WrittenMacro& macro : macros_) {
        if (macro.line >= line)
            continue;
        if (!spend(macro.text.size()))
            return nullptr;
        if (!holdsToken(macro.text, word))
            continue;
        if (writes(line, macro.name))
            return &macro;
        latest = &macro;
    }
    return latest;
}
