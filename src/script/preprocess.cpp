#include "script/preprocess.h"

#include "base/report.h"
#include "base/stopsignal.h"
#include "script/macrorepeats.h"
#include "script/tokens.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <stdio_ext.h>
#include <sys/stat.h>

using namespace std::string_view_literals;

namespace {

// How much of the file is read before the room for its lines is reserved.
constexpr std::size_t kSampleBytes = std::size_t{64} << 10;
constexpr double kReserveMargin = 1.125;

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// The file read line by line, split at line feeds; every other character
// stays in its line.
class PhysicalLines {
public:
    // Only this reader uses the file, so it takes no lock for each line.
    explicit PhysicalLines(std::FILE* file) : file_(file) { __fsetlocking(file, FSETLOCKING_BYCALLER); }

    // The next line, valid until the next call; false at the end of the file.
    bool next(std::string_view& line)
    {
        char* data = buffer_.release();
        const ssize_t length = ::getline(&data, &capacity_, file_);
        buffer_.reset(data);
        if (length < 0)
            return false;
        const bool feed = length > 0 && data[length - 1] == '\n';
        line = std::string_view(data, static_cast<std::size_t>(length) - feed);
        ++number_;
        bytesRead_ += static_cast<std::size_t>(length);
        return true;
    }

    // The number of the line taken last, counted from 1.
    int number() const { return number_; }
    std::size_t bytesRead() const { return bytesRead_; }

private:
    std::FILE* file_;
    std::unique_ptr<char, FreeDeleter> buffer_;
    std::size_t capacity_ = 0;
    int number_ = 0;
    std::size_t bytesRead_ = 0;
};

// What the scan of one logical line works with.
struct LogicalLine {
    // The physical line being scanned, as replaced so far: `settled`, then
    // `work` from `settledEnd` on (all of `work` while nothing is settled).
    std::string work;
    std::string settled;
    std::size_t settledEnd = 0;
    // The physical line before its first macro or constant, to go back to
    // should it run away; held only once one was replaced.
    std::string beforeNames;
    bool namesReplaced = false;
    std::string joined;          // the earlier physical lines of a joined line
    std::string_view previous;   // the token read last, as it was read
    std::string previousText;    // holds `previous` once the text it lay in changes
    bool syncSeen = false;
    bool definition = false;
    bool expanding = true;       // cleared once the line is found to run away
    std::string firstMacro;      // the macro replaced first: the one the author wrote
    std::size_t budget = 0;
    std::size_t workDone = 0;    // spent of budget

    // The current pass over the work text, which began at its start.
    bool passSync = false;       // syncSeen when the pass began
    bool passDefine = false;     // a definition was read in this pass
    std::size_t passTokens = 0;  // tokens read in this pass before the current one
    bool passValue = false;      // one of them has the shape of decimal seconds
    std::string passPoints;      // the others among them that hold a ".", blank-separated

    // Keeps `previous` valid while the work text changes.
    void keepPrevious()
    {
        if (previous.data() != previousText.data()) {
            previousText = previous;
            previous = previousText;
        }
    }

    // Starts the line anew with its first physical line. The texts keep
    // their buffers: one line after another is read into the same one.
    void start(std::string_view physical)
    {
        work.assign(physical);
        settled.clear();
        settledEnd = 0;
        namesReplaced = false;
        joined.clear();
        previous = {};
        previousText.clear();
        syncSeen = false;
        definition = false;
        expanding = true;
        firstMacro.clear();
        budget = 0;
        workDone = 0;
        beginPass();
    }

    void beginPass()
    {
        passSync = syncSeen;
        passDefine = false;
        passTokens = 0;
        passValue = false;
        passPoints.clear();
    }

