// Where a moved scene lands: the frame grid, and the snap points near it,
// with module rows found from a row-at-time function alone.
#include "dev/snapping.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Rows of 125 ms up to 2 s, then of 100 ms (a tempo change), and the song's
// end at 3 s.
std::optional<ModuleRow> rowOf(int32_t ms)
{
    if (ms < 0 || ms >= 3000)
        return std::nullopt;
    const int row = ms < 2000 ? ms / 125 : 16 + (ms - 2000) / 100;
    return ModuleRow{row / 64, row % 64};
}

const RowAt kRows = rowOf;
const RowAt kNoModule;

// A scene on track 1 from 1 s to 2 s (line 3) being moved, a sync scene on
// the same track with steps at 2.5 s and 2.7 s, one on track 2 with a step
// at 2.6 s, and a batch at 1.91 s.
ShowMap show()
{
    ShowMap map;
    map.bars.push_back({1000, 2000, 1, 3, BarKind::Picture, "a.jpg", {}});
    map.bars.push_back({2400, 2800, 1, 4, BarKind::Sync, "sync track 0", {2500, 2700}});
    map.bars.push_back({2400, 2800, 2, 5, BarKind::Sync, "sync track 0", {2600}});
    map.batches = {1000, 1910, 2400};
    map.length = 3000;
    return map;
}

}  // namespace

TEST(Snapping, ModuleRowsAreFoundToTheMillisecond)
{
    EXPECT_EQ(rowStartAtOrBefore(kRows, 1090), 1000);
    EXPECT_EQ(rowStartAtOrBefore(kRows, 1000), 1000);
    EXPECT_EQ(rowStartAtOrBefore(kRows, 0), 0);
    EXPECT_EQ(rowStartAfter(kRows, 1000), 1125);
    EXPECT_EQ(rowStartAfter(kRows, 1990), 2000) << "the last row of the first tempo";
    EXPECT_EQ(rowStartAfter(kRows, 2050), 2100);
    EXPECT_EQ(rowStartAfter(kRows, 2950), std::nullopt) << "the song's end is no row";
    EXPECT_EQ(rowStartAtOrBefore(kRows, 3100), std::nullopt);
    EXPECT_EQ(rowStartAfter(kNoModule, 1000), std::nullopt);
}

// Without Shift the nearest grid frame; with it the grid frame at or after
// the nearest point within reach, or the grid when none is that near.
TEST(Snapping, ADropLandsOnTheGridOrOnTheFrameOfTheNearestPoint)
{
    struct Row {
        const char* what;
        int32_t time;
        bool toPoints;
        const RowAt& rows;
        int32_t landing;
    };
    const Row rows[] = {
        {"the grid", 2540, false, kRows, 2533},
        {"a step of the same track", 2540, true, kNoModule, 2500},
        {"not a step of another track", 2610, true, kNoModule, 2616},  // the nearest grid frame
        {"a batch, on the frame after it", 1915, true, kNoModule, 1916},
        {"a row", 1130, true, kRows, 1133},
        {"the scene's own end is none", 2010, true, kNoModule, 2016},
        {"too far from any", 1500, true, kNoModule, 1500},
    };
    const ShowMap map = show();
    const LoopSection loop;
    for (const Row& row : rows) {
        const SnapFacts facts{map, loop, row.rows, 3};
        EXPECT_EQ(snapDrop(row.time, row.toPoints, 50, facts), row.landing) << row.what;
    }
}

TEST(Snapping, StepsGoAFrameOrToTheNextPoint)
{
    const ShowMap map = show();
    LoopSection loop;
    loop.end = 2950;
    const SnapFacts facts{map, loop, kRows, 3};
    EXPECT_EQ(snapStep(1000, 1, false, facts), 1016);
    EXPECT_EQ(snapStep(1000, -1, false, facts), 983);
    EXPECT_EQ(snapStep(0, -1, false, facts), std::nullopt);
    EXPECT_EQ(snapStep(1000, 1, true, facts), 1133) << "the next row, at 1.125 s";
    EXPECT_EQ(snapStep(1000, -1, true, facts), 883) << "the frame that shows the row of 875 ms";
    // 1.133 s is the frame that shows the row of 1.125 s: back from it is
    // the row before.
    EXPECT_EQ(snapStep(1133, -1, true, facts), 1000);
    EXPECT_EQ(snapStep(2900, 1, true, facts), 2950) << "the loop's end, past the last row";
}
