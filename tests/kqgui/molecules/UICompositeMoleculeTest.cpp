// The composite molecules on the pages of tests/fixtures/pages/composites.txt:
// children stacked by their placement words and the size they give, a
// type-2 composite laid out in columns, a branch that keeps the
// alternative it was made with, a group box's stack, and the page layout's
// radios, children and writes, played by the user.
#include <gtest/gtest.h>

#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/controls/UIGroupBoxControl.h"
#include "uicomponent/molecules/UIGroupBoxMolecule.h"
#include "uicomponent/molecules/UIPageLayoutMolecule.h"
#include "uicomponent/controls/IButtonControl.h"
#include "uicomponent/molecules/UIButtonMolecule.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/molecules/UIRadioPushButtonMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_composite_molecule_test {

namespace {

using kqguitest::MoleculeFeatureServices;
using kqguitest::MoleculePage;

// A child that shows its rectangle as a framed text and keeps what it was told.
class BoxMolecule : public kqguitest::TestMolecule {
public:
    using TestMolecule::TestMolecule;
    // Creates the child's window, so box stays null until this has run, and code that reads box
    // must come after it.
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips*) override {
        // The counter is static, so ids keep rising from 3000 across the boxes of a test run. A
        // test cannot count on a fixed id.
        static int next = 3000;
        // A width of zero or less means the child has none of its own, and the column's width
        // fills in.
        const int width = getWidth() > 0 ? getWidth() : getColumnWidth();
        box = std::make_unique<UITextControl>(dialog, next++, *m_services, font, boldFont, POINT{getX(), getY()},
                                              SIZE{width, getHeight()}, true, WS_BORDER | 1);
        CZString text;
        // The text carries the size, so a captured picture shows the numbers inside the frame: a
        // 40 by 10 child reads "40 x 10".
        text.Format(u"%d x %d", width, getHeight());
        box->ITextControl::setText(text);
    }
    // The state is kept even before there is a window to show or hide, hence the test of box.
    void setShow(bool show) override {
        shown = show;
        if (box) box->UIControl::setShow(show);
    }
    // Opens the inherited pointer to the tests, which compare it with the page or the composite to
    // see where a child's writes go.
    IDataUpdater* updater() const { return m_dataUpdater; }
    std::unique_ptr<UITextControl> box;
    bool shown = true;
};

// A page that counts the user's changes instead of announcing them.
class CountingPage : public UIMoleculeContainer {
public:
    explicit CountingPage(FeatureServices& features)
        : UIMoleculeContainer(&features, nullptr, nullptr, nullptr, features.GetFeatures(), nullptr, 0) {}
    // The base version is not called, so a user change ends here as one more count.
    void notifyUserChange() override { ++changes; }
    int changes = 0;
};

// Puts BoxMolecule in place of the creator of one molecule type for as long as the object lives.
// The registration is static and outlasts a test, so the old creator must come back. Nested
// objects for the same type have to end in reverse order, or the last one to end puts a stale
// creator back.
class ScopedBoxCreator {
public:
    // replaceCreator returns the creator it replaces, so registering and remembering are one step.
    explicit ScopedBoxCreator(int type) : m_type(type), m_previous(UIMoleculeContainer::replaceCreator(type, &Create)) {}
    ~ScopedBoxCreator() { UIMoleculeContainer::replaceCreator(m_type, m_previous); }
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int) { return new BoxMolecule(init); }

private:
    int m_type;
    UIMoleculeCreator m_previous;
};

// Pairs let one expectation compare both coordinates and print both when it fails.
std::pair<int, int> At(const UIMolecule* molecule) { return {molecule->getX(), molecule->getY()}; }
std::pair<int, int> Size(const UIMolecule* molecule) { return {molecule->getWidth(), molecule->getHeight()}; }

// Fetches a molecule by its place in the container as the wanted type. A bad index throws from
// at() and a wrong type throws std::bad_cast, so a mistake ends the test instead of reading
// through a null pointer.
template <typename T>
T& Molecule(UIMoleculeContainer& container, size_t index) {
    return dynamic_cast<T&>(*container.getMolecules().at(index));
}

class UICompositeMoleculeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The radio test disables the whole layout through this state feature, so its row is
        // registered before a page is built.
        kqguitest::RegisterFeatureRows(
            {{FeatureIds::kZdrvPrivUiPageLayoutState, u"zdrv-priv-ui-page-layout-state", FeatureIds::kZdrvPageLayout}});
    }
    // Type 28 children become BoxMolecule objects while the fixture lives, which the casts to
    // BoxMolecule depend on. Declared before features, it is destroyed after it.
    ScopedBoxCreator children{28};
    MoleculeFeatureServices features;
};

// There are 4 units between one molecule and the next, so the tops are 0, 0 + 12 + 4 = 16, 16 + 27
// + 4 = 47 and 47 + 12 + 4 = 63. A changed height in one composite shifts the expected y of those
// after it.
TEST_F(UICompositeMoleculeTest, ChildrenStackByTheirPlacementWordsAndGiveTheSize) {
    MoleculePage page(features, "composites", 1, u"Composites");
    UIMoleculeContainer& container = page.Build();
    ASSERT_EQ(container.getMolecules().size(), 4u);
    auto& right = Molecule<UICompositeMolecule>(container, 0);
    auto& below = Molecule<UICompositeMolecule>(container, 1);
    auto& between = Molecule<UICompositeMolecule>(container, 2);
    auto& columns = Molecule<UICompositeMolecule>(container, 3);

    // Widths 40 and 50, heights 10 and 12, gaps 5 and 3.
    EXPECT_EQ(Size(&right), std::make_pair(95, 12));
    // The first child starts at the composite's x of 5, the second at 5 + 40 + 5 = 50. The width
    // is 40 + 5 + 50 = 95, so the gap of 3 after the last child does not count. The height is the
    // taller child's 12.
    EXPECT_EQ(At(right.getChildren()[0]), std::make_pair(5, 0));
    EXPECT_EQ(At(right.getChildren()[1]), std::make_pair(50, 0));
    // Stacked downwards the roles swap: the width is the wider child's 50 and the height is 10 + 5
    // + 12 = 27. The second child's y follows as 16 + 10 + 5 = 31.
    EXPECT_EQ(Size(&below), std::make_pair(50, 27));
    EXPECT_EQ(At(below.getChildren()[0]), std::make_pair(5, 16));
    EXPECT_EQ(At(below.getChildren()[1]), std::make_pair(5, 31));
    // The placement-0 child adds nothing and shares the next child's point.
    EXPECT_EQ(Size(&between), std::make_pair(95, 12));
    EXPECT_EQ(At(between.getChildren()[1]), std::make_pair(50, 47));
    EXPECT_EQ(At(between.getChildren()[2]), std::make_pair(50, 47));
    // Two columns: 120 + 80 wide, the taller column (1 + 10 + 2 + 14) high,
    // from the column's own left edge.
    EXPECT_EQ(Size(&columns), std::make_pair(200, 27));
    // The composite's top is 63. The first child has a gap of 1 above it, 63 + 1 = 64, and the
    // second follows at 64 + 10 + 2 = 76.
    EXPECT_EQ(At(columns.getChildren()[0]), std::make_pair(0, 64));
    EXPECT_EQ(At(columns.getChildren()[1]), std::make_pair(0, 76));
    // The second column starts at the top again, 63, to the right of the first column's 120 units.
    EXPECT_EQ(At(columns.getChildren()[2]), std::make_pair(120, 63));
    EXPECT_EQ(columns.getAvailability(), 1);

    // Moving keeps the arrangement.
    right.setPosition(20, 100);
    // 20 + 40 + 5 = 65: the inner gap moves along with the composite.
    EXPECT_EQ(At(right.getChildren()[1]), std::make_pair(65, 100));
    EXPECT_EQ(At(&right), std::make_pair(20, 100));
    // The window check below expects x 50, the number from before the move, so the composite goes
    // back first.
    right.setPosition(5, 0);

    page.Run([&](HWND popup) {
        const RECT second = kqguitest::UnitsOf(dynamic_cast<BoxMolecule&>(*right.getChildren()[1]).box->UIControl::getHwnd());
        EXPECT_EQ(second.left, 50);
        EXPECT_EQ(second.right - second.left, 50);
        kqguitest::CaptureState(popup, "composites");
    });
}

