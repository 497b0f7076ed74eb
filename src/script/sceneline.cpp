#include "script/sceneline.h"

#include "assets/imageloader.h"
#include "assets/objectloader.h"
#include "runtime/main.h"
#include "script/tokens.h"

#include <array>
#include <cstdint>
#include <limits>

namespace {

// The tokens of one line, read into the working record.
class LineReader {
public:
    LineReader(CScene& record, std::string_view line) : scene(record), tokens(line) {}

    // Operands that are missing or do not begin with a number leave the member.
    void readInt(int32_t& member)
    {
        if (const auto value = leadingInt(tokens.next()))
            member = *value;
    }

    void readFloat(float& member)
    {
        if (const auto value = leadingFloat(tokens.next()))
            member = *value;
    }

    void readVector(VECTOR& v)
    {
        readFloat(v.x);
        readFloat(v.y);
        readFloat(v.z);
    }

    void readColor(COLOR& c)
    {
        readFloat(c.r);
        readFloat(c.g);
        readFloat(c.b);
    }

    void readPoint(POINT2& p)
    {
        readFloat(p.x);
        readFloat(p.y);
    }

    // The optional "to" after a keyword's operands; any other token stays to
    // be read as the next keyword.
    bool readTo(bool& hasTo)
    {
        if (!tokens.skipIf("to"))
            return false;
        hasTo = true;
        return true;
    }

