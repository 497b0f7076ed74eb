// The player's scan resumes after a replacement where a rescan from the start
// could change nothing; on random scripts full of the scan's quirks it must
// keep exactly what the plain rescan keeps.
#include "reference_preprocessor.h"
#include "script_fixture.h"
#include "script/scriptstore.h"
#include "script/preprocess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The scan's quirks lie in joins, "duration" and "Sync" turned by macros,
// decimals in odd places and names inside longer tokens; they come often.
const std::vector<std::string> kWords{
    "1.5", "0.3", ".5", "2", "12", "1.0", "Sync", "Sync", "duration", "duration", "Define", "\\", "\\", "X",
    "Y", "IN", "INTRO", "GL_ONE", "GL_ONEX", "GL_SRC_ALPHA", "a", "to", "@end", "#", "Xa"};
// A value converted where it stands depends on the text before it: a point
// in an earlier token ("x.y"), the value's characters inside one ("a1.5",
// "x.1.5", "21.55"),
// the same value again, converted digits that name a macro ("1500"), and
// values that grow the most ("9.", "9999999.") or saturate.
const std::vector<std::string> kValues{
    "1.5", "1.5", "0.3", ".5", "9.", "9999999.", "99999999.9", "00.25", "2", "1500", "500", "a1.5", "21.55",
    "1.5.1", "+1.5", "x.y", "x.1.5", "X", "IN", "GL_ONE", "duration", "Define", "\\"};
const std::vector<std::string> kMacroNames{
    "X", "Y", "IN", "Sync", "duration", "duration", "GL_ONE", "a", "1.5", "1500", "500", "9000"};
const std::vector<std::string> kGaps{" ", " ", " ", "  ", "\t"};

class ScriptGenerator {
public:
    explicit ScriptGenerator(unsigned seed) : random_(seed) {}

    std::string script()
    {
        std::string text;
        const int lineCount = pick(1, 8);
        for (int i = 0; i < lineCount; ++i)
            text += (pick(0, 3) == 0 ? valueLine() : line()) + "\n";
        return text;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    template <typename T>
    const T& any(const std::vector<T>& items) { return items[pick(0, static_cast<int>(items.size()) - 1)]; }

    std::string line()
    {
        std::string text = pick(0, 3) == 0 ? "Define " + any(kMacroNames) + " " : "";
        const int wordCount = pick(0, 6);
        for (int i = 0; i < wordCount; ++i)
            text += (i ? any(kGaps) : "") + any(kWords);
        return text;
    }

    // Many values in converted positions, as on a sync track or after a
    // "duration", with the odd token among them.
    std::string valueLine()
    {
        std::string text = pick(0, 2) == 0 ? "1.0 a duration" : "Sync";
        const int valueCount = pick(1, 30);
        for (int i = 0; i < valueCount; ++i)
            text += any(kGaps) + (pick(0, 5) == 0 ? any(kWords) : any(kValues));
        return text;
    }

    std::mt19937 random_;
};

// The player's preprocessing of `text`, read from memory.
CScript preprocessedInMemory(std::string text)
{
    CScript store;
    store.defineInit();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(text.data(), text.size(), "r"), std::fclose);
    preprocess(store, file.get());
    return store;
}

}  // namespace

TEST(ScanEquivalence, ResumingKeepsWhatARescanFromTheStartKeeps)
{
    constexpr int kScripts = 6000;
    // Beyond these the script counts as runaway.
    constexpr int kReferenceReplacements = 200;
    constexpr std::size_t kReferenceLength = 2000;
    ScriptGenerator generator(20240607);
    int compared = 0;
    testing::internal::CaptureStderr();
    for (int i = 0; i < kScripts; ++i) {
        const std::string text = generator.script();
        const auto expected = referencePreprocess(text, kReferenceReplacements, kReferenceLength);
        if (!expected)
            continue;
        const CScript store = preprocessedInMemory(text);
        ASSERT_TRUE(store.runawayLines.empty()) << "a line that ends was taken for a runaway one:\n" << text;
        ++compared;
        ASSERT_EQ(linesOf(store.lines), *expected) << "script:\n" << text;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(compared, kScripts * 8 / 10);
}