TEST_F(UICompositeMoleculeTest, ChildrenWriteThroughTheCompositeAndTheHoldingPageHearsOfIt) {
    // Static, so the parsed records outlive the page and the molecules built from them.
    static const UIRecordRoot root(kqguitest::FixturePages("composites"), 1);
    // Declared before page and so destroyed after it, because the page is built from data that
    // this vector owns.
    std::vector<std::unique_ptr<UIContainerData>> pages = root.makePages();
    CountingPage page(features);
    kqguitest::BuildFrom(page, *pages.at(0));
    auto& listed = Molecule<UICompositeMolecule>(page, 0);
    auto& columns = Molecule<UICompositeMolecule>(page, 3);
    auto* listedChild = dynamic_cast<BoxMolecule*>(listed.getChildren()[0]);
    auto* columnChild = dynamic_cast<BoxMolecule*>(columns.getChildren()[0]);
    // Listed children write through the page; the children of a container
    // through the composite, which still tells the page.
    EXPECT_EQ(listedChild->updater(), &page);
    EXPECT_EQ(columnChild->updater(), &columns.getContainerPart());
    // One write must count once: the composite passes the news on to the page without a second
    // notification.
    columnChild->updater()->setIntegerValue(kqguitest::Numbered(43), 4);
    EXPECT_EQ(page.changes, 1);
    // The count runs on from 1 to 2. The value differs from the 4 written before, so this is a
    // real change.
    listedChild->updater()->setIntegerValue(kqguitest::Numbered(43), 5);
    EXPECT_EQ(page.changes, 2);
}

TEST_F(UICompositeMoleculeTest, ABranchShowsTheAlternativeOfTheValueItWasMadeWithAndKeepsIt) {
    features.Offer(FeatureIds::kSides,
                   {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge, ValueIds::kSides_TwoSidedShortEdge});
    // Set before Build, since the branch chooses its alternative while it is being made.
    features.SetOption(FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge);
    MoleculePage page(features, "composites", 2, u"Branch");
    UIMoleculeContainer& container = page.Build();
    ASSERT_EQ(container.getMolecules().size(), 1u);
    auto& branch = Molecule<UIBranchMolecule>(container, 0);
    ASSERT_EQ(branch.getChildren().size(), 1u);
    // The height tells which alternative was taken: 17 belongs to the long-edge one.
    EXPECT_EQ(branch.getChildren()[0]->getHeight(), 17);
    EXPECT_EQ(branch.getAvailability(), 1);
    page.Run([&](HWND popup) {
        kqguitest::CaptureState(popup, "two-sided");
        // The model is changed on the popup's own thread, and the idle wait then lets posted work
        // finish before the branch is looked at again.
        MoleculePage::OnUIThread(popup, [&] { features.SetOption(FeatureIds::kSides, ValueIds::kSides_OneSided); });
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(branch.getChildren().size(), 1u);
        EXPECT_EQ(branch.getChildren()[0]->getHeight(), 17);
    });

    // No alternative for the value: the branch is not kept.
    features.SetOption(FeatureIds::kSides, ValueIds::kSides_TwoSidedShortEdge);
    // A second page is needed because the first one keeps its choice. The container ends up empty
    // rather than holding a branch without children.
    MoleculePage other(features, "composites", 2, u"Branch");
    EXPECT_TRUE(other.Build().getMolecules().empty());
}

