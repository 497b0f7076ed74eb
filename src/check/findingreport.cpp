#include "check/findingreport.h"

#include "base/showpaths.h"

#include <algorithm>
#include <cstring>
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
void appendShortened(std::string& out, std::string_view text, std::size_t most)
{
    if (text.size() <= most) {
        out += text;
        return;
    }
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    out += text.substr(0, end);
    out += "...";
}

void appendPlace(std::string& out, int line, std::string_view asset, const std::string& path)
{
    if (!asset.empty()) {
        out += dataPath(std::string(asset));
        return;
    }
    out += path;
    if (line != 0) {
        out += ':';
        out += std::to_string(line);
    }
}

// A finding's place: its line, or the file of data/ it is about.
struct Place {
    int line;
    std::string_view asset;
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

// The empty text, the asset of most findings, is held first and found
// without a search.
Report::Report()
{
    textEnds_.push_back({0, 0});
    onlySayer_.push_back(kNoFinding);
}

void Report::error(int line, std::string_view message)
{
    add(Severity::Error, line, message, {});
}

void Report::warning(int line, std::string_view message)
{
    add(Severity::Warning, line, message, {});
}

void Report::assetError(std::string_view name, std::string_view message)
{
    add(Severity::Error, 0, message, name);
}

void Report::assetWarning(std::string_view name, std::string_view message)
{
    add(Severity::Warning, 0, message, name);
}

void Report::assetNote(std::string_view name, std::string_view message)
{
    add(Severity::Note, 0, message, name);
}

// A line whose macros bring back the same words says the same thing many
// times; once is enough. Looked up by hash, as a script can have a finding
// on each of its many lines; but a finding whose message is new to the
// report cannot have been said, and most findings of a long script are
// such, so a message's findings join the set only once it comes again.
void Report::add(Severity severity, int line, std::string_view message, std::string_view asset)
{
    const std::size_t textsBefore = textEnds_.size();
    const uint32_t messageAt = textPosition(message);
    const bool newMessage = textEnds_.size() > textsBefore;
    const Held held{severity, line, messageAt, textPosition(asset)};
    const auto position = static_cast<uint32_t>(findings_.size());
    if (newMessage) {
        onlySayer_[messageAt] = position;
        findings_.push_back(held);
        return;
    }
    if (onlySayer_[messageAt] != kNoFinding) {
        remember(onlySayer_[messageAt]);
        onlySayer_[messageAt] = kNoFinding;
    }
    findings_.push_back(held);
    if (remember(position) != position)
        findings_.pop_back();
}

uint32_t Report::remember(uint32_t position)
{
    const Held& held = findings_[position];
    const uint64_t texts = uint64_t{held.message} << 32 | held.asset;
    const uint64_t hash = texts ^ uint64_t{static_cast<uint32_t>(held.line)} * 0x9E3779B97F4A7C15u;
    return said_.insert(position, hash, [&](uint32_t other) {
        const Held& x = findings_[other];
        return x.line == held.line && x.message == held.message && x.asset == held.asset;
    });
}

uint32_t Report::textPosition(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto position = static_cast<uint32_t>(textEnds_.size());
    const uint32_t found = textSet_.insert(position, std::hash<std::string_view>()(text),
                                           [&](uint32_t other) { return this->text(other) == text; });
    if (found == position) {
        holdText(text);
        onlySayer_.push_back(kNoFinding);
    }
    return found;
}

void Report::holdText(std::string_view text)
{
    constexpr std::size_t kTextBlock = std::size_t{1} << 16;
    if (textBlocks_.empty() || textBlocks_.back().size() + text.size() > textBlocks_.back().capacity())
        textBlocks_.emplace_back().reserve(std::max(kTextBlock, text.size()));
    std::string& block = textBlocks_.back();
    block += text;
    textEnds_.push_back({static_cast<uint32_t>(textBlocks_.size() - 1), static_cast<uint32_t>(block.size())});
}

std::string_view Report::text(uint32_t position) const
{
    if (position == 0)
        return {};
    const TextEnd& end = textEnds_[position];
    const TextEnd& before = textEnds_[position - 1];
    const uint32_t start = before.block == end.block ? before.end : 0;
    return std::string_view(textBlocks_[end.block]).substr(start, end.end - start);
}

Finding Report::finding(const Held& held) const
{
    return {held.severity, held.line, std::string(text(held.message)), std::string(text(held.asset))};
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
    const auto before = [this](std::size_t a, std::size_t b) {
        const Held& x = findings_[a];
        const Held& y = findings_[b];
        return comesBefore({x.line, text(x.asset)}, {y.line, text(y.asset)});
    };
    // The checks mostly find in file order already.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// Gathered and written in large pieces: the standard error stream is
// unbuffered, and a report of many findings would be a write for each line.
void Report::print(std::FILE* out, const std::string& path, const WrittenScript& written) const
{
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string piece;
    for (const std::size_t index : fileOrder()) {
        const Held& held = findings_[index];
        const std::string_view asset = text(held.asset);
        appendPlace(piece, held.line, asset, path);
        piece += ": ";
        piece += severityName(held.severity);
        piece += ": ";
        piece += untilNul(text(held.message));
        piece += '\n';
        if (asset.empty() && held.line > 0) {
            piece += "    ";
            appendShortened(piece, untilNul(written.line(held.line)), kMostQuotedLine);
            piece += '\n';
        }
        if (piece.size() >= kPiece) {
            std::fwrite(piece.data(), 1, piece.size(), out);
            piece.clear();
        }
    }
    std::fwrite(piece.data(), 1, piece.size(), out);
}

std::string findingPlace(const Finding& finding, const std::string& path)
{
    std::string place;
    appendPlace(place, finding.line, finding.asset, path);
    return place;
}

std::string quoted(std::string_view word)
{
    return quotedIn({}, word, {});
}

std::string quotedIn(std::string_view before, std::string_view word, std::string_view after)
{
    std::string text;
    text.reserve(before.size() + std::min(word.size(), kMostQuotedWord) + std::strlen("\"...\"") + after.size());
    text += before;
    text += '"';
    appendShortened(text, word, kMostQuotedWord);
    text += '"';
    text += after;
    return text;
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
