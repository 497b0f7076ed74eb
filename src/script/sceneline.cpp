#include "script/sceneline.h"

#include "assets/modeltable.h"
#include "assets/texturetable.h"
#include "script/tokens.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Operands that are missing or do not begin with a number leave the member.
void readInt(std::string_view token, int32_t& member)
{
    if (const auto value = leadingInt(token))
        member = *value;
}

void readFloat(std::string_view token, float& member)
{
    if (const auto value = leadingFloat(token))
        member = *value;
}

// Each component is read on its own: `translate 1 2` at the end of a line sets x and y and leaves
// z as it was.
void readVector(const Operands& tokens, VECTOR& v)
{
    readFloat(tokens[0], v.x);
    readFloat(tokens[1], v.y);
    readFloat(tokens[2], v.z);
}

void readColor(const Operands& tokens, COLOR& c)
{
    readFloat(tokens[0], c.r);
    readFloat(tokens[1], c.g);
    readFloat(tokens[2], c.b);
}

void readPoint(const Operands& tokens, POINT2& p)
{
    readFloat(tokens[0], p.x);
    readFloat(tokens[1], p.y);
}

void readFirstFloat(const Operands& tokens, float& member)
{
    readFloat(tokens[0], member);
}

// An animated value: its mark, its start, and after "to" its end.
template <auto has, auto from, auto hasTo, auto to, auto read>
void animatedKeyword(CScene& s, const KeywordUse& use)
{
    // The marks are only set here; setLineDefaults clears them for the next line. angle and rotate
    // share hasRotate, so either one turns rotation on.
    s.*has = true;
    read(use.from, s.*from);
    if (use.hasTo) {
        s.*hasTo = true;
        read(use.to, s.*to);
    }
}

bool endsWith(std::string_view name, std::string_view ending)
{
    // The length test comes first: with a shorter name the unsigned subtraction would wrap and
    // substr would throw.
    return name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending;
}

// A picture gives its texture name (and, when asked for, its size), a model
// its position in the model table, anything else the number written.
void readObjectName(CScene& scene, std::string_view name, int32_t& member, bool withSize)
{
    if (isPictureName(name)) {
        const int position = getTextureNum(std::string(name));
        member = getTexture(position, 0);
        // Only the start picture sets the size, as objectKeyword passes false for the end picture.
        // Models and numbers leave the size unchanged.
        if (withSize) {
            scene.width = getTexture(position, 1);
            scene.height = getTexture(position, 2);
        }
    } else if (isModelName(name)) {
        member = getObjectNum(std::string(name));
    } else {
        readInt(name, member);
    }
}

void readMaskName(std::string_view name, int32_t& member)
{
    if (isPictureName(name))
        member = getTexture(getTextureNum(std::string(name)), 0);
    else
        readInt(name, member);
}

void readMask(const Operands& tokens, int32_t& member)
{
    readMaskName(tokens[0], member);
}

