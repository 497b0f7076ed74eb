// Tokens and numbers of the script text, shared by the loader, the option
// reader and the scene line parser.
#pragma once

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
std::optional<int32_t> leadingInt(std::string_view token);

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
