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
        digits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    if (digits == 0)
        return 0;
    if (end < token.size() && (token[end] == 'e' || token[end] == 'E')) {
        const std::size_t expStart = skipSign(token, end + 1);
        const std::size_t expEnd = skipDigits(token, expStart);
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

std::optional<int32_t> leadingInt(std::string_view token)
{
    const char* const text = token.data();
    const std::size_t size = token.size();
    const bool negative = size > 0 && text[0] == '-';
    std::size_t i = size > 0 && (negative || text[0] == '+') ? 1 : 0;
    if (i == size || !isDigit(text[i]))
        return std::nullopt;
    // One past the largest magnitude, so that the negative end fits too.
    const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < size && isDigit(text[i]) && magnitude < limit; ++i)
        magnitude = magnitude * 10 + (text[i] - '0');
    if (negative)
        return static_cast<int32_t>(-std::min(magnitude, limit));
    return static_cast<int32_t>(std::min(magnitude, limit - 1));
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