int32_t saturatingAdd(int32_t a, int32_t b)
{
    // Formed in 64 bits, the sum cannot overflow: 2147483000 + 1000 is 2147484000, which is cut to
    // 2147483647.
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void sceneKeyword(CScene& s, const KeywordUse& use) { readInt(use.from[0], s.sceneKind); }
void trackKeyword(CScene& s, const KeywordUse& use) { readInt(use.from[0], s.track); }
void typeKeyword(CScene& s, const KeywordUse& use) { readInt(use.from[0], s.type); }

void syncKeyword(CScene& s, const KeywordUse& use)
{
    s.sync = true;
    s.syncIndex = -1;
    readInt(use.from[0], s.syncTrack);
}

void insyncKeyword(CScene& s, const KeywordUse&) { s.insync = true; }

// An end time past the 32-bit range stays at its largest value.
void durationKeyword(CScene& s, const KeywordUse& use)
{
    readInt(use.from[0], s.duration);
    // Relies on startTime having been read before the keywords. If the operand is missing, the
    // duration already in the record is used.
    s.endTime = saturatingAdd(s.startTime, s.duration);
}

void objectKeyword(CScene& s, const KeywordUse& use)
{
    readObjectName(s, use.from[0], s.objectFrom, true);
    if (use.hasTo) {
        s.objectHasTo = true;
        readObjectName(s, use.to[0], s.objectTo, false);
    }
}

void blendFuncKeyword(CScene& s, const KeywordUse& use)
{
    // Sets the factors only; the separate blend keyword sets the blend flag. A missing second
    // operand leaves blendDst as it is.
    readInt(use.from[0], s.blendSrc);
    readInt(use.from[1], s.blendDst);
}

void blendKeyword(CScene& s, const KeywordUse&) { s.blend = true; }
void envmapKeyword(CScene& s, const KeywordUse&) { s.envmap = true; }
void wireframeKeyword(CScene& s, const KeywordUse&) { s.wireframe = true; }
void centerKeyword(CScene& s, const KeywordUse&) { s.center = true; }
// Gives keywords that set nothing a function to call, so readSceneLine needs no null test on
// apply. For `end` it is not reached there, because the loop returns first.
void noEffect(CScene&, const KeywordUse&) {}

constexpr int32_t kDefaultBlendSrc = 770;  // GL_SRC_ALPHA
constexpr int32_t kDefaultBlendDst = 1;    // GL_ONE
constexpr int32_t kNoMask = -1;
constexpr int32_t kDefaultType = 100;      // a type that draws nothing

// Members not listed here survive from the line before, among them startTime, track, duration and
// the start and end values other than maskFrom. After `track 3`, later lines stay on track 3 until
// one names another. endTime does not survive: a line without `duration` keeps the 0 set here.
void setLineDefaults(CScene& s)
{
    s.blend = s.envmap = s.wireframe = false;
    s.rotateHasTo = s.translateHasTo = s.scaleHasTo = s.moveHasTo = false;
    s.colorHasTo = s.angleHasTo = s.objectHasTo = s.opacityHasTo = false;
    s.hasRotate = s.hasTranslate = s.hasScale = s.hasMove = false;
    s.hasColor = s.hasOpacity = s.hasMask = s.maskHasTo = false;
    s.sync = s.insync = s.center = false;
    s.endTime = 0;
    s.blendSrc = kDefaultBlendSrc;
    s.blendDst = kDefaultBlendDst;
    s.maskFrom = kNoMask;
    s.type = kDefaultType;
    s.sceneKind = 0;
}

}  // namespace

bool isPictureName(std::string_view name)
{
    return endsWith(name, ".jpg") || endsWith(name, ".JPG");
}

bool isModelName(std::string_view name)
{
    return endsWith(name, ".3ds") || endsWith(name, ".3DS");
}

// count must not exceed kMaxOperands, because readOperands indexes its array without a check.
// Names are compared whole, so `blend` does not catch `blendFunc`.
const std::array<SceneKeyword, 23> kSceneKeywords{{
    {"scene", OperandKind::Int, 1, false, sceneKeyword},
    {"track", OperandKind::Int, 1, false, trackKeyword},
    {"type", OperandKind::Int, 1, false, typeKeyword},
    {"sync", OperandKind::Int, 1, false, syncKeyword},
    {"insync", OperandKind::None, 0, false, insyncKeyword},
    {"duration", OperandKind::Int, 1, false, durationKeyword},
    {"object", OperandKind::ObjectName, 1, true, objectKeyword},
    {"mask", OperandKind::MaskName, 1, true,
     animatedKeyword<&CScene::hasMask, &CScene::maskFrom,
                     &CScene::maskHasTo, &CScene::maskTo, readMask>},
    {"blendFunc", OperandKind::Int, 2, false, blendFuncKeyword},
    {"opacity", OperandKind::Float, 1, true,
     animatedKeyword<&CScene::hasOpacity, &CScene::opacityFrom,
                     &CScene::opacityHasTo, &CScene::opacityTo, readFirstFloat>},
    {"color", OperandKind::Float, 3, true,
     animatedKeyword<&CScene::hasColor, &CScene::colorFrom,
                     &CScene::colorHasTo, &CScene::colorTo, readColor>},
    {"angle", OperandKind::Float, 1, true,
     animatedKeyword<&CScene::hasRotate, &CScene::angleFrom,
                     &CScene::angleHasTo, &CScene::angleTo, readFirstFloat>},
    {"rotate", OperandKind::Float, 3, true,
     animatedKeyword<&CScene::hasRotate, &CScene::rotateFrom,
                     &CScene::rotateHasTo, &CScene::rotateTo, readVector>},
    {"scale", OperandKind::Float, 3, true,
     animatedKeyword<&CScene::hasScale, &CScene::scaleFrom,
                     &CScene::scaleHasTo, &CScene::scaleTo, readVector>},
    {"translate", OperandKind::Float, 3, true,
     animatedKeyword<&CScene::hasTranslate, &CScene::translateFrom,
                     &CScene::translateHasTo, &CScene::translateTo, readVector>},
    {"move", OperandKind::Float, 2, true,
     animatedKeyword<&CScene::hasMove, &CScene::moveFrom,
                     &CScene::moveHasTo, &CScene::moveTo, readPoint>},
    {"blend", OperandKind::None, 0, false, blendKeyword},
    {"envmap", OperandKind::None, 0, false, envmapKeyword},
    {"reflect", OperandKind::None, 0, false, noEffect},
    {"wireframe", OperandKind::None, 0, false, wireframeKeyword},
    {"center", OperandKind::None, 0, false, centerKeyword},
    {"???", OperandKind::None, 0, false, noEffect},
    {"end", OperandKind::None, 0, false, noEffect},
}};

