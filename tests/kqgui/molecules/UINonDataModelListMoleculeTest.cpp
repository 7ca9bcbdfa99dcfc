// The non-data-model list base through a small subclass of five entries,
// on the pages of tests/fixtures/pages/ndm-lists.txt: the user's selection
// counted into the list feature, a required selection that keeps a popup
// open, and the refill event of its own feature only.
#include <gtest/gtest.h>

#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/molecules/UINonDataModelListMolecule.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "platform/controls/WinListBox.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_non_data_model_list_molecule_test {

namespace {

using kqguitest::MoleculeFeatureServices;
using kqguitest::MoleculePage;

// Molecule type that ScopedListCreator maps to FiveEntries. The molecules on the ndm-lists pages
// must resolve to that class, or the cast in List() throws.
constexpr int kListType = 59;

// Counts the calls of the base class's hooks. Entry index n reads "Entry n+1" and carries the
// value 101 + n, so index 2 is "Entry 3" with 103.
class FiveEntries : public UINonDataModelListMolecule {
public:
    explicit FiveEntries(const _UIMoleculeInitStruct& init) : UINonDataModelListMolecule(init) {}
    void fillList(bool registering) override {
        // Only registering fills are counted, so the test's expected 1 means one registering call,
        // whatever other refills took place.
        fills += registering ? 1 : 0;
        // A refill starts from an empty list; without this a second call would leave ten entries
        // instead of five.
        clearEntries();
        for (int i = 1; i <= 5; ++i) {
            CZString text;
            text.Format(u"Entry %d", i);
            addEntry(text, std::make_unique<UIComboListItem>(UIComboListItem{100 + i, false}));
        }
    }
    void refreshList() override { ++refreshes; }
    void activateItem() override { ++activations; }
    int fills = 0, refreshes = 0, activations = 0;
};

// Swaps the creator of kListType for its own lifetime. The destructor puts the previous creator
// back, so later tests in the same process do not get FiveEntries.
class ScopedListCreator {
public:
    ScopedListCreator() : m_previous(UIMoleculeContainer::replaceCreator(kListType, &Create)) {}
    ~ScopedListCreator() { UIMoleculeContainer::replaceCreator(kListType, m_previous); }
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int) { return new FiveEntries(init); }

private:
    UIMoleculeCreator m_previous;
};

// Works on references, so a page without molecules or with another class at index 0 throws instead
// of handing back null.
FiveEntries& List(UIMoleculeContainer& container) { return dynamic_cast<FiveEntries&>(*container.getMolecules().at(0)); }

// Clicks entry index of a multiple-selection list, which toggles it.
void ClickEntry(HWND popup, HWND list, int index) {
    RECT item{};
    // The rectangle comes back in the list's client coordinates, which is also what the click
    // below takes its point in.
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    // A failed ASSERT leaves only this helper; the calling test runs on and meets the failure in
    // its own later checks.
    ASSERT_TRUE(PlatformClick(list, &middle));
    ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
}

class UINonDataModelListMoleculeTest : public ::testing::Test {
protected:
    int Copies() {
        // Starts at -1 so that a read that delivers nothing cannot pass for a count of 0.
        int copies = -1;
        features.GetIntegerFeature(kqguitest::Numbered(FeatureIds::kCopies)).GetValue(copies);
        return copies;
    }
    // Must be in place before a page is built, because the molecules are created during Build().
    ScopedListCreator creator;
    MoleculeFeatureServices features;
};

