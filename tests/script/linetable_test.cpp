// The line table that holds the script's lines end to end: the scene table
// takes its lines out of the loaded ones, which keep the option section.
#include "script/linetable.h"
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Fills the table one line at a time, so the lines lie in it in the order of the list.
LineTable tableOf(const Lines& lines)
{
    LineTable table;
    for (const std::string& line : lines)
        table.push_back(line);
    return table;
}

TEST(LineTable, MovedLinesLeaveTheLinesBeforeThem)
{
    // The empty line and the single blank are there on purpose: with lines stored end to end, a
    // wrong offset shows first at lines of length 0 or 1.
    const Lines loaded{"Default 800x600", "", "@sync", "0 a", " ", "1000 b", "@end"};
    struct Case {
        const char* name;
        Lines alreadyThere;
        std::size_t first;
        std::size_t last;
        Lines moved;
        Lines kept;
    };
    const Case cases[] = {
        {"into an empty table", {}, 3, 6, {"0 a", " ", "1000 b"}, {"Default 800x600", "", "@sync"}},
        {"after lines already there", {"x"}, 3, 6, {"x", "0 a", " ", "1000 b"}, {"Default 800x600", "", "@sync"}},
        {"from the first line", {}, 0, 2, {"Default 800x600", ""}, {}},
        {"none", {}, 6, 6, {}, {"Default 800x600", "", "@sync", "0 a", " ", "1000 b"}},
        {"past the end", {}, 5, 99, {"1000 b", "@end"}, {"Default 800x600", "", "@sync", "0 a", " "}},
    };
    for (const Case& c : cases) {
        LineTable from = tableOf(loaded);
        LineTable to = tableOf(c.alreadyThere);
        from.moveLinesTo(to, c.first, c.last);
        EXPECT_EQ(linesOf(to), c.moved) << c.name;
        EXPECT_EQ(linesOf(from), c.kept) << c.name;
        // Appending after the move shows that both tables still know where their text ends.
        from.push_back("more");
        EXPECT_EQ(from.back(), "more") << c.name << ": the kept table takes further lines";
        to.push_back("next");
        EXPECT_EQ(to.back(), "next") << c.name << ": the table moved to takes further lines";
        EXPECT_EQ(to.size(), c.moved.size() + 1) << c.name;
    }
}

}  // namespace
