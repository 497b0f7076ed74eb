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

bool comesBefore(const Finding& a, const Finding& b)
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
    add({Severity::Error, line, std::move(message), {}});
}

void Report::warning(int line, std::string message)
{
    add({Severity::Warning, line, std::move(message), {}});
}

void Report::assetError(const std::string& name, std::string message)
{
    add({Severity::Error, 0, std::move(message), name});
}

void Report::assetWarning(const std::string& name, std::string message)
{
    add({Severity::Warning, 0, std::move(message), name});
}

void Report::assetNote(const std::string& name, std::string message)
{
    add({Severity::Note, 0, std::move(message), name});
}

namespace {

uint64_t hashOf(const Finding& f)
{
    const uint64_t message = std::hash<std::string_view>()(f.message);
    const uint64_t asset = std::hash<std::string_view>()(f.asset);
    return message ^ (asset + 0x9e3779b97f4a7c15u + (message << 6) + (message >> 2)) ^
           static_cast<uint64_t>(static_cast<uint32_t>(f.line)) * 0xff51afd7ed558ccdu;
}

}  // namespace

// A line whose macros bring back the same words says the same thing many
// times; once is enough. Looked up by hash, as a script can have a finding on
// each of its many lines.
void Report::add(Finding finding)
{
    if (said_.size() < 2 * (findings_.size() + 1))
        growSaid();
    const uint64_t hash = hashOf(finding);
    const std::size_t mask = said_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const uint32_t held = said_[at];
        if (held == 0) {
            said_[at] = static_cast<uint32_t>(findings_.size() + 1);
            hashes_.push_back(hash);
            findings_.push_back(std::move(finding));
            return;
        }
        const Finding& known = findings_[held - 1];
        if (hashes_[held - 1] == hash && known.line == finding.line && known.message == finding.message &&
            known.asset == finding.asset)
            return;
    }
}

// Twice the slots, each finding put back by its hash.
void Report::growSaid()
{
    said_.assign(std::max<std::size_t>(64, 2 * said_.size()), 0);
    const std::size_t mask = said_.size() - 1;
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
        std::size_t at = hashes_[i] & mask;
        while (said_[at] != 0)
            at = (at + 1) & mask;
        said_[at] = static_cast<uint32_t>(i + 1);
    }
}

bool Report::hasErrors() const
{
    return std::any_of(findings_.begin(), findings_.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

std::vector<Finding> Report::inFileOrder() const
{
    std::vector<Finding> ordered;
    ordered.reserve(findings_.size());
    for (const std::size_t index : fileOrder())
        ordered.push_back(findings_[index]);
    return ordered;
}

std::vector<std::size_t> Report::fileOrder() const
{
    std::vector<std::size_t> order(findings_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return comesBefore(findings_[a], findings_[b]); });
    return order;
}

// Gathered and written in large pieces: the standard error stream is
// unbuffered, and a report of many findings would be a write for each line.
void Report::print(std::FILE* out, const std::string& path, const WrittenScript& written) const
{
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string text;
    for (const std::size_t index : fileOrder()) {
        const Finding& f = findings_[index];
        text += findingPlace(f, path) + ": " + severityName(f.severity) + ": ";
        text += untilNul(f.message);
        text += "\n";
        if (f.asset.empty() && f.line > 0) {
            text += "    ";
            text += untilNul(written.line(f.line));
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
    return "\"" + std::string(word) + "\"";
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