    CScene& scene;
    TokenReader tokens;
};

bool endsWith(std::string_view name, std::string_view ending)
{
    return name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending;
}

bool isPicture(std::string_view name)
{
    return endsWith(name, ".jpg") || endsWith(name, ".JPG");
}

bool isModel(std::string_view name)
{
    return endsWith(name, ".3ds") || endsWith(name, ".3DS");
}

// A picture gives its texture name (and, when asked for, its size), a model
// its position in the model table, anything else the number written.
void readObjectName(LineReader& in, int32_t& member, bool withSize)
{
    const std::string_view name = in.tokens.next();
    if (isPicture(name)) {
        const int position = getTextureNum(std::string(name));
        member = getTexture(position, 0);
        if (withSize) {
            in.scene.width = getTexture(position, 1);
            in.scene.height = getTexture(position, 2);
        }
    } else if (isModel(name)) {
        member = getObjectNum(std::string(name));
    } else if (const auto number = leadingInt(name)) {
        member = *number;
    }
}

void readMaskName(LineReader& in, int32_t& member)
{
    const std::string_view name = in.tokens.next();
    if (isPicture(name))
        member = getTexture(getTextureNum(std::string(name)), 0);
    else if (const auto number = leadingInt(name))
        member = *number;
}

int32_t saturatingAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void sceneKeyword(LineReader& in) { in.readInt(in.scene.sceneKind); }
void trackKeyword(LineReader& in) { in.readInt(in.scene.track); }
void typeKeyword(LineReader& in) { in.readInt(in.scene.type); }

void syncKeyword(LineReader& in)
{
    in.scene.sync = true;
    in.scene.syncIndex = -1;
    in.readInt(in.scene.syncTrack);
}

void insyncKeyword(LineReader& in) { in.scene.insync = true; }

// An end time past the 32-bit range stays at its largest value.
void durationKeyword(LineReader& in)
{
    in.readInt(in.scene.duration);
    in.scene.endTime = saturatingAdd(in.scene.startTime, in.scene.duration);
}

void objectKeyword(LineReader& in)
{
    readObjectName(in, in.scene.objectFrom, true);
    if (in.readTo(in.scene.objectHasTo))
        readObjectName(in, in.scene.objectTo, false);
}

void maskKeyword(LineReader& in)
{
    in.scene.hasMask = true;
    readMaskName(in, in.scene.maskFrom);
    if (in.readTo(in.scene.maskHasTo))
        readMaskName(in, in.scene.maskTo);
}

void blendFuncKeyword(LineReader& in)
{
    in.readInt(in.scene.blendSrc);
    in.readInt(in.scene.blendDst);
}

void opacityKeyword(LineReader& in)
{
    in.scene.hasOpacity = true;
    in.readFloat(in.scene.opacityFrom);
    if (in.readTo(in.scene.opacityHasTo))
        in.readFloat(in.scene.opacityTo);
}

void colorKeyword(LineReader& in)
{
    in.scene.hasColor = true;
    in.readColor(in.scene.colorFrom);
    if (in.readTo(in.scene.colorHasTo))
        in.readColor(in.scene.colorTo);
}

void angleKeyword(LineReader& in)
{
    in.scene.hasRotate = true;
    in.readFloat(in.scene.angleFrom);
    if (in.readTo(in.scene.angleHasTo))
        in.readFloat(in.scene.angleTo);
}

void rotateKeyword(LineReader& in)
{
    in.scene.hasRotate = true;
    in.readVector(in.scene.rotateFrom);
    if (in.readTo(in.scene.rotateHasTo))
        in.readVector(in.scene.rotateTo);
}

void scaleKeyword(LineReader& in)
{
    in.scene.hasScale = true;
    in.readVector(in.scene.scaleFrom);
    if (in.readTo(in.scene.scaleHasTo))
        in.readVector(in.scene.scaleTo);
}

void translateKeyword(LineReader& in)
{
    in.scene.hasTranslate = true;
    in.readVector(in.scene.translateFrom);
    if (in.readTo(in.scene.translateHasTo))
        in.readVector(in.scene.translateTo);
}

void moveKeyword(LineReader& in)
{
    in.scene.hasMove = true;
    in.readPoint(in.scene.moveFrom);
    if (in.readTo(in.scene.moveHasTo))
        in.readPoint(in.scene.moveTo);
}

void blendKeyword(LineReader& in) { in.scene.blend = true; }
void envmapKeyword(LineReader& in) { in.scene.envmap = true; }
void wireframeKeyword(LineReader& in) { in.scene.wireframe = true; }
void centerKeyword(LineReader& in) { in.scene.center = true; }
void noEffect(LineReader&) {}
void endKeyword(LineReader&) { engine.quit(); }

struct Keyword {
    std::string_view name;
    void (*read)(LineReader&);
};

constexpr std::array<Keyword, 23> kKeywords{{
    {"scene", sceneKeyword},
    {"track", trackKeyword},
    {"type", typeKeyword},
    {"sync", syncKeyword},
    {"insync", insyncKeyword},
    {"duration", durationKeyword},
    {"object", objectKeyword},
    {"mask", maskKeyword},
    {"blendFunc", blendFuncKeyword},
    {"opacity", opacityKeyword},
    {"color", colorKeyword},
    {"angle", angleKeyword},
    {"rotate", rotateKeyword},
    {"scale", scaleKeyword},
    {"translate", translateKeyword},
    {"move", moveKeyword},
    {"blend", blendKeyword},
    {"envmap", envmapKeyword},
    {"reflect", noEffect},
    {"wireframe", wireframeKeyword},
    {"center", centerKeyword},
    {"???", noEffect},
    {"end", endKeyword},
}};

constexpr int32_t kDefaultBlendSrc = 770;  // GL_SRC_ALPHA
constexpr int32_t kDefaultBlendDst = 1;    // GL_ONE
constexpr int32_t kNoMask = -1;
constexpr int32_t kDefaultType = 100;      // a type that draws nothing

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

void readSceneLine(CScene& record, std::string_view line)
{
    setLineDefaults(record);
    LineReader in(record, line);
    in.readInt(record.startTime);
    for (std::string_view token = in.tokens.next(); !token.empty(); token = in.tokens.next()) {
        for (const Keyword& keyword : kKeywords) {
            if (token == keyword.name) {
                keyword.read(in);
                break;
            }
        }
    }
}
