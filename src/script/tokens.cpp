#include "script/tokens.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

std::size_t skipSign(std::string_view text, std::size_t pos)
{
    return pos < text.size() && (text[pos] == '+' || text[pos] == '-') ? pos + 1 : pos;
}

// Length of the decimal number at the start of `token`, 0 when there is none.
std::size_t decimalNumberLength(std::string_view token)
{
    const std::size_t intStart = skipSign(token, 0);
    const std::size_t intEnd = skipDigits(token, intStart);
    std::size_t end = intEnd;
    std::size_t digits = intEnd - intStart;
    if (end < token.size() && token[end] == '.') {
        const std::size_t fractionEnd = skipDigits(token, end + 1);
        // The 1 taken off is the point itself. For "1.25", end is 1 and fractionEnd is 4, which
        // adds 2 digits to the 1 before the point.
        digits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    // Digits on either side of the point are enough, so ".5" and "5." are numbers, while "." and
    // "-." are not.
    if (digits == 0)
        return 0;
    if (end < token.size() && (token[end] == 'e' || token[end] == 'E')) {
        const std::size_t expStart = skipSign(token, end + 1);
        const std::size_t expEnd = skipDigits(token, expStart);
        // An exponent counts only when it has digits: "2e+3" has length 4, but "2e+" has length 1
        // and reads as 2.
        if (expEnd > expStart)
            end = expEnd;
    }
    return end;
}

}  // namespace

bool holdsToken(std::string_view text, std::string_view word)
{
    std::size_t pos = 0;
    for (std::string_view token = nextToken(text, pos); !token.empty(); token = nextToken(text, pos))
        if (token == word)
            return true;
    return false;
}

std::optional<float> leadingFloat(std::string_view token)
{
    const std::size_t length = decimalNumberLength(token);
    if (length == 0)
        return std::nullopt;
    // strtof saturates to infinity rather than overflowing. It needs the
    // number ended: a short one is copied to the stack for it, as the
    // browser's C++ library reads no floats with from_chars.
    char text[64];
    if (length < sizeof text) {
        std::memcpy(text, token.data(), length);
        text[length] = '\0';
        return std::strtof(text, nullptr);
    }
    return std::strtof(std::string(token.substr(0, length)).c_str(), nullptr);
}