    // Makes `work` the whole line again, for what needs it whole; `pos` keeps
    // its place. False when nothing was settled.
    bool unsettle(std::size_t& pos)
    {
        if (settled.empty() && settledEnd == 0)
            return false;
        keepPrevious();
        pos = settled.size() + pos - settledEnd;
        settled.append(work, settledEnd);
        work.swap(settled);
        settled.clear();
        settledEnd = 0;
        return true;
    }
};

// The text a token is replaced by; `name` is the constant or macro replaced,
// as its table holds it, and empty for decimal seconds.
struct Replacement {
    std::string_view name;
    std::string_view text;
    bool macro = false;  // a macro's text, not a constant's
};

// A token compared with a word written in the code: of the same length
// only, byte by byte inline, since every token is compared with several.
template <std::size_t N>
bool is(std::string_view token, const char (&word)[N])
{
    return token.size() == N - 1 && std::memcmp(token.data(), word, N - 1) == 0;
}

bool isDecimalSeconds(std::string_view token)
{
    bool digit = false;
    bool point = false;
    for (const char c : token) {
        if (c == '.')
            point = true;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return false;
    }
    return digit && point;
}

class Preprocessor {
public:
    Preprocessor(CScript& store, std::FILE* file, std::size_t fileSize)
        : store_(store), input_(file), fileSize_(fileSize)
    {
        for (const auto& constant : store.constants)
            constantStarts_.set(static_cast<unsigned char>(constant.first[0]));
        for (const auto& macro : store.defines) {
            noteName(macro.first);
            definitionBytes_ += macro.second.size();
        }
    }

    void run();

private:
    void readLines();
    void scan(LogicalLine& line);
    std::optional<Replacement> secondsReplacement(const LogicalLine& line, std::string_view token);
    bool convertWhereItStands(LogicalLine& line, std::string_view token, std::string_view text, std::size_t& pos);
    void noteFirstMacro(LogicalLine& line, std::string_view token);
    void readConverted(LogicalLine& line, std::size_t length, std::size_t& pos);
    std::optional<Replacement> nameReplacement(std::string_view token);
    bool replace(LogicalLine& line, std::string_view token, std::size_t tokenStart, Replacement replacement,
                 bool lastInLine, std::size_t& pos);
    bool spendBudget(LogicalLine& line, std::string_view name, std::size_t at, std::size_t newLength,
                     std::size_t rescanned);
    void stopExpanding(LogicalLine& line, std::string_view name);
    void noteRunaway(const LogicalLine& line, std::string_view name);
    // Once the runaway lines have spent the file's budget or enough of them
    // have been named, further ones get a small budget and no warning of
    // their own.
    bool quiet() const { return runawaySpent_ >= kRunawayBudgetPerFile || namedRunaways_ >= kNamedRunawayLines; }
    void join(LogicalLine& line);
    void readAsWritten(LogicalLine& line);
    std::map<std::string, std::string, std::less<>>::iterator storeDefinition(LogicalLine& line, std::size_t& pos);
    void define(LogicalLine& line, std::size_t& pos);
    bool roomForDefinition(std::string_view name, std::size_t textSize);
    void store(std::string_view text, int lineNumber);
    void reserveForTheFile();
    void noteName(std::string_view name) { nameStarts_.set(static_cast<unsigned char>(name[0])); }
    // The number's text, in number_.
    std::string_view setNumber(int32_t value)
    {
        char digits[16];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
        number_.assign(digits, written.ptr);
        return number_;
    }