TEST_F(UICompositeMoleculeTest, AGroupBoxStacksItsChildrenInsideItsFrame) {
    MoleculePage page(features, "composites", 3, u"Group box");
    UIMoleculeContainer& container = page.Build();
    ASSERT_EQ(container.getMolecules().size(), 1u);
    auto& group = Molecule<UIGroupBoxMolecule>(container, 0);
    // The frame reaches 8 units below the last child, which ends at 52 + 30 = 82.
    EXPECT_EQ(group.getHeight(), 90);
    ASSERT_EQ(group.getChildren().size(), 3u);
    // Heights 10, 20, 30, offset-8 words 0, gaps after 6.
    EXPECT_EQ(At(group.getChildren()[0]), std::make_pair(12, 10));
    // Each child follows the one above it: 10 + 10 + 6 = 26, then 26 + 20 + 6 = 52.
    EXPECT_EQ(At(group.getChildren()[1]), std::make_pair(12, 26));
    EXPECT_EQ(At(group.getChildren()[2]), std::make_pair(12, 52));
    // The frame keeps 7 units on each side: the children's x is 5 + 7 = 12, and 190 - 2 * 7 = 176
    // is left for them.
    EXPECT_EQ(group.getChildren()[0]->getColumnWidth(), 190 - 14);
    group.setPosition(5, 20);
    // Moving the box down by 20 takes the children with it: 52 + 20 = 72.
    EXPECT_EQ(At(group.getChildren()[2]), std::make_pair(12, 72));
    group.setPosition(5, 0);
    page.Run([&](HWND popup) {
        ASSERT_EQ(group.getFrames().size(), 1u);
        HWND frame = group.getFrames()[0]->getHwnd();
        const RECT placed = kqguitest::UnitsOf(frame);
        EXPECT_EQ(placed.left, 5);
        EXPECT_EQ(placed.right - placed.left, 190);
        EXPECT_EQ(placed.bottom - placed.top, 90);
        EXPECT_EQ(group.getFrames()[0]->getText(), CZString(u"Finishing"));
        kqguitest::CaptureState(popup, "group-box");
    });
}

TEST_F(UICompositeMoleculeTest, WithoutPagesPerSheetThereIsNoPageLayout) {
    // The base fixture does not offer kZdrvPageLayout, and page 4 then gives no molecule. The same
    // page gives one in the tests below, whose SetUp makes the offer.
    MoleculePage page(features, "composites", 4, u"Page layout");
    EXPECT_TRUE(page.Build().getMolecules().empty());
}

// The page layout with its real children: the pages-per-sheet push-button row
// on the layout feature and the booklet button.
class UIPageLayoutMoleculeTest : public UICompositeMoleculeTest {
protected:
    void SetUp() override {
        // This override replaces the base step, so it has to be called by hand; without it the
        // layout state feature would not be registered here.
        UICompositeMoleculeTest::SetUp();
        features.Offer(FeatureIds::kZdrvPageLayout,
                       {ValueIds::kZdrvPageLayout_1Up, ValueIds::kZdrvPageLayout_2Up, ValueIds::kZdrvPageLayout_4Up});
        // 5001 is none of the three offered values, so no button of the row starts out checked.
        // The radio test depends on that to see 1-up being filled in.
        features.SetOption(FeatureIds::kZdrvPageLayout, 5001);  // stored as unspecified
        features.Support(FeatureIds::kZdrvBooklet);
        features.Offer(FeatureIds::kZdrvDeviceOptionalDuplexUnit,
                       {ValueIds::kZdrvDeviceOptionalDuplexUnit_OptionalDuplexUnitNotInstalled,
                        ValueIds::kZdrvDeviceOptionalDuplexUnit_OptionalDuplexUnitInstalled});
        features.SetOption(FeatureIds::kZdrvDeviceOptionalDuplexUnit,
                           ValueIds::kZdrvDeviceOptionalDuplexUnit_OptionalDuplexUnitInstalled);
    }
    // Finds a button by its caption, waiting up to kWait for it. Callers check for null before
    // they use the handle.
    static HWND ButtonOf(HWND popup, const char16_t* caption) {
        return PlatformWaitForWindow(popup, u"Button", caption, -1, MoleculePage::kWait);
    }
};