TEST_F(UINonDataModelListMoleculeTest, TheSelectionCountGoesToTheListFeature) {
    MoleculePage page(features, "ndm-lists", 1, u"Entries");
    FiveEntries& molecule = List(page.Build());
    // The list begins 9 units down, as the check of its top below shows, and 44 units follow, 53
    // together.
    EXPECT_EQ(molecule.getHeight(), 44 + 9);
    EXPECT_EQ(molecule.getColumnWidth(), molecule.getWidth());
    page.Run([&](HWND popup) {
        HWND list = molecule.getList()->UIControl::getHwnd();
        EXPECT_EQ(molecule.fills, 1);
        EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(kqguitest::UnitsOf(list).top, 9);
        // Nothing is selected yet and page 1 requires a selection, so validation fails until the
        // first click.
        EXPECT_FALSE(molecule.validate());
        for (int index : {0, 2, 3}) ClickEntry(popup, list, index);
        EXPECT_EQ(Copies(), 3);
        EXPECT_TRUE(molecule.validate());
        std::vector<UIComboListItem*> chosen;
        MoleculePage::OnUIThread(popup, [&] { molecule.getSelectedItemData(chosen); });
        ASSERT_EQ(chosen.size(), 3u);
        // The chosen entries are indexes 0, 2 and 3; the second of them is "Entry 3", hence 100 +
        // 3.
        EXPECT_EQ(chosen[1]->value, 103);
        kqguitest::CaptureState(popup, "three-selected");
        // The same three entries in another order: each click toggles one off, taking the count
        // from 3 back to 0.
        for (int index : {3, 0, 2}) ClickEntry(popup, list, index);
        EXPECT_EQ(Copies(), 0);
        EXPECT_FALSE(molecule.validate());
    });

    // With the optional flag an empty selection is fine.
    MoleculePage optional(features, "ndm-lists", 2, u"Entries");
    FiveEntries& free = List(optional.Build());
    optional.Run([&](HWND) { EXPECT_TRUE(free.validate()); });
}

TEST_F(UINonDataModelListMoleculeTest, APopupStaysOpenUntilSomethingIsSelected) {
    kqguitest::RecordingFixtureRoot root("ndm-lists");
    kqguitest::Frame frame(features);
    bool stayedOpen = false;
    // The script has to exist before launchDialog is called, since that call returns only once the
    // popup has closed.
    PlatformScriptedUser user([&] {
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 90", -1, MoleculePage::kWait);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        // Sent, not posted, so the refusal has been handled by the time the window is examined for
        // stayedOpen.
        SendMessageW(popup, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        stayedOpen = IsWindow(popup) && IsWindowVisible(popup);
        HWND list = FindWindowExW(popup, nullptr, u"ListBox", nullptr);
        ASSERT_NE(list, nullptr);
        ClickEntry(popup, list, 1);
        kqguitest::CaptureState(popup, "one-selected");
        PostMessageW(popup, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(frame.launcher.launchDialog(90, features.GetFeatures(), nullptr, false));
    // Finish comes before stayedOpen is read, so the script has written it by then; an empty
    // string means that it reported no failure.
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Copies(), 1);
}

TEST_F(UINonDataModelListMoleculeTest, OnlyTheRefillEventOfItsOwnFeatureRefreshesTheList) {
    MoleculePage page(features, "ndm-lists", 1, u"Entries");
    FiveEntries& molecule = List(page.Build());
    page.Run([&](HWND popup) {
        MoleculePage::OnUIThread(popup, [&] {
            // The same event goes out twice, first for feature 46 and then for the copies feature,
            // which the list counts into; only the second may raise refreshes from 0 to 1.
            const auto refill = static_cast<DataModelIds::EventEnum>(21013);
            page.frame().events.notifyDataModel(refill, kqguitest::Numbered(46), nullptr);
            EXPECT_EQ(molecule.refreshes, 0);
            page.frame().events.notifyDataModel(refill, kqguitest::Numbered(FeatureIds::kCopies), nullptr);
            EXPECT_EQ(molecule.refreshes, 1);
        });
        HWND list = molecule.getList()->UIControl::getHwnd();
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        const POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        // A double click on index 1 has to reach activateItem exactly once, not once for each of
        // its two clicks.
        ASSERT_TRUE(PlatformDoubleClick(list, &middle));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        EXPECT_EQ(molecule.activations, 1);
    });
}

}  // namespace

}  // namespace ui_non_data_model_list_molecule_test