    CScript& store_;
    PhysicalLines input_;
    std::size_t fileSize_;  // 0 when unknown
    bool reserved_ = false;
    LogicalLine line_;
    // The first characters of the macro names and of the constants' (which
    // do not change while the file is read): most tokens are no name, and
    // these tell so without a search of the tables.
    std::bitset<256> nameStarts_;
    std::bitset<256> constantStarts_;
    // The text of a number replacement; macro texts are used where they stand,
    // so that a refused replacement copies nothing.
    std::string number_;
    MacroRepeats repeats_;
    std::size_t runawaySpent_ = 0;  // of kRunawayBudgetPerFile
    int namedRunaways_ = 0;
    int quietRunaways_ = 0;         // runaway lines past that budget, warned about once
    int firstQuietRunaway_ = 0;
    std::size_t definitionBytes_ = 0;  // held by all macro texts, of kDefinitionTextBudget
    bool definitionsFull_ = false;
};

void Preprocessor::run()
{
    readLines();
    if (quietRunaways_ > 0)
        reportWarning(atLine(store_.sourcePath, firstQuietRunaway_), quietRunawaysWarning(quietRunaways_));
}

void Preprocessor::readLines()
{
    std::string_view physical;
    while (input_.next(physical)) {
        // A long script is not read to its end for a program that is stopping.
        if (stopRequested())
            break;
        if (physical.empty() || physical[0] == '#')
            continue;
        const int firstLine = input_.number();
        LogicalLine& line = line_;
        line.start(physical);
        line.budget = quiet() ? kExpansionBudgetAfterRunaways : kExpansionBudgetPerLine;
        line.budget += kExpansionBudgetPerWrittenByte * physical.size();
        repeats_.clear();
        scan(line);
        // Only the last physical line of a joined line can end the script.
        if (line.work == "@end") {
            store("@end", firstLine);
            return;
        }
        if (line.definition)
            continue;
        if (line.joined.empty())
            store(line.work, firstLine);
        else
            store(line.joined + line.work, firstLine);
    }
    store("@end", input_.number() + 1);
}

// Reads the tokens of the work text; a replacement starts the scan again from
// the beginning, unless the replaced token was the last one of the line.
void Preprocessor::scan(LogicalLine& line)
{
    std::size_t pos = 0;
    line.beginPass();
    for (;;) {
        if (!line.expanding) {
            readAsWritten(line);
            return;
        }
        std::string_view token = nextToken(line.work, pos);
        if (token.empty())
            break;
        if (is(line.previous, "Sync"))
            line.syncSeen = true;
        const bool lastInLine = pos == line.work.size();
        std::optional<Replacement> replacement = secondsReplacement(line, token);
        if (replacement && convertWhereItStands(line, token, replacement->text, pos)) {
            if (lastInLine)
                break;
            readConverted(line, replacement->text.size(), pos);
            continue;
        }
        const bool mark = is(token, "\\") || is(token, "Define");
        if (!replacement && !mark)
            replacement = nameReplacement(token);
        if (!replacement && !mark) {
            line.previous = token;
            ++line.passTokens;
            if (std::find(token.begin(), token.end(), '.') != token.end()) {
                if (isDecimalSeconds(token))
                    line.passValue = true;
                else
                    line.passPoints.append(token).push_back(' ');
            }
            continue;
        }
        // Joining, definitions and replacements by search need the line whole.
        // The token ends where the scan stands, in the whole line too.
        if (line.unsettle(pos))
            token = std::string_view(line.work).substr(pos - token.size(), token.size());
        if (is(token, "\\")) {
            join(line);
            pos = 0;
            line.beginPass();
            continue;
        }
        if (is(token, "Define")) {
            line.previous = token;
            line.passDefine = true;
            ++line.passTokens;
            define(line, pos);
            continue;
        }
        if (!replace(line, token, pos - token.size(), *replacement, lastInLine, pos))
            break;
    }
    line.unsettle(pos);
}

// Converts a decimal value where it stands when a rescan from the start would
// provably read everything before it as this pass did: no token before it in
// this pass has the shape of a value (so none of them is one, whatever the
// Sync flag), none that holds a "." holds the value's characters (which hold
// one, so they occur first where the value stands, with no search), no
// definition was read before it, and a token before it is again its previous
// token. The scan goes on at the converted text, which may be a
// macro's name. The text before the value is settled rather than moved, so
// that a long line of values converts in linear time.
bool Preprocessor::convertWhereItStands(LogicalLine& line, std::string_view token, std::string_view text,
                                        std::size_t& pos)
{
    const std::size_t tokenStart = pos - token.size();
    // The line's first token, most often its time: a rescan would read
    // nothing before it and the converted text with no previous token to
    // matter, since digits alone are no decimal value.
    if (line.passTokens == 0 && line.previous.empty() && line.joined.empty() && line.settledEnd == 0 &&
        line.settled.empty() && !line.syncSeen) {
        repeats_.noteChange(tokenStart, token.size(), line.work.size());
        noteFirstMacro(line, token);
        line.work.replace(tokenStart, token.size(), text);
        pos = tokenStart;
        return true;
    }
    if (line.passTokens == 0 || line.passDefine || line.passValue ||
        line.passPoints.find(token) != std::string::npos)
        return false;
    // The converted text is written over the end of the token and what is
    // unsettled before it. It always fits: a value with d digits before its
    // point is at most d + 3 digits of milliseconds (saturated ones have 7 or
    // more), and at least a blank and the token read before it are unsettled.
    const std::size_t at = line.settled.size() + tokenStart - line.settledEnd;
    repeats_.noteChange(at, token.size(), at + line.work.size() - tokenStart);
    noteFirstMacro(line, token);
    line.keepPrevious();
    line.settled.append(line.work, line.settledEnd, tokenStart - line.settledEnd);
    line.settledEnd = pos - text.size();
    std::copy(text.begin(), text.end(), line.work.begin() + static_cast<std::ptrdiff_t>(line.settledEnd));
    pos = line.settledEnd;
    return true;
}

// The milliseconds just written at `pos` are digits: no decimal value, no
// mark, and no constant. Unless a macro's name starts with their first digit,
// they are read here as the scan would read them, without scanning them.
void Preprocessor::readConverted(LogicalLine& line, std::size_t length, std::size_t& pos)
{
    if (nameStarts_[static_cast<unsigned char>(line.work[pos])])
        return;
    line.previous = std::string_view(line.work).substr(pos, length);
    ++line.passTokens;
    pos += length;
}

// Replaces the first occurrence of the token just read and sets where the scan
// goes on; false when it ends. Only macros and constants are charged to the
// budget: a decimal value loses its point when converted, so conversions end
// by themselves however long the line. When the rescan from the start could change
// nothing before the token, it resumes at the token instead: the text before
// it is unchanged, no definition was read before it, the Sync flag has not
// changed in this pass, and the replaced token cannot make the first token of
// the line a converted position.
bool Preprocessor::replace(LogicalLine& line, std::string_view token, std::size_t tokenStart,
                           Replacement replacement, bool lastInLine, std::size_t& pos)
{
    const std::size_t at = line.work.find(token);
    const bool resume = at == tokenStart && line.passTokens > 0 && !line.passDefine &&
                        line.syncSeen == line.passSync && !is(token, "Sync") && !is(token, "duration");
    const std::string_view text = replacement.text;
    const std::size_t newLength = line.work.size() - token.size() + text.size();
    if (replacement.name.empty()) {
        repeats_.noteChange(at, token.size(), line.work.size());
    } else {
        // The scan ends after the line's last token, so the line as it was
        // is needed only when more of it is read.
        if (!line.namesReplaced && !lastInLine) {
            line.beforeNames = line.work;
            line.namesReplaced = true;
        }
        if (!spendBudget(line, replacement.name, at, newLength, resume ? 0 : tokenStart))
            return true;
    }
    // A name was looked up as a constant first: a macro's is no constant's.
    if (replacement.macro) {
        if (line.firstMacro.empty())
            line.firstMacro = token;
    } else if (replacement.name.empty()) {
        noteFirstMacro(line, token);
    }
    if (resume) {
        line.keepPrevious();
        pos = tokenStart;
    } else {
        line.previousText = token;
        line.previous = line.previousText;
        pos = 0;
    }
    line.work.replace(at, token.size(), text);
    if (lastInLine)
        return false;
    // A resumed scan goes on with the pass it was in.
    if (!resume)
        line.beginPass();
    return true;
}

void Preprocessor::noteFirstMacro(LogicalLine& line, std::string_view token)
{
    if (!line.firstMacro.empty() || !nameStarts_[static_cast<unsigned char>(token[0])])
        return;
    if (store_.defines.count(token) != 0 && store_.constants.count(token) == 0)
        line.firstMacro = token;
}

std::optional<Replacement> Preprocessor::secondsReplacement(const LogicalLine& line, std::string_view token)
{
    const bool converted = line.previous.empty() || is(line.previous, "duration") || line.syncSeen;
    if (!converted || !isDecimalSeconds(token))
        return std::nullopt;
    setNumber(secondsToMilliseconds(token));
    return Replacement{std::string_view(), number_};
}

// A symbolic constant wins over a macro of the same name.
std::optional<Replacement> Preprocessor::nameReplacement(std::string_view token)
{
    const auto first = static_cast<unsigned char>(token[0]);
    if (!nameStarts_[first] && !constantStarts_[first])
        return std::nullopt;
    if (constantStarts_[first])
        if (const auto constant = store_.constants.find(token); constant != store_.constants.end())
            return Replacement{constant->first, setNumber(constant->second)};
    if (const auto macro = store_.defines.find(token); macro != store_.defines.end())
        return Replacement{macro->first, macro->second, true};
    return std::nullopt;
}

// Charges one replacement of `name` at `at` to the line's budget; past it,
// once the line has grown too long, or once the name keeps coming back at the
// same place, its macros stop expanding and it stays as it stands. A line
// written longer than that limit is no runaway while it does not grow.
bool Preprocessor::spendBudget(LogicalLine& line, std::string_view name, std::size_t at, std::size_t newLength,
                               std::size_t rescanned)
{
    line.workDone += kReplacementCost + newLength + kRescanCostPerByte * rescanned;
    const bool grownTooLong = newLength > kMaxExpandedLineLength && newLength > line.work.size();
    const bool comesBack = repeats_.keepsComingBack(name, at, line.work.size());
    if (line.workDone <= line.budget && !grownTooLong && !comesBack)
        return true;
    stopExpanding(line, name);
    return false;
}

// A runaway line is left as its physical line stood before its macros: what
// they made of it is no use and may be large.
void Preprocessor::stopExpanding(LogicalLine& line, std::string_view name)
{
    line.expanding = false;
    line.keepPrevious();
    if (line.namesReplaced)
        line.work.swap(line.beforeNames);
    noteRunaway(line, name);
}

// Each runaway line is named until the file's runaway lines are spent (quiet);
// the rest are only counted, for one warning at the end.
void Preprocessor::noteRunaway(const LogicalLine& line, std::string_view name)
{
    store_.runawayLines.push_back(input_.number());
    store_.runawayMacros.push_back(line.firstMacro.empty() ? std::string(name) : line.firstMacro);
    if (!quiet()) {
        reportWarning(atLine(store_.sourcePath, input_.number()), runawayMacroWarning());
        ++namedRunaways_;
    } else if (quietRunaways_++ == 0) {
        firstQuietRunaway_ = input_.number();
    }
    runawaySpent_ += line.workDone + line.joined.size() + line.work.size();
}

// A runaway line, and the lines that continue it, are read again as they
// stand, for their definitions and joining marks only: nothing in them is
// replaced any more.
void Preprocessor::readAsWritten(LogicalLine& line)
{
    std::size_t pos = 0;
    for (std::string_view token = nextToken(line.work, pos); !token.empty(); token = nextToken(line.work, pos)) {
        if (token == "\\") {
            join(line);
            pos = 0;
        } else if (token == "Define") {
            storeDefinition(line, pos);
        }
    }
}

// Drops the last character of the work text, normally the mark itself, and
// goes on with the next physical line, whatever it holds.
void Preprocessor::join(LogicalLine& line)
{
    line.joined.append(line.work, 0, line.work.size() - 1);
    line.keepPrevious();
    std::string_view next;
    line.work = input_.next(next) ? std::string(next) : std::string();
    line.namesReplaced = false;
    line.budget += kExpansionBudgetPerWrittenByte * line.work.size();
    repeats_.clear();
}

// A definition met by the scan; the name becomes the previous token.
void Preprocessor::define(LogicalLine& line, std::size_t& pos)
{
    const auto macro = storeDefinition(line, pos);
    if (macro == store_.defines.end())
        return;
    line.previous = macro->first;
    // Every rescan of a line that macros have grown copies its definitions
    // again, grown as well.
    if (line.workDone > 0) {
        line.workDone += macro->second.size();
        if (line.workDone > line.budget)
            stopExpanding(line, macro->first);
    }
}

// The name is the next token, the text everything after the one character
// that follows the name. Without a name nothing is defined.
std::map<std::string, std::string, std::less<>>::iterator Preprocessor::storeDefinition(LogicalLine& line,
                                                                                       std::size_t& pos)
{
    line.definition = true;
    const std::string_view name = nextToken(line.work, pos);
    if (name.empty())
        return store_.defines.end();
    const std::size_t textStart = std::min(pos + 1, line.work.size());
    if (!roomForDefinition(name, line.work.size() - textStart))
        return store_.defines.end();
    noteName(name);
    const auto macro = store_.defines.try_emplace(std::string(name)).first;
    macro->second.assign(line.work, textStart);
    return macro;
}

bool Preprocessor::roomForDefinition(std::string_view name, std::size_t textSize)
{
    if (definitionsFull_)
        return false;
    const auto old = store_.defines.find(name);
    const std::size_t held = definitionBytes_ - (old == store_.defines.end() ? 0 : old->second.size()) + textSize;
    if (held <= kDefinitionTextBudget) {
        definitionBytes_ = held;
        return true;
    }
    reportWarning(atLine(store_.sourcePath, input_.number()), definitionsFullWarning());
    store_.definitionsFullLine = input_.number();
    definitionsFull_ = true;
    return false;
}

void Preprocessor::store(std::string_view text, int lineNumber)
{
    store_.lines.push_back(text);
    store_.lineNumbers.push_back(lineNumber);
    if (!reserved_ && input_.bytesRead() >= kSampleBytes)
        reserveForTheFile();
}

// Macros and converted seconds make the lines longer or shorter than the
// file: room for the rest of it as its start came out, with a margin, so
// that the text and the line slots are written once rather than copied to
// grow. Room reserved and never written is no resident memory.
void Preprocessor::reserveForTheFile()
{
    reserved_ = true;
    const std::size_t read = input_.bytesRead();
    if (fileSize_ <= read)
        return;
    const auto scaled = [&](std::size_t sample) {
        const double estimate = static_cast<double>(sample) * static_cast<double>(fileSize_) / static_cast<double>(read);
        return static_cast<std::size_t>(estimate * kReserveMargin);
    };
    store_.lines.reserveText(std::max(scaled(store_.lines.textSize()), fileSize_));
    store_.lines.reserveLines(scaled(store_.lines.size()));
    store_.lineNumbers.reserve(scaled(store_.lineNumbers.size()));
}

}  // namespace

