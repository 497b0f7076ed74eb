#include "check/lineendchecks.h"

#include "script/tokens.h"

namespace {

constexpr const char* kAdvice = "; save the script with Unix line ends";

bool holdsJoiningMark(std::string_view line)
{
    std::size_t pos = 0;
    for (std::string_view token = nextToken(line, pos); !token.empty(); token = nextToken(line, pos))
        if (token == "\\")
            return true;
    return false;
}

}  // namespace

// The loader drops a line's last character when it joins, which is then the
// carriage return and not the mark; and "@end" followed by one is no "@end".
void checkCarriageReturns(const WrittenScript& written, Report& report)
{
    for (int number = 1; number <= written.lineCount(); ++number) {
        if (!written.endsInCarriageReturn(number))
            continue;
        const std::string_view line = written.line(number);
        if (line == "@end")
            report.warning(number, std::string("the line ends in a carriage return, so it does not end the script") +
                                       kAdvice);
        else if (holdsJoiningMark(line))
            report.warning(number, std::string("the line ends in a carriage return, so its joining mark \"\\\" "
                                               "stays in the joined line") +
                                       kAdvice);
    }
}
