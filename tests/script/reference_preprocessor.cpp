/*
 * Reduces a script to its logical lines with one simple loop: take a token, replace it if it is a
 * value, constant or macro, and start again at the beginning of the line. The rescan forgets the
 * position but not the previous token or the Sync flag, and the results depend on that. Macros
 * live for the whole text, the other state for one logical line. Both limits exist because a macro
 * that brings back its own name would never let the loop end.
 */
#include "reference_preprocessor.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// The token at or after pos, with pos moved past it.
std::string tokenAt(const std::string& s, std::size_t& pos)
{
    while (pos < s.size() && blank(s[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < s.size() && !blank(s[pos]))
        ++pos;
    return s.substr(start, pos - start);
}

// Needs at least one digit and one point and nothing else: "1.2.3" and ".5" pass, "+1.5", "2" and
// "." do not.
bool decimal(const std::string& t)
{
    return t.find_first_not_of("0123456789.") == std::string::npos && t.find('.') != std::string::npos &&
           t.find_first_of("0123456789") != std::string::npos;
}

std::string milliseconds(const std::string& t)
{
    // strtod stops where the number ends, so "1.2.3" counts as 1.2. The wider product keeps 0.3
    // just below 300, where a double would round up to it.
    const long double ms = static_cast<long double>(std::strtod(t.c_str(), nullptr)) * 1000.0L;
    // The bound is tested before the cast, which is undefined for values that do not fit, such as
    // infinity.
    return std::to_string(ms >= 2147483647.0L ? 2147483647L : static_cast<long>(ms));
}

// Holds only a few of the loader's constants; a script that uses another one would be judged
// wrongly.
const std::map<std::string, std::string> kConstants{
    {"GL_ONE", "1"}, {"GL_ZERO", "0"}, {"GL_SRC_ALPHA", "770"}, {"GL_LIGHT1", "1"}};

}  // namespace

std::optional<std::vector<std::string>> referencePreprocess(const std::string& text, int maxReplacements,
                                                            std::size_t maxLength)
{
    std::vector<std::string> physical;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        physical.push_back(l);
    std::map<std::string, std::string> defines;
    std::vector<std::string> lines;
    std::size_t next = 0;
    while (next < physical.size()) {
        std::string work = physical[next++];
        if (work.empty() || work[0] == '#')
            continue;
        std::string joined, previous, last;
        bool sync = false, definition = false;
        int replacements = 0;
        std::size_t pos = 0;
        for (;;) {
            const std::string token = tokenAt(work, pos);
            if (token.empty())
                break;
            previous = last;
            sync = sync || previous == "Sync";
            std::string replacement;
            bool replace = false;
            // Tested before the macros, so a value in a converted position is converted even if a
            // macro has its name.
            if (decimal(token) && (previous.empty() || previous == "duration" || sync)) {
                replacement = milliseconds(token);
                replace = true;
            } else if (token == "\\") {
                joined += work.substr(0, work.size() - 1);
                work = next < physical.size() ? physical[next++] : "";
                pos = 0;
                continue;
            } else if (token == "Define") {
                definition = true;
                last = token;
                const std::string name = tokenAt(work, pos);
                if (!name.empty()) {
                    // Skips the one blank after the name; the min keeps substr in range when the
                    // name ends the line.
                    defines[name] = work.substr(std::min(pos + 1, work.size()));
                    last = name;
                }
                continue;
            } else if (kConstants.count(token) || defines.count(token)) {
                replacement = kConstants.count(token) ? kConstants.at(token) : defines.at(token);
                replace = true;
            }
            last = token;
            if (!replace)
                continue;
            if (++replacements > maxReplacements)
                return std::nullopt;
            // Must be taken before the replacement changes the line's length.
            const bool atEnd = pos == work.size();
            work.replace(work.find(token), token.size(), replacement);
            if (work.size() > maxLength)
                return std::nullopt;
            if (atEnd)
                break;
            pos = 0;
        }
        // Compares without joined, so an "@end" reached through a join ends the script and drops
        // what was joined.
        if (work == "@end") {
            lines.push_back("@end");
            return lines;
        }
        if (!definition)
            lines.push_back(joined + work);
    }
    lines.push_back("@end");
    return lines;
}