// The double nearest to the written value, as strtod reads it, then
// truncated from the extended-precision product so that 0.3 s gives 299 ms.
namespace {

// A value of up to 15 digits with at most 22 after its point is the quotient
// of two doubles that hold the digits and the power of ten exactly, and that
// quotient is rounded as reading the text rounds it; nothing for others.
std::optional<double> shortDecimal(std::string_view token)
{
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    uint64_t digits = 0;
    int count = 0;
    int afterPoint = -1;
    for (const char c : token) {
        if (c == '.') {
            if (afterPoint >= 0)
                break;  // a second point ends the value, as it ends strtod's
            afterPoint = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        if (++count > 15)
            return std::nullopt;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        if (afterPoint >= 0)
            ++afterPoint;
    }
    const int exponent = std::max(afterPoint, 0);
    if (count == 0 || exponent > 22)
        return std::nullopt;
    return static_cast<double>(digits) / kPowersOfTen[exponent];
}

// A double of less than 2^31 times 1000 takes at most 63 bits, so that in
// 64-bit integers it is exact, and truncates as the extended product does.
uint64_t thousandfoldTruncated(double seconds)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    const auto exponent = static_cast<int>(bits >> 52 & 0x7ff);
    if (exponent == 0)
        return 0;  // zero, or far below a millisecond
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
    const int shift = 1075 - exponent;  // seconds = mantissa / 2^shift, and shift > 20
    return shift >= 64 ? 0 : mantissa * 1000 >> shift;
}

}  // namespace

