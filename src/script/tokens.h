// Tokens and numbers of the script text, shared by the loader, the option
// reader and the scene line parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The next run of non-blank characters (blanks: space, tab, vertical tab,
// form feed, carriage return, line feed) at or after `pos`, which moves past
// it; empty when the text holds no further token.
std::string_view nextToken(std::string_view text, std::size_t& pos);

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
    bool skipIf(std::string_view word);

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};
