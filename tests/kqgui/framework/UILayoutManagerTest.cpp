// The layout of test molecules in columns: margins, the side-image lane,
// widths, spacing, the four top alignments and the two bottom ones, sized
// and fixed containers, and more columns than the page tables use.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UILayoutManager.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqgui/MoleculeTestSupport.h"
#include "tests/kqgui/PageFixtures.h"

namespace ui_layout_manager_test {

namespace {

constexpr int kText = 16;       // a molecule of no container type
constexpr int kComposite = 2;   // a container-type molecule

struct Placed {
    int x, y, columnWidth, width;
};

// A page of tests/fixtures/pages/layout.txt (id: its place in the table).
struct LayoutCase {
    std::string name;
    bool sizeContainer;
    std::vector<Placed> expected;  // in creation order
    std::pair<int, int> size;      // the container's size afterwards
};

// Columns are 200 wide with margins 7 and 5 (usable 188, content 7 to 195);
// the container's margins are 5 and 5. The pages are in this order.
const std::vector<LayoutCase>& Cases() {
    static const std::vector<LayoutCase> cases = {
        {"NoColumnsSized", true, {}, {0, 24}},
        {"NoColumnsPage", false, {}, {0, 150}},
        {"LaneOnDemandWithoutSideImage", false, {{7, 5, 188, 188}, {7, 15, 188, 188}}, {0, 150}},
        {"LaneOnDemandWithASideImage", false, {{25, 5, 170, 170}, {25, 15, 170, 170}}, {0, 150}},
        {"LaneAlwaysKept", false, {{19, 5, 176, 176}}, {0, 150}},
        {"WidthMinusOneTakesTheUsableWidthPositiveKept", false, {{7, 5, 188, 188}, {7, 15, 188, 50}}, {0, 150}},
        {"NegativeSpacingOverlaps", false, {{7, 5, 188, 188}, {7, 23, 188, 188}}, {0, 150}},
        {"OddCentringRoundsTowardZero", false,
         {{72, 5, 188, 57}, {1, 15, 188, 201}, {71, 25, 188, 57}, {-6, 35, 188, 213}}, {0, 150}},
        {"RightAlignedWiderThanTheColumn", false, {{-55, 5, 188, 250}, {160, 15, 188, 40}}, {0, 150}},
        {"AtTheOffsetAndContainerTypesAtTheColumnEdge", false, {{55, 5, 140, 170}, {0, 15, 170, 170}}, {0, 150}},
        {"BottomRightInASizedPopup", true, {{7, 5, 188, 188}, {155, 40, 188, 40}}, {200, 59}},
        {"BottomAlignedOnAFixedPage", false, {{7, 131, 170, 40}, {0, 131, 170, 40}, {160, 131, 170, 40}}, {0, 150}},
        {"ColumnsSideBySideTheLowestDecides", true, {{7, 5, 188, 188}, {207, 5, 188, 188}, {207, 54, 188, 20}},
         {400, 69}},
        // The last column leaves 12 right of its lane; the popup grows to
        // the molecule's edge and the column's right margin.
        {"ASizedPopupTakesAMoleculeWiderThanItsLastColumn", true, {{7, 5, 188, 188}, {223, 5, 12, 30}}, {258, 39}},
    };
    return cases;
}

// Page index of layout.txt: its cases in order, then the seven columns.
UIContainerData& LayoutPage(size_t index) {
    static const UIRecordRoot root(kqguitest::FixturePages("layout"), 1);
    static const std::vector<std::unique_ptr<UIContainerData>> pages = root.makePages();
    return *pages.at(index);
}

class UILayoutManagerTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UILayoutManagerTest, PlacesTheMolecules) {
    const LayoutCase& layoutCase = GetParam();
    kqguitest::ScopedTestCreator text(kText);
    kqguitest::ScopedTestCreator composite(kComposite);
    kqcoretest::TestFeatureServices features;
    size_t page = 0;
    while (Cases().at(page).name != layoutCase.name) ++page;
    UIContainerData& data = LayoutPage(page);
    UIMoleculeContainer container(&features, nullptr, nullptr, nullptr, features.GetFeatures(), nullptr, 0);
    kqguitest::BuildFrom(container, data);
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

// Seven columns, one more than the page tables use, at a container offset
// (widths 30, margins 2 and 1).
TEST(UILayoutManagerColumnsTest, MoreThanSixColumnsAreLaidOutLikeTheOthers) {
    kqguitest::ScopedTestCreator text(kText);
    kqcoretest::TestFeatureServices features;
    UIMoleculeContainer container(&features, nullptr, nullptr, nullptr, features.GetFeatures(), nullptr, 0);
    kqguitest::BuildFrom(container, LayoutPage(Cases().size()));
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

}  // namespace ui_layout_manager_test
