#include "check/findingreport.h"

#include "base/showpaths.h"

#include <algorithm>
#include <functional>

const char* severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        break;
    }
    return "note";
}

namespace {

// What a terminal is shown of a text: a NUL byte in a script line ends it.
std::string_view untilNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// Longer than any line an author writes: a longer one is quoted cut short.
constexpr std::size_t kMostQuotedLine = 512;
// Longer than any file name.
constexpr std::size_t kMostQuotedWord = 256;

// At most `most` bytes of the text, cut before a character that UTF-8 spreads
// over several bytes, and "..." when it was cut: a hostile script's line or
// word quoted under each of its findings must not make the report huge.
std::string shortened(std::string_view text, std::size_t most)
{
    if (text.size() <= most)
        return std::string(text);
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "...";
}

// A finding's place: its line, or the file of data/ it is about.
struct Place {
    int line;
    const std::string& asset;
};

bool comesBefore(const Place& a, const Place& b)
{
    if (a.asset.empty() != b.asset.empty())
        return a.asset.empty();
    if (!a.asset.empty())
        return a.asset < b.asset;
    const bool aWhole = a.line == 0;
    const bool bWhole = b.line == 0;
    if (aWhole != bWhole)
        return bWhole;
    return a.line < b.line;
}

}  // namespace

void Report::error(int line, std::string message)
{
    add(Severity::Error, line, std::move(message), {});
}

void Report::warning(int line, std::string message)
{
    add(Severity::Warning, line, std::move(message), {});
}

void Report::assetError(const std::string& name, std::string message)
{
    add(Severity::Error, 0, std::move(message), name);
}

void Report::assetWarning(const std::string& name, std::string message)
{
    add(Severity::Warning, 0, std::move(message), name);
}

void Report::assetNote(const std::string& name, std::string message)
{
    add(Severity::Note, 0, std::move(message), name);
}

std::size_t Report::HeldHash::operator()(std::size_t index) const
{
    const Held& held = (*findings)[index];
    const uint64_t texts = uint64_t{held.message} << 32 | held.asset;
    return std::hash<uint64_t>()(texts) ^ std::hash<int>()(held.line) * 0x9E3779B97F4A7C15u;
}

bool Report::HeldEqual::operator()(std::size_t a, std::size_t b) const
{
    const Held& x = (*findings)[a];
    const Held& y = (*findings)[b];
    return x.line == y.line && x.message == y.message && x.asset == y.asset;
}

// A line whose macros bring back the same words says the same thing many
// times; once is enough. Looked up by hash, as a script can have a finding
// on each of its many lines.
void Report::add(Severity severity, int line, std::string message, const std::string& asset)
{
    findings_.push_back({severity, line, textPosition(std::move(message)), textPosition(asset)});
    if (!said_.insert(findings_.size() - 1).second)
        findings_.pop_back();
}

uint32_t Report::textPosition(std::string text)
{
    const auto [it, added] = textPositions_.emplace(std::move(text), static_cast<uint32_t>(texts_.size()));
    if (added)
        texts_.push_back(&it->first);
    return it->second;
}

Finding Report::finding(const Held& held) const
{
    return {held.severity, held.line, *texts_[held.message], *texts_[held.asset]};
}

bool Report::hasErrors() const
{
    return std::any_of(findings_.begin(), findings_.end(),
                       [](const Held& f) { return f.severity == Severity::Error; });
}

std::vector<Finding> Report::inFileOrder() const
{
    std::vector<Finding> ordered;
    ordered.reserve(findings_.size());
    for (const std::size_t index : fileOrder())
        ordered.push_back(finding(findings_[index]));
    return ordered;
}

std::vector<std::size_t> Report::fileOrder() const
{
    std::vector<std::size_t> order(findings_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const Held& x = findings_[a];
        const Held& y = findings_[b];
        return comesBefore({x.line, *texts_[x.asset]}, {y.line, *texts_[y.asset]});
    });
    return order;
}

// Gathered and written in large pieces: the standard error stream is
// unbuffered, and a report of many findings would be a write for each line.
void Report::print(std::FILE* out, const std::string& path, const WrittenScript& written) const
{
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string text;
    for (const std::size_t index : fileOrder()) {
        const Finding f = finding(findings_[index]);
        text += findingPlace(f, path) + ": " + severityName(f.severity) + ": ";
        text += untilNul(f.message);
        text += "\n";
        if (f.asset.empty() && f.line > 0) {
            text += "    ";
            text += shortened(untilNul(written.line(f.line)), kMostQuotedLine);
            text += "\n";
        }
        if (text.size() >= kPiece) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
}

std::string findingPlace(const Finding& finding, const std::string& path)
{
    if (!finding.asset.empty())
        return dataPath(finding.asset);
    if (finding.line == 0)
        return path;
    return path + ":" + std::to_string(finding.line);
}

std::string quoted(std::string_view word)
{
    return "\"" + shortened(word, kMostQuotedWord) + "\"";
}

std::string quotedList(const std::vector<std::string>& words, std::size_t most)
{
    const std::size_t shown = std::min(words.size(), most);
    std::string list;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            list += i + 1 == words.size() ? " and " : ", ";
        list += quoted(words[i]);
    }
    if (shown < words.size())
        list += " and " + std::to_string(words.size() - shown) + " more";
    return list;
}
