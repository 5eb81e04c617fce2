// The eleven wall layouts: formulas of the field size.
#include "EngineFixture.h"

#include <ostream>

#include "game/TileSlots.h"
#include "game/Walls.h"

namespace zarn::testing {
namespace {

struct NamedCell {
  int column;
  int row;
  // A kind of -1 means that no wall record lies on the cell. The other kinds appear as tiles in
  // the last engine test on a 30-cell field below.
  int kind; // of the record drawn last on that cell
};

struct LayoutCase {
  int level;
  // The number of records the layout itself needs, without the parked ones that fill up the table.
  std::size_t used;
  std::vector<NamedCell> cells;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

// The kind the field shows at a cell: the last used record there wins.
int visibleKind(const WallLayout& layout, int column, int row) {
  // The loop must not stop at the first match. Where two bars cross, the later record replaces the
  // earlier one, just as it does when the walls are drawn in order.
  int kind = -1;
  for (std::size_t i = 0; i < layout.used; ++i) {
    if (layout.records[i].at == Position{column * 9, row * 9}) {
      kind = layout.records[i].Kind;
    }
  }
  return kind;
}

// The layout depends only on level, field size and cell size, so these cases need no engine.
class Layouts30 : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts30, MatchTheWorkedExample) {
  const LayoutCase& c = GetParam();
  const WallLayout layout = buildWallLayout(c.level, 30, 9);
  EXPECT_EQ(layout.used, c.used);
  ASSERT_EQ(layout.records.size(), WallRecords);
  for (const NamedCell& cell : c.cells) {
    EXPECT_EQ(visibleKind(layout, cell.column, cell.row), cell.kind)
        << "cell (" << cell.column << ", " << cell.row << ")";
  }
  // Records past the used ones all lie on the bottom right cell, pixel (261, 261), with kind 0.
  // Level 0 uses none, so its whole table is parked there.
  for (std::size_t i = layout.used; i < layout.records.size(); ++i) {
    EXPECT_EQ(layout.records[i].at, (Position{29 * 9, 29 * 9})) << "parked record " << i;
    EXPECT_EQ(layout.records[i].Kind, 0);
  }
}

// The cells listed are mostly ends of bars and crossings, and the count checks what lies between.
// Level 1 fills columns 4 to 25, which is 22 records. Level 2 fills columns 0 to 13 and 17 to 29,
// which is 14 + 13 = 27, and leaves a gap of three cells.
INSTANTIATE_TEST_SUITE_P(
    Levels, Layouts30,
    ::testing::Values(
        LayoutCase{0, 0, {}},
        LayoutCase{1, 22, {{4, 14, 0}, {25, 14, 0}, {3, 14, -1}, {26, 14, -1}}},
        LayoutCase{
            2, 27, {{0, 14, 6}, {13, 14, 0}, {14, 14, -1}, {16, 14, -1}, {17, 14, 0}, {29, 14, 6}}},
        LayoutCase{3, 44, {{9, 4, 1}, {9, 25, 1}, {20, 4, 1}, {20, 25, 1}}},
        LayoutCase{4, 44, {{4, 14, 0}, {15, 14, 6}, {15, 4, 1}, {15, 25, 1}}},
        LayoutCase{5, 48, {{7, 7, 1}, {7, 14, 6}, {22, 14, 6}, {15, 14, 0}, {22, 22, 1}}},
        LayoutCase{6,
                   59,
                   {{4, 19, 2},
                    {17, 19, 2},
                    {13, 19, 3},
                    {25, 19, 3},
                    {4, 9, 4},
                    {25, 9, 5},
                    {5, 9, 0},
                    {24, 9, 0},
                    {4, 18, 1},
                    {15, 19, -1}}},
        LayoutCase{7, 82, {{7, 14, 6}, {22, 14, 6}, {15, 14, 6}, {15, 4, 1}, {7, 25, 1}}},
        LayoutCase{8,
                   46,
                   {{0, 14, 6},
                    {29, 14, 6},
                    {15, 0, 6},
                    {15, 29, 6},
                    {11, 14, 0},
                    {12, 14, -1},
                    {15, 10, 1},
                    {15, 11, -1},
                    {15, 18, 1}}},
        LayoutCase{
            9, 57, {{0, 14, 6}, {12, 14, 6}, {18, 14, 6}, {29, 14, 6}, {12, 7, 1}, {18, 22, 1}}},
        LayoutCase{10, 69, {{7, 29, 6}, {14, 0, 6}, {21, 29, 6}, {7, 7, 1}, {14, 22, 1}}}));

// One more column makes the bar one record longer and leaves the margin of four cells on both
// sides as it was: columns 0 to 3 and 27 to 30.
TEST(Layouts, OddFieldKeepsTheShape) {
  const WallLayout layout = buildWallLayout(1, 31, 9);
  EXPECT_EQ(layout.used, 23u); // row 14, columns 4..26
  EXPECT_EQ(visibleKind(layout, 4, 14), 0);
  EXPECT_EQ(visibleKind(layout, 26, 14), 0);
  EXPECT_EQ(visibleKind(layout, 27, 14), -1);
}

// Columns 0 and 11 are the border, so the bar covers columns 1 to 10 and needs ten records.
TEST(Layouts, SmallFieldBarsReachFromFirstToLastInnerCell) {
  const WallLayout layout = buildWallLayout(1, 12, 9); // S = 1
  EXPECT_EQ(visibleKind(layout, 1, 5), 0);
  EXPECT_EQ(visibleKind(layout, 10, 5), 0);
  EXPECT_EQ(layout.used, 10u);
}

struct GrowthCase {
  int level;
  int firstTooLarge; // smallest field whose layout needs more than 200 records
};

void PrintTo(const GrowthCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class LargeFields : public ::testing::TestWithParam<GrowthCase> {};

// Each case tests both sides of its limit. One cell below, the table keeps its fixed size and has
// parked records if there is room. At the limit it is exactly as long as the layout, with none
// parked.
TEST_P(LargeFields, TableGrowsExactlyWhereTheLayoutOutgrowsIt) {
  const GrowthCase c = GetParam();
  const WallLayout below = buildWallLayout(c.level, c.firstTooLarge - 1, 9);
  const WallLayout above = buildWallLayout(c.level, c.firstTooLarge, 9);
  EXPECT_LE(below.used, WallRecords);
  EXPECT_EQ(below.records.size(), WallRecords);
  EXPECT_GT(above.used, WallRecords);
  EXPECT_EQ(above.records.size(), above.used);
  // A larger table must still keep every record inside the field. Positions are pixels, so the
  // bound is the field size times 9.
  for (const Wall& wall : above.records) {
    EXPECT_TRUE(wall.at.x >= 0 && wall.at.y >= 0 && wall.at.x < c.firstTooLarge * 9 &&
                wall.at.y < c.firstTooLarge * 9);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeFields,
                         ::testing::Values(GrowthCase{7, 78}, GrowthCase{10, 88},
                                           GrowthCase{9, 101}, GrowthCase{6, 102},
                                           GrowthCase{8, 108}, GrowthCase{5, 129},
                                           GrowthCase{3, 149}, GrowthCase{4, 149},
                                           GrowthCase{2, 204}, GrowthCase{1, 299}));

// Ties the kinds of the layout cases to tiles: 0 is the horizontal edge, 1 the vertical edge, 2 to
// 5 the corners and 6 the junction. The slots are read right after chooseLevel, so the field has
// to be drawn without waiting for a tick.
TEST_F(EngineTest, ParkedRecordsPaintTheBottomRightCornerAndJunctionsShow) {
  EXPECT_EQ(slot(29, 29), tiles::HorizontalEdge);
  engine.chooseLevel(4);
  EXPECT_EQ(slot(15, 14), tiles::Junction) << "the crossing is a junction";
  EXPECT_EQ(slot(4, 14), tiles::HorizontalEdge);
  EXPECT_EQ(slot(15, 4), tiles::VerticalEdge);
  EXPECT_EQ(s().Body[0], at(16, 26)) << "level 4 starts one column right";
  engine.chooseLevel(6);
  EXPECT_EQ(slot(4, 19), tiles::TopRightCorner);
  EXPECT_EQ(slot(13, 19), tiles::TopLeftCorner);
  EXPECT_EQ(slot(4, 9), tiles::BottomRightCorner);
  EXPECT_EQ(slot(25, 9), tiles::BottomLeftCorner);
}

class TenCellField : public EngineTest {
protected:
  TenCellField() : EngineTest(10) {}
};

// Walls may lie under the snake at the start, because a tick tests only the cell the head enters.
// From (6, 6) a step left reaches a free cell, while a step up meets the bar and costs a life.
// Choosing the level again puts the snake back for the second try.
TEST_F(TenCellField, ZigzagStandsOnTheStartCellsButOnlyTheHeadIsTested) {
  engine.chooseLevel(10);
  EXPECT_EQ(s().Body[0], at(6, 6));
  s().Foods.clear();
  engine.steer(Steering::Left);
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 3) << "a first step aside survives";
  engine.chooseLevel(10);
  s().Foods.clear();
  engine.steer(Steering::Up);
  engine.gameClockTick();
  EXPECT_EQ(s().Lives, 2) << "a first step up runs into the bar";
}

} // namespace
} // namespace zarn::testing
