/*
 * Keeps the script's physical lines and answers questions about them by line number, counted from
 * 1. read() has to come first; until then every number is out of range.
 */
#include "written_script.h"

#include "script/tokens.h"

#include <fstream>

namespace {

bool holdsToken(std::string_view line, std::string_view word)
{
    std::size_t pos = 0;
    for (std::string_view token = nextToken(line, pos); !token.empty(); token = nextToken(line, pos))
        if (token == word)
            return true;
    return false;
}

}  // namespace

bool WrittenScript::read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // Done only once the file is open, so a failed open leaves the earlier lines in place.
    lines_.clear();
    // Split at line feeds only, as the loader does.
    for (std::string text; std::getline(file, text);)
        lines_.push_back(std::move(text));
    // Reaching the end of the file also sets failbit, so only badbit tells of a read error.
    return !file.bad();
}

std::string_view WrittenScript::line(int number) const
{
    if (number < 1 || static_cast<std::size_t>(number) > lines_.size())
        return {};
    std::string_view text = lines_[number - 1];
    // A carriage return would send the cursor back over the quote.
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

bool WrittenScript::endsInCarriageReturn(int number) const
{
    return number >= 1 && static_cast<std::size_t>(number) <= lines_.size() && !lines_[number - 1].empty() &&
           lines_[number - 1].back() == '\r';
}

int WrittenScript::lineOfWord(int first, std::string_view word) const
{
    for (int number = first; number >= 1 && static_cast<std::size_t>(number) <= lines_.size(); ++number) {
        if (holdsToken(line(number), word))
            return number;
        if (!holdsToken(line(number), "\\"))
            break;
    }
    return first;
}