namespace {

// The keywords by the length and first letter of their names, so that a
// token is compared with the one or two keywords of its shape only; in
// table order, as a walk of the table would meet them. A shape of more
// keywords, or a longer name, is looked for in the whole table.
constexpr std::size_t kLongestKeyword = 15;
constexpr uint8_t kNoKeyword = 0xff;
constexpr uint8_t kAnyKeyword = 0xfe;
using KeywordShapes = std::array<std::array<uint8_t, 2>, (kLongestKeyword + 1) * 128>;

std::size_t shapeOf(std::string_view name)
{
    return name.size() * 128 + static_cast<unsigned char>(name[0]);
}

// A name of up to 16 bytes as two words that together hold every one of its
// bytes, read from within the name only: two words are compared rather than
// a byte at a time, for every token of every line.
struct NameWords {
    uint64_t head = 0;
    uint64_t tail = 0;
    bool operator==(const NameWords& other) const { return head == other.head && tail == other.tail; }
};

template <typename Word>
uint64_t wordAt(const char* at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

NameWords wordsOf(std::string_view name)
{
    const char* at = name.data();
    const std::size_t size = name.size();
    if (size >= 8)
        return {wordAt<uint64_t>(at), wordAt<uint64_t>(at + size - 8)};
    if (size >= 4)
        return {wordAt<uint32_t>(at), wordAt<uint32_t>(at + size - 4)};
    const auto byte = [at](std::size_t i) { return uint64_t{static_cast<unsigned char>(at[i])}; };
    return {byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16, 0};
}

struct KeywordIndex {
    KeywordShapes shapes;
    std::array<NameWords, kSceneKeywords.size()> words;
};

const KeywordIndex& keywordIndex()
{
    static const KeywordIndex index = [] {
        KeywordIndex made;
        KeywordShapes& table = made.shapes;
        for (auto& entry : table)
            entry = {kNoKeyword, kNoKeyword};
        for (std::size_t i = 0; i < kSceneKeywords.size(); ++i) {
            const std::string_view name = kSceneKeywords[i].name;
            if (name.size() > kLongestKeyword || static_cast<unsigned char>(name[0]) >= 128) {
                for (auto& entry : table)
                    entry = {kAnyKeyword, kNoKeyword};
                break;
            }
            made.words[i] = wordsOf(name);
            auto& entry = table[shapeOf(name)];
            if (entry[0] == kNoKeyword)
                entry[0] = static_cast<uint8_t>(i);
            else if (entry[1] == kNoKeyword)
                entry[1] = static_cast<uint8_t>(i);
            else
                entry = {kAnyKeyword, kNoKeyword};
        }
        return made;
    }();
    return index;
}

const SceneKeyword* keywordNamed(std::string_view token)
{
    const KeywordIndex& index = keywordIndex();
    if (index.shapes[0][0] != kAnyKeyword) {
        if (token.size() > kLongestKeyword || static_cast<unsigned char>(token[0]) >= 128)
            return nullptr;
        const auto& entry = index.shapes[shapeOf(token)];
        if (entry[0] != kAnyKeyword) {
            if (entry[0] == kNoKeyword)
                return nullptr;
            // A name of the token's shape has its length.
            const NameWords words = wordsOf(token);
            for (const uint8_t i : entry)
                if (i != kNoKeyword && index.words[i] == words)
                    return &kSceneKeywords[i];
            return nullptr;
        }
    }
    const auto named = std::find_if(kSceneKeywords.begin(), kSceneKeywords.end(),
                                    [token](const SceneKeyword& k) { return k.name == token; });
    return named == kSceneKeywords.end() ? nullptr : &*named;
}

}  // namespace

// tokens_ is declared before time_ and so is built first, which lets time_ take the first token.
// That token is then never matched as a keyword.
SceneLineReader::SceneLineReader(std::string_view line) : tokens_(line), time_(tokens_.next()) {}

// Operands are taken positionally, whatever they spell; after the last one a
// "to" is looked for, and any other token stays to be read as a keyword.
bool SceneLineReader::next(KeywordUse& use)
{
    // The operands past the keyword's count are never read: left as they were.
    use.keyword = nullptr;
    use.hasTo = false;
    use.token = tokens_.next();
    if (use.token.empty())
        return false;
    use.keyword = keywordNamed(use.token);
    if (use.keyword == nullptr)
        return true;
    readOperands(use.from, use.keyword->count);
    if (use.keyword->allowsTo && tokens_.skipIf("to")) {
        use.hasTo = true;
        readOperands(use.to, use.keyword->count);
    }
    return true;
}

void SceneLineReader::readOperands(Operands& operands, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        operands[i] = tokens_.next();
}

namespace {

// "end", and the keywords that readSceneTiming reads, by their place in the
// table: a keyword of every line is compared with them.
struct KeywordRoles {
    const SceneKeyword* end = nullptr;
    std::array<bool, kSceneKeywords.size()> timing{};
};

const KeywordRoles& keywordRoles()
{
    static const KeywordRoles roles = [] {
        KeywordRoles made;
        for (std::size_t i = 0; i < kSceneKeywords.size(); ++i) {
            const SceneKeyword& keyword = kSceneKeywords[i];
            if (keyword.name == "end")
                made.end = &keyword;
            made.timing[i] = keyword.apply == sceneKeyword || keyword.apply == trackKeyword ||
                             keyword.apply == syncKeyword || keyword.apply == insyncKeyword ||
                             keyword.apply == durationKeyword;
        }
        return made;
    }();
    return roles;
}

template <bool kTimingOnly>
bool readLine(CScene& record, std::string_view line)
{
    const KeywordRoles& roles = keywordRoles();
    setLineDefaults(record);
    SceneLineReader reader(line);
    readInt(reader.timeToken(), record.startTime);
    // The operands a keyword does not have are never read, so one use serves
    // every line: a fresh one is zeroed at the cost of reading a short line.
    thread_local KeywordUse use;
    while (reader.next(use)) {
        if (use.keyword == nullptr)
            continue;
        if (use.keyword == roles.end)
            return true;
        if (!kTimingOnly || roles.timing[static_cast<std::size_t>(use.keyword - kSceneKeywords.data())])
            use.keyword->apply(record, use);
    }
    return false;
}

}  // namespace

bool endsShow(const KeywordUse& use)
{
    return use.keyword != nullptr && use.keyword == keywordRoles().end;
}

bool readSceneLine(CScene& record, std::string_view line)
{
    return readLine<false>(record, line);
}

bool readSceneTiming(CScene& record, std::string_view line)
{
    return readLine<true>(record, line);
}

bool lineEndsShow(std::string_view line)
{
    // Going through the reader rather than searching the text keeps an `end` that is an operand,
    // as in `object end`, from counting. No texture or model is looked up.
    SceneLineReader reader(line);
    KeywordUse use;
    while (reader.next(use)) {
        if (endsShow(use))
            return true;
    }
    return false;
}

std::optional<KeywordUse> lastUse(std::string_view line, std::string_view keyword)
{
    std::optional<KeywordUse> last;
    SceneLineReader reader(line);
    KeywordUse use;
    while (reader.next(use))
        if (use.keyword && use.keyword->name == keyword)
            last = use;
    return last;
}
