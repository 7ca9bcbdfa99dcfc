// The layout of test molecules in columns: margins, the side-image lane,
// widths, spacing, the four top alignments and the two bottom ones, sized
// and fixed containers, and more columns than the page tables use.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/UILayoutManager.h"
#include "uicomponent/UIMoleculeContainer.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqgui/MoleculeTestSupport.h"

using kqguitest::ColumnShape;
using kqguitest::MoleculeShape;

namespace {

constexpr int kText = 16;       // a molecule of no container type
constexpr int kComposite = 2;   // a container-type molecule

struct Placed {
    int x, y, columnWidth, width;
};

struct LayoutCase {
    std::string name;
    std::vector<ColumnShape> columns;
    int height;  // the container's own height (pages)
    bool sizeContainer;
    std::vector<Placed> expected;  // in creation order
    std::pair<int, int> size;      // the container's size afterwards
};

MoleculeShape Molecule(int alignment, int width, int height, int before = 0, int after = 0) {
    MoleculeShape shape;
    shape.alignment = alignment;
    shape.width = width;
    shape.height = height;
    shape.spacingBefore = before;
    shape.spacingAfter = after;
    return shape;
}

MoleculeShape WithType(MoleculeShape shape, int type) {
    shape.type = type;
    return shape;
}

MoleculeShape WithSideImage(MoleculeShape shape) {
    shape.sideImage = true;
    return shape;
}

MoleculeShape AtOffset(int offset, int width) {
    MoleculeShape shape = Molecule(3, width, 10);
    shape.offset = offset;
    return shape;
}

ColumnShape Column(std::vector<MoleculeShape> molecules, bool laneOnDemand = true, int laneWidth = 0) {
    ColumnShape column;
    column.laneOnDemand = laneOnDemand;
    column.laneWidth = laneWidth;
    column.molecules = std::move(molecules);
    return column;
}

// Columns are 200 wide with margins 7 and 5 (usable 188, content 7 to 195);
// the container's margins are 5 and 5.
const std::vector<LayoutCase>& Cases() {
    static const std::vector<LayoutCase> cases = {
        {"NoColumnsSized", {}, 0, true, {}, {0, 24}},
        {"NoColumnsPage", {}, 150, false, {}, {0, 150}},
        {"LaneOnDemandWithoutSideImage", {Column({Molecule(0, 0, 10), Molecule(0, 0, 12)})}, 150, false,
         {{7, 5, 188, 188}, {7, 15, 188, 188}}, {0, 150}},
        {"LaneOnDemandWithASideImage",
         {Column({Molecule(0, 0, 10), WithSideImage(Molecule(0, 0, 12))})}, 150, false,
         {{25, 5, 170, 170}, {25, 15, 170, 170}}, {0, 150}},
        {"LaneAlwaysKept", {Column({Molecule(0, 0, 10)}, false, 12)}, 150, false, {{19, 5, 176, 176}}, {0, 150}},
        {"WidthMinusOneTakesTheUsableWidthPositiveKept",
         {Column({Molecule(0, -1, 10), Molecule(0, 50, 10)})}, 150, false,
         {{7, 5, 188, 188}, {7, 15, 188, 50}}, {0, 150}},
        {"NegativeSpacingOverlaps", {Column({Molecule(0, 0, 20, 0, 4), Molecule(0, 0, 10, -6)})}, 150, false,
         {{7, 5, 188, 188}, {7, 23, 188, 188}}, {0, 150}},
        {"OddCentringRoundsTowardZero",
         {Column({Molecule(2, 57, 10), Molecule(2, 201, 10), WithType(Molecule(2, 57, 10), kComposite),
                  WithType(Molecule(2, 213, 10), kComposite)})},
         150, false, {{72, 5, 188, 57}, {1, 15, 188, 201}, {71, 25, 188, 57}, {-6, 35, 188, 213}}, {0, 150}},
        {"RightAlignedWiderThanTheColumn",
         {Column({Molecule(1, 250, 10), WithType(Molecule(1, 40, 10), kComposite)})}, 150, false,
         {{-55, 5, 188, 250}, {160, 15, 188, 40}}, {0, 150}},
        {"AtTheOffsetAndContainerTypesAtTheColumnEdge",
         {Column({AtOffset(30, 0), WithType(Molecule(0, 0, 10), kComposite)}, false)}, 150, false,
         {{55, 5, 140, 170}, {0, 15, 170, 170}}, {0, 150}},
        {"BottomRightInASizedPopup", {Column({Molecule(0, 0, 30), Molecule(5, 40, 14)})}, 0, true,
         {{7, 5, 188, 188}, {155, 40, 188, 40}}, {200, 59}},
        {"BottomAlignedOnAFixedPage",
         {Column({WithSideImage(Molecule(4, 40, 14)), WithType(Molecule(4, 40, 14), kComposite),
                  WithType(Molecule(5, 40, 14), kComposite)})},
         150, false, {{7, 131, 170, 40}, {0, 131, 170, 40}, {160, 131, 170, 40}}, {0, 150}},
        {"ColumnsSideBySideTheLowestDecides",
         {Column({Molecule(0, 0, 10)}), Column({Molecule(0, 0, 40), Molecule(4, 20, 10)})}, 0, true,
         {{7, 5, 188, 188}, {207, 5, 188, 188}, {207, 54, 188, 20}}, {400, 69}},
    };
    return cases;
}

class UILayoutManagerTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UILayoutManagerTest, PlacesTheMolecules) {
    const LayoutCase& layoutCase = GetParam();
    kqguitest::ScopedTestCreator text(kText);
    kqguitest::ScopedTestCreator composite(kComposite);
    kqcoretest::TestFeatureServices features;
    auto data = kqguitest::MakeContainerData(layoutCase.columns, 0, layoutCase.height);
    UIMoleculeContainer container(&features, nullptr, nullptr, nullptr, features.GetFeatures(), nullptr, 0);
    kqguitest::BuildFrom(container, *data);
    UILayoutManager().layout(container, layoutCase.sizeContainer, 0, 0);