// Held to the clock's range at both ends.
int32_t secondsToMilliseconds(std::string_view token)
{
    const std::optional<double> quick = shortDecimal(token);
    const double seconds = quick ? *quick : std::strtod(std::string(token).c_str(), nullptr);
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    if (seconds >= 0 && seconds < 2147484.0)
        return static_cast<int32_t>(std::min<uint64_t>(thousandfoldTruncated(seconds), kMost));
    const long double ms = static_cast<long double>(seconds) * 1000.0L;
    if (std::isnan(ms))
        return 0;
    if (ms >= static_cast<long double>(kMost))
        return kMost;
    if (ms <= static_cast<long double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(ms);
}

void preprocess(CScript& store, std::FILE* file)
{
    // A file too short for a sample to tell how its lines come out takes
    // about its own size.
    struct stat status {};
    std::size_t fileSize = 0;
    if (fstat(fileno(file), &status) == 0 && status.st_size > 0)
        fileSize = static_cast<std::size_t>(status.st_size);
    store.lines.reserveText(std::min(fileSize, kSampleBytes));
    Preprocessor(store, file, fileSize).run();
}

std::string runawayMacroWarning()
{
    return "macros keep expanding; the line is left as it stands";
}

std::string definitionsFullWarning()
{
    return "the macros' texts pass " + std::to_string(kDefinitionTextBudget >> 20) +
           " MiB; this definition and those after it are ignored";
}

std::string quietRunawaysWarning(int count)
{
    return "macros keep expanding on this line and " + std::to_string(count - 1) +
           " more after it; they are left as they stand";
}
