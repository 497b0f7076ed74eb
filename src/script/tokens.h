// Tokens and numbers of the script text, shared by the loader, the option
// reader and the scene line parser.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Space, tab, vertical tab, form feed, carriage return, line feed.
inline bool isBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// The next run of non-blank characters at or after `pos`, which moves past
// it; empty when the text holds no further token. Inline, and eight bytes at
// a time: the loader and the seek read every token of a script this way.
inline std::string_view nextToken(std::string_view text, std::size_t& pos)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t at = pos;
    while (at < size && isBlank(data[at]))
        ++at;
    const std::size_t start = at;
    constexpr uint64_t kOnes = 0x0101010101010101u;
    for (;;) {
        if (at + sizeof(uint64_t) > size) {
            while (at < size && !isBlank(data[at]))
                ++at;
            break;
        }
        uint64_t word = 0;
        std::memcpy(&word, data + at, sizeof word);
        // The high bit of the first byte below 0x21, every blank among them;
        // borrows may mark later bytes too, but never an earlier one.
        const uint64_t low = (word - kOnes * 0x21) & ~word & kOnes * 0x80;
        if (low == 0) {
            at += sizeof word;
            continue;
        }
        at += static_cast<std::size_t>(__builtin_ctzll(low)) / 8;
        if (isBlank(data[at]))
            break;
        ++at;
    }
    pos = at;
    return std::string_view(data + start, at - start);
}

// Whether `word` is one of the text's tokens.
bool holdsToken(std::string_view text, std::string_view word);

// An optional sign, then decimal digits up to the first other character;
// nothing when no digit follows the sign. Values past 32 bits saturate.
// Inline: returned through memory, the optional would cost the caller a
// stalled load for every number of every line.
inline std::optional<int32_t> leadingInt(std::string_view token)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* const text = token.data();
    const std::size_t size = token.size();
    const bool negative = size > 0 && text[0] == '-';
    std::size_t i = size > 0 && (negative || text[0] == '+') ? 1 : 0;
    if (i == size || !isDigit(text[i]))
        return std::nullopt;
    // One past the largest magnitude, so that the negative end fits too.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    for (; i < size && isDigit(text[i]) && magnitude < kLimit; ++i)
        magnitude = magnitude * 10 + (text[i] - '0');
    if (negative)
        return static_cast<int32_t>(-std::min(magnitude, kLimit));
    return static_cast<int32_t>(std::min(magnitude, kLimit - 1));
}

// A decimal floating-point number read from the start of the token (sign,
// digits, point, exponent); nothing when the token does not begin with one.
std::optional<float> leadingFloat(std::string_view token);

// Reads one line token by token.
class TokenReader {
public:
    explicit TokenReader(std::string_view line) : line_(line) {}

    // Empty when the line holds no further token.
    std::string_view next() { return nextToken(line_, pos_); }
    // Consumes the next token only when it is `word`.
    bool skipIf(std::string_view word)
    {
        std::size_t pos = pos_;
        const std::string_view token = nextToken(line_, pos);
        if (token.size() != word.size() || std::memcmp(token.data(), word.data(), word.size()) != 0)
            return false;
        pos_ = pos;
        return true;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};