    ASSERT_EQ(container.getMolecules().size(), layoutCase.expected.size());
    for (size_t i = 0; i < layoutCase.expected.size(); ++i) {
        const UIMolecule& molecule = *container.getMolecules()[i];
        const Placed& expected = layoutCase.expected[i];
        EXPECT_EQ(molecule.getX(), expected.x) << "molecule " << i;
        EXPECT_EQ(molecule.getY(), expected.y) << "molecule " << i;
        EXPECT_EQ(molecule.getColumnWidth(), expected.columnWidth) << "molecule " << i;
        EXPECT_EQ(molecule.getWidth(), expected.width) << "molecule " << i;
    }
    EXPECT_EQ(container.getSize(), layoutCase.size);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, UILayoutManagerTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Seven columns, one more than the page tables use, at a container offset.
TEST(UILayoutManagerColumnsTest, MoreThanSixColumnsAreLaidOutLikeTheOthers) {
    kqguitest::ScopedTestCreator text(kText);
    kqcoretest::TestFeatureServices features;
    std::vector<ColumnShape> columns;
    for (int i = 0; i < 7; ++i) {
        ColumnShape column = Column({Molecule(0, 0, 10 + i)});
        column.width = 30;
        column.leftMargin = 2;
        column.rightMargin = 1;
        columns.push_back(column);
    }
    auto data = kqguitest::MakeContainerData(columns);
    UIMoleculeContainer container(&features, nullptr, nullptr, nullptr, features.GetFeatures(), nullptr, 0);
    kqguitest::BuildFrom(container, *data);
    UILayoutManager().layout(container, true, 10, 20);
    ASSERT_EQ(container.getMolecules().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(container.getMolecules()[i]->getX(), 10 + 30 * i + 2) << "column " << i;
        EXPECT_EQ(container.getMolecules()[i]->getY(), 25) << "column " << i;
        EXPECT_EQ(container.getMolecules()[i]->getWidth(), 27) << "column " << i;
    }
    EXPECT_EQ(container.getSize(), std::make_pair(210, 25 + 16 + 24));
}

}  // namespace
