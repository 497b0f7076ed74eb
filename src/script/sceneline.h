// Reading one scene line into the scene line parser's working record: the
// per-line defaults, the start time, then the keywords and their operands.
// The keyword table is public so that tools read lines the way the parser does.
#pragma once

#include "script/scene.h"
#include "script/tokens.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// What a keyword's operands are read as.
enum class OperandKind {
    None,
    Int,
    Float,
    ObjectName,  // a picture, a model or a number
    MaskName,    // a picture or a number
};

// A colour, an axis, a scale or a translation: three values.
constexpr std::size_t kMaxOperands = 3;

using Operands = std::array<std::string_view, kMaxOperands>;

struct KeywordUse;

// One keyword of a scene line and the shape of its operands.
struct SceneKeyword {
    std::string_view name;
    OperandKind kind;
    std::size_t count;  // operands before the optional "to"
    bool allowsTo;      // "to" and as many operands again may follow
    void (*apply)(CScene& record, const KeywordUse& use);
};

// A token of a scene line as the parser reads it: a keyword with the tokens
// of its operands (empty where the line ran out), or a token that is no
// keyword and is skipped.
struct KeywordUse {
    const SceneKeyword* keyword = nullptr;
    std::string_view token;
    Operands from{};
    Operands to{};
    bool hasTo = false;
};

// Every keyword, in the order in which a token is compared with them.
extern const std::array<SceneKeyword, 23> kSceneKeywords;

// Splits a scene line into its start time token and its keywords.
class SceneLineReader {
public:
    explicit SceneLineReader(std::string_view line);

    // Empty for a line without any token.
    std::string_view timeToken() const { return time_; }
    // The next keyword or skipped token; false when the line has no token left.
    bool next(KeywordUse& use);

private:
    void readOperands(Operands& operands, std::size_t count);

    TokenReader tokens_;
    std::string_view time_;
};

// The endings, letter case included, by which an operand of "object" or
// "mask" names a picture or a model rather than a number.
bool isPictureName(std::string_view name);
bool isModelName(std::string_view name);

// The keyword "end", read as a keyword (not as another keyword's operand).
bool endsShow(const KeywordUse& use);

// Members that the line neither sets nor resets keep the record's values.
// True when the line ends the show: reading stops at its "end".
bool readSceneLine(CScene& record, std::string_view line);

// readSceneLine for the members that decide when and where a scene is
// listed and when it steps or leaves: the line's defaults and the keywords
// "scene", "track", "sync", "insync" and "duration" are read as it reads
// them; every other keyword is passed over with its operands.
bool readSceneTiming(CScene& record, std::string_view line);

// Whether the parser, reading this line, would end the show.
bool lineEndsShow(std::string_view line);

// The line's last use of `keyword`; nothing when the line has none.
std::optional<KeywordUse> lastUse(std::string_view line, std::string_view keyword);