TEST_F(UIPageLayoutMoleculeTest, TheChildrenSitUnderTheRadiosAndTheBookletOnesGoWithoutTheDuplexUnit) {
    for (int unit : {ValueIds::kZdrvDeviceOptionalDuplexUnit_OptionalDuplexUnitInstalled,
                     ValueIds::kZdrvDeviceOptionalDuplexUnit_OptionalDuplexUnitNotInstalled}) {
        SCOPED_TRACE(unit);
        const bool installed = unit == ValueIds::kZdrvDeviceOptionalDuplexUnit_OptionalDuplexUnitInstalled;
        // The unit is set before the page is built, and each round builds its own page, so no
        // molecule carries over from the other value.
        features.SetOption(FeatureIds::kZdrvDeviceOptionalDuplexUnit, unit);
        MoleculePage page(features, "composites", 4, u"Page layout");
        UIMoleculeContainer& container = page.Build();
        ASSERT_EQ(container.getMolecules().size(), 1u);
        auto& layout = Molecule<UIPageLayoutMolecule>(container, 0);
        // The height is the same with and without the unit: the hidden booklet children keep their
        // place.
        EXPECT_EQ(layout.getHeight(), 62);
        auto* row = dynamic_cast<UIRadioPushButtonMolecule*>(layout.getPushButtonRow());
        auto* button = dynamic_cast<UIButtonMolecule*>(layout.getButton());
        ASSERT_NE(row, nullptr);
        ASSERT_NE(button, nullptr);
        // Both children are indented 13 from the layout's x of 5 and stand 11 below their radio: 9
        // + 11 = 20 and 38 + 11 = 49.
        EXPECT_EQ(At(row), std::make_pair(5 + 13, 20));
        EXPECT_EQ(At(button), std::make_pair(5 + 13, 49));
        page.Run([&](HWND popup) {
            HWND perSheet = layout.getPagesPerSheetRadio()->getHwnd();
            HWND booklet = layout.getBookletRadio()->getHwnd();
            HWND settings = button->getButton()->getHwnd();
            EXPECT_EQ(kqguitest::UnitsOf(perSheet).top, 9);
            EXPECT_EQ(kqguitest::UnitsOf(booklet).top, 38);
            EXPECT_EQ(IsWindowVisible(booklet) != FALSE, installed);
            EXPECT_EQ(IsWindowVisible(settings) != FALSE, installed);
            // The row's three buttons share its width (190 - 13), between the two radios.
            ASSERT_EQ(row->getRadios().size(), 3u);
            // Each button is 177 / 3 = 59 wide and touches the next, so the left edges are 18, 77
            // and 136. The row ends at 195, which is also the right edge of the booklet button.
            int left = 5 + 13;
            for (const char16_t* caption : {u"1", u"2", u"4"}) {
                // Copies a single character, which is enough while the captions are one ASCII
                // digit each.
                SCOPED_TRACE(std::string(caption, caption + 1));
                HWND one = ButtonOf(popup, caption);
                ASSERT_NE(one, nullptr);
                EXPECT_TRUE(IsWindowVisible(one));
                EXPECT_NE(GetWindowLongW(one, GWL_STYLE) & BS_PUSHLIKE, 0);
                const RECT placed = kqguitest::UnitsOf(one);
                EXPECT_EQ(placed.left, left);
                EXPECT_EQ(placed.right - placed.left, 177 / 3);
                EXPECT_EQ(placed.top, 20);
                EXPECT_EQ(placed.bottom, 33);
                EXPECT_GE(placed.top, kqguitest::UnitsOf(perSheet).bottom);
                EXPECT_LE(placed.bottom, kqguitest::UnitsOf(booklet).top);
                left = placed.right;
            }
            const RECT under = kqguitest::UnitsOf(settings);
            EXPECT_EQ(under.left, 5 + 13);
            EXPECT_EQ(under.top, 49);
            EXPECT_EQ(under.right, 5 + 190);
            EXPECT_GE(under.top, kqguitest::UnitsOf(booklet).bottom);
            kqguitest::CaptureState(popup, installed ? "with-duplex-unit" : "no-duplex-unit");
        });
    }
}

TEST_F(UIPageLayoutMoleculeTest, TheRadiosWriteBookletAndOneUpAndTheRowShowsAndKeepsItsChoice) {
    MoleculePage page(features, "composites", 4, u"Page layout");
    auto& layout = Molecule<UIPageLayoutMolecule>(page.Build(), 0);
    page.Run([&](HWND popup) {
        HWND perSheet = layout.getPagesPerSheetRadio()->getHwnd();
        HWND booklet = layout.getBookletRadio()->getHwnd();
        HWND one = ButtonOf(popup, u"1");
        HWND two = ButtonOf(popup, u"2");
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        // The radio is checked although the row shows no choice, since the layout is still 5001.
        EXPECT_EQ(SendMessageW(perSheet, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(one, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        kqguitest::CaptureState(popup, "pages-per-sheet");

        ASSERT_TRUE(PlatformClick(booklet));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(features.BooleanState(FeatureIds::kZdrvBooklet), 1);
        EXPECT_EQ(SendMessageW(booklet, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(perSheet, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        kqguitest::CaptureState(popup, "booklet");

        // Back to pages per sheet: booklet off, and the unspecified layout
        // becomes 1-up, which the row then shows.
        EXPECT_EQ(features.Option(FeatureIds::kZdrvPageLayout), 5001);
        ASSERT_TRUE(PlatformClick(perSheet));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(features.BooleanState(FeatureIds::kZdrvBooklet), 0);
        EXPECT_EQ(features.Option(FeatureIds::kZdrvPageLayout), ValueIds::kZdrvPageLayout_1Up);
        EXPECT_EQ(SendMessageW(one, BM_GETCHECK, 0, 0), BST_CHECKED);

        // The row's own choice stays through booklet and back.
        ASSERT_TRUE(PlatformClick(two));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(features.Option(FeatureIds::kZdrvPageLayout), ValueIds::kZdrvPageLayout_2Up);
        ASSERT_TRUE(PlatformClick(booklet));
        // The way back fills in 1-up for an unspecified layout; 2-up is a real choice and has to
        // survive it.
        ASSERT_TRUE(PlatformClick(perSheet));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(features.BooleanState(FeatureIds::kZdrvBooklet), 0);
        EXPECT_EQ(features.Option(FeatureIds::kZdrvPageLayout), ValueIds::kZdrvPageLayout_2Up);
        EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(one, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        kqguitest::CaptureState(popup, "two-up");

        // The radios follow the model.
        MoleculePage::OnUIThread(
            popup, [&] { features.GetBooleanFeature(kqguitest::Numbered(FeatureIds::kZdrvBooklet)).SetValue(true); });
        // There is no idle wait here: the radios must have changed by the time the popup answers
        // these messages.
        EXPECT_EQ(SendMessageW(booklet, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(perSheet, BM_GETCHECK, 0, 0), BST_UNCHECKED);

        // A disabled booklet disables its radio only; a disabled layout state both.
        MoleculePage::OnUIThread(popup, [&] {
            features.SetState(FeatureIds::kZdrvBooklet, true);
            features.AnnounceState(FeatureIds::kZdrvBooklet);
        });
        EXPECT_FALSE(IsWindowEnabled(booklet));
        EXPECT_TRUE(IsWindowEnabled(perSheet));
        MoleculePage::OnUIThread(popup, [&] {
            // Booklet's own disabled state is lifted first, so that the layout state is the reason
            // left for the disabled booklet radio below.
            features.SetState(FeatureIds::kZdrvBooklet, false);
            features.SetState(FeatureIds::kZdrvPrivUiPageLayoutState, true);
            features.AnnounceState(FeatureIds::kZdrvPrivUiPageLayoutState);
        });
        EXPECT_FALSE(IsWindowEnabled(booklet));
        EXPECT_FALSE(IsWindowEnabled(perSheet));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        kqguitest::CaptureState(popup, "disabled");
    });
}

}  // namespace

}  // namespace ui_composite_molecule_test
