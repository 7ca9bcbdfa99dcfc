// The tray summaries (types 35 and 36) on the pages of
// tests/fixtures/pages/trays.txt, over a data model holding the device's
// trays: the level icons, the trays left out and their order, the rows a
// choice writes into the job, what a changed job paper does in each family,
// the sizes, the stored column widths (sound and hostile), the drawn rows
// and the mend of the applying flag.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/summaries/UITraySummaryMolecule.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "platform/controls/WinListView.h"
#include "platform/registry/WinRegistry.h"

namespace ui_tray_summary_molecule_test {

namespace {

using namespace DataModelIds;
using namespace MediaPaths;
using kqguitest::MoleculePage;

// The limit handed to each PlatformWaitForIdle call, so a window that does not settle fails the
// test instead of hanging it.
constexpr DWORD kWait = 5000;

// Options of the job's "input-tray" offered with a device restriction.
class TrayStates : public kqguitest::StatesByFeature {
public:
    // Answers with one state for each asked value, in the order asked. The two kinds differ only
    // in the last text: a restricted value carries a reason, the others an empty one.
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>& values,
                                   std::vector<InterpretedState>& found, bool, CZString*, CZString*) const override {
        // A caller may pass in a vector that already has entries; clearing it keeps the states
        // lined up with the values.
        found.clear();
        for (const ValueId& value : values) {
            found.push_back(restricted.count(value.GetValueEnum()) != 0
                                ? InterpretedState(false, CZString(), CZString(u"Not installed on the device"))
                                : InterpretedState(false, CZString(), CZString()));
        }
        // The same priority comes back whether or not a value is restricted, so a restriction can
        // be read only from the state of that value.
        return InterpretedState::NOT_CONSTRAINED_PRIORITY;
    }
    // Holds value enums, not keywords, so a test inserts V(u"input-tray",
    // u"tray-2").GetValueEnum(). Empty by default, which restricts nothing.
    std::set<int> restricted;
};

// The features of the job and of the device's trays, with the restrictions above. The
// using-declaration makes the base's SetOption callable by name from the fixture and the tests.
class TrayFeatureServices : public kqguitest::MoleculeFeatureServices {
public:
    using kqguitest::FrameFeatureServices::SetOption;
    // Gives out the address of the member itself, so a tray added to the restricted set later
    // shows in the next query without anything being set again.
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &trayStates; }
    TrayStates trayStates;
};

// One tray of the device as AddTray writes it. The defaults describe ready, white letter
// stationery, so a test names only what it looks at. A null size, colour or type leaves that
// member unwritten, which is how a tray with unset paper is made.
struct Tray {
    const char16_t* name;
    int level;
    const char16_t* size = u"na-letter";
    const char16_t* colour = u"white";
    const char16_t* type = u"stationery";
    bool notReady = false;
};

// Throws from its notification while armed: a write that fails.
class FailingObserver : public IObserver {
public:
    // The exception leaves through the notification and so reaches whoever made the write that
    // caused it.
    void ProcessNotification(const INotification&, unsigned) override {
        if (armed) throw std::runtime_error("the write failed");
    }
    // Off at first, so the observer can be registered and the page opened without a throw; a test
    // arms it around a single call.
    bool armed = false;
};

// Every test gets a fresh fixture. The usual order is: add trays with AddTray, preset the job with
// SetJob, open the page with Run, then play choices and outside changes and read the job back with
// Keyword.
class UITraySummaryMoleculeTest : public ::testing::Test {
protected:
    UITraySummaryMoleculeTest() {
        // These are the features the pages ask for;
        // WithoutADeviceConnectionOrPaperTypeNothingIsShown takes media-type out again to see the
        // summary vanish.
        for (const char16_t* feature : {u"media-type", u"media-color", u"input-tray", u"zdrv-media-size-option"})
            features.Support(feature);
        CapabilitiesManager& caps = features.GetCapabilitiesRef();
        // The tray sits inside the paper collection, so the path is declared from the outside in:
        // media-col at the root, input-tray under it, then the values at that full path.
        caps.AddSupportedFeature(FeatureIdWithContext(), F(u"media-col"), true);
        caps.AddSupportedFeature(P({u"media-col"}), F(u"input-tray"), true);
        std::vector<ValueId> trays;
        // All tray names used in the tests are among these sixteen values, with automatic as the
        // one that names no row of the list. A test that needs another tray must add its keyword
        // here.
        for (const char16_t* tray :
             {u"automatic", u"tray-1", u"tray-2", u"tray-3", u"tray-4", u"tray-5", u"tray-6", u"tray-7", u"tray-8",
              u"tray-9", u"bypass-tray", u"feeder-1", u"feeder-2", u"feeder-3", u"feeder-4", u"feeder-5"})
            trays.push_back(V(u"input-tray", tray));
        caps.SetSupportedValues(P({u"media-col", u"input-tray"}), trays, false);
        // The stored column widths are kept under this printer name. StoredWidths, StoreWidths and
        // the registry path in the hostile widths test spell it out again, so all of them must
        // change together.
        features.SetPrinterName(u"Office Printer");
        // Run does not change this option for page 2, so the differences between the families seen
        // in these tests come from the page and not from the option.
        features.SetOption(u"zdrv-printer-controller-family", u"zdrv-ostrel");
        // Page sizes are named by the host's page-size services.
        features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(&host);
    }
    // Runs before the members are destroyed, so the media handler is detached from the host while
    // both still exist.
    ~UITraySummaryMoleculeTest() override { features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(nullptr); }

    // Appends one tray to the device's list. It writes size and type twice, to the effective paper
    // and to the plain paper, but the colour only to the plain paper, the same places that
    // JobSize, JobType and JobColour use for the job.
    void AddTray(const Tray& tray) {
        // Writing a member of the item after the last makes it.
        ListOfValuesRef list = features.GetListOfValues(P({u"input-trays-col"}));
        // Items count from 0, so the number of items is the index of the next one: with two trays
        // present the new one is item 2. The path is taken once, before the first write; asking
        // again after the name is written would give item 3 and scatter the tray over several
        // items.
        const FeatureIdWithContext item = list.GetListOfFeatures(list.GetNumItems()).GetFeatureIdWithContextRef();
        features.GetOptionFeature(Under(item, {u"tray-name"})).SetValue(V(u"tray-name", tray.name));
        features.GetIntegerFeature(Under(item, {u"tray-level"})).SetValue(tray.level);
        // A ready tray gets no status at all, so the tests also cover a tray whose status was not
        // reported.
        if (tray.notReady)
            features.GetOptionFeature(Under(item, {u"tray-status"})).SetValue(V(u"tray-status", u"not-ready"));
        // Takes a path relative to the item, the feature that the value belongs to, and the
        // keyword.
        const auto set = [&](std::initializer_list<const char16_t*> path, const char16_t* feature,
                             const char16_t* value) {
            // Null must be caught here, before V is given the keyword.
            if (value != nullptr) features.GetOptionFeature(Under(item, path)).SetValue(V(feature, value));
        };
        set({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}, u"zdrv-media-size-option", tray.size);
        set({u"media-col", u"zdrv-media-size-option"}, u"zdrv-media-size-option", tray.size);
        set({u"zdrv-effective-col", u"media-col", u"media-type"}, u"media-type", tray.type);
        set({u"media-col", u"media-type"}, u"media-type", tray.type);
        set({u"media-col", u"media-color"}, u"media-color", tray.colour);
    }

    // The job's paper and tray (keywords; null leaves it).
    static FeatureIdWithContext JobTray() { return P({u"media-col", u"input-tray"}); }
    // Size and type are read and written in the effective collection, while tray and colour stand
    // directly in media-col. Mixing up the two would leave a test looking at a value the list does
    // not use.
    static FeatureIdWithContext JobSize() {
        return P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    }
    static FeatureIdWithContext JobType() { return P({u"zdrv-effective-col", u"media-col", u"media-type"}); }
    static FeatureIdWithContext JobColour() { return P({u"media-col", u"media-color"}); }
    // The keyword of the job's present value at the path. A feature that nothing has written yet
    // reads as "unspecified", which tests use to show that no write took place.
    std::string Keyword(const FeatureIdWithContext& path) {
        return kqtest::N(OptionOf(features, path).GetValueName().c_str());
    }
    // Stands for a change made outside the list. Before Run it is called directly; while the page
    // is shown the tests wrap it in OnUI, because the molecule answers the change by touching its
    // controls.
    void SetJob(const FeatureIdWithContext& path, const char16_t* feature, const char16_t* value) {
        features.GetOptionFeature(path).SetValue(V(feature, value));
    }

    // The page of the family's molecule, run with play on the user thread.
    void Run(int page, const std::function<void(HWND, UITraySummaryMolecule&)>& play) {
        MoleculePage popup(features, "trays", page, page == 1 ? u"Ostrel trays" : u"Vantra trays");
        // The product must be known before Build, so a test that needs another product sets
        // productId before it calls Run.
        popup.frame().product.Initialize(INVALID_HANDLE_VALUE, productId, ProductData::ModelTypeProductFolderId,
                                         CZString());
        UIMoleculeContainer& container = popup.Build();
        // A failed ASSERT leaves only this function: play is then not called, and the test goes on
        // after Run with the failure recorded.
        ASSERT_EQ(container.getMolecules().size(), 1u);
        auto* molecule = dynamic_cast<UITraySummaryMolecule*>(container.getMolecules()[0]);
        ASSERT_NE(molecule, nullptr);
        popup.Run([&](HWND window) { play(window, *molecule); });
    }
    // Returns after the work is done, which lets the helpers below fill a local by reference and
    // read it on the next line.
    static void OnUI(HWND window, const std::function<void()>& work) { MoleculePage::OnUIThread(window, work); }
    // The qualified call picks the getHwnd of UIControl, whatever the list class declares under
    // the same name.
    static HWND ListOf(UITraySummaryMolecule& molecule) { return molecule.getList()->UIControl::getHwnd(); }
    // Must be called on the window's thread; Column does this for its callers.
    static std::string Cell(UITraySummaryMolecule& molecule, int row, int column) {
        CZString text;
        molecule.getList()->getRowData(row, column, text, 200);
        return kqtest::N(text.c_str());
    }
    // Reads the whole column from top to bottom in one piece of work on the window's thread, so
    // the cells all belong to the same state of the list.
    static std::vector<std::string> Column(HWND window, UITraySummaryMolecule& molecule, int column) {
        std::vector<std::string> cells;
        OnUI(window, [&] {
            for (int row = 0; row < molecule.getList()->getItemCount(); ++row)
                cells.push_back(Cell(molecule, row, column));
        });
        return cells;
    }
    static int Selected(HWND window, UITraySummaryMolecule& molecule) {
        // The list reports -1 for no selection, so starting from -2 tells an empty selection from
        // work that did not run.
        int row = -2;
        OnUI(window, [&] { row = molecule.getList()->getSelection(0); });
        return row;
    }
    // Picks a row from outside the window's thread, as a user would, and waits until the window is
    // idle, so that the job can be read straight afterwards. The ASSERTs leave only this helper,
    // not the test.
    static void Choose(HWND window, UITraySummaryMolecule& molecule, int row) {
        ASSERT_TRUE(PlatformChooseItem(ListOf(molecule), row));
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
    }
    // The stored value of the column widths, and one stored before the page opens.
    static std::string StoredWidths() {
        // The last text stands for a missing value, so a comparison that fails for want of stored
        // widths says so plainly.
        return kqtest::N(User(CZString(u"PrinterDriver"))
                             .GetUserDataStringFromRegistry(CZString(u"Office Printer"), CZString(u"Feature193"),
                                                            CZString(u"<none>"), true)
                             .c_str());
    }
    // Always writes a string. A value of another type has to be written to the registry directly,
    // as the hostile widths test does.
    static void StoreWidths(const char16_t* text) {
        User(CZString(u"PrinterDriver"))
            .StoreUserDataStringInRegistry(CZString(u"Office Printer"), CZString(u"Feature193"), false, CZString(text),
                                           true);
    }
    static std::vector<int> Widths(HWND window, UITraySummaryMolecule& molecule) {
        std::vector<int> widths;
        OnUI(window, [&] {
            for (int column = 0; column < molecule.getList()->getColumnCount(); ++column)
                widths.push_back(molecule.getList()->listViewGetColumnWidth(column));
        });
        return widths;
    }
    // The percent widths of the Ostrel columns in a list of that reference width.
    static std::vector<int> PercentWidths(int reference) {
        std::vector<int> widths;
        // Multiplying first matters, since percent / 100 would be 0 in whole numbers. Each width
        // is cut down to whole pixels: a reference of 333 gives 49, 116, 66 and 99, together 330,
        // so the columns can fall up to 3 pixels short of the reference.
        for (int percent : {15, 35, 20, 30}) widths.push_back(reference * percent / 100);
        return widths;
    }
    // Asks the same media handler for the name, so the tests do not fix its wording. It relies on
    // the host set in the constructor.
    std::string PageSizeText(const char16_t* size) {
        return kqtest::N(
            features.GetMediaHandlerRef().GetPageSize(V(u"zdrv-media-size-option", size)).GetDisplayString().c_str());
    }

    // Declared before features and so destroyed after it, because the media handler inside
    // features points to it.
    kqcoretest::MediaTestHost host;
    TrayFeatureServices features;
    // Read by Run when it opens the page; only the PRZK test changes it.
    CZString productId = u"TEST";
};

// Needs no page, as LevelImage is static. Not ready wins over any level. Ready trays have icon 0
// at 0, 1 up to 24, 2 up to 49, 3 up to 74, 4 up to 98 and 5 for 99 and 100. Outside 0 to 100, -3
// gives 5, -5 gives 1 and the other values tried give 6.
TEST(UITraySummaryMoleculeLevels, LevelsGiveTheIconsOfTheTable) {
    // Both sides of each limit are listed, such as 24 and 25, so a comparison that is off by one
    // fails.
    const struct {
        bool notReady;
        int level;
        int icon;
    } rows[] = {{true, 50, 0},  {true, 100, 0}, {true, -3, 0},   {false, 0, 0},   {false, 1, 1},
                {false, 24, 1}, {false, 25, 2}, {false, 49, 2},  {false, 50, 3},  {false, 74, 3},
                {false, 75, 4}, {false, 98, 4}, {false, 99, 5},  {false, 100, 5}, {false, -3, 5},
                {false, -5, 1}, {false, -2, 6}, {false, 101, 6}, {false, -1, 6},  {false, 500, 6}};
    for (const auto& row : rows) {
        EXPECT_EQ(UITraySummaryMolecule::LevelImage(row.notReady, row.level), row.icon)
            << (row.notReady ? "not ready, " : "") << "level " << row.level;
    }
}

TEST_F(UITraySummaryMoleculeTest, EveryLevelShowsItsIconInTheList) {
    const int levels[] = {0, 24, 25, 49, 50, 74, 75, 98, 99, 100, -3, -5, -2, 101};
    const int icons[] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 1, 6, 6};
    const char16_t* names[] = {u"tray-1", u"tray-2", u"tray-3",   u"tray-4",   u"tray-5",   u"tray-6",   u"tray-7",
                               u"tray-8", u"tray-9", u"feeder-1", u"feeder-2", u"feeder-3", u"feeder-4", u"feeder-5"};
    // The trays are added in the order in which the list shows them, numbered trays, then feeders,
    // so that row i stands for entry i of both arrays.
    for (size_t i = 0; i < 14; ++i) AddTray(Tray{names[i], levels[i]});
    // The bypass tray sorts last and lands in row 14. Its level of 60 alone would give icon 3, so
    // icon 0 can come only from the status.
    AddTray(Tray{u"bypass-tray", 60, u"na-letter", u"white", u"stationery", true});
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        OnUI(window, [&] {
            ASSERT_EQ(molecule.getList()->getItemCount(), 15);
            for (int row = 0; row < 14; ++row)
                EXPECT_EQ(molecule.getList()->getItemImageIndex(row), icons[row]) << "level " << levels[row];
            EXPECT_EQ(molecule.getList()->getItemImageIndex(14), 0) << "not ready at level 60";
        });
    });
}

TEST_F(UITraySummaryMoleculeTest, RestrictedTraysAreLeftOutAndTheRestKeepTheSortersOrder) {
    // Items 0 to 4; bypass last for the Ostrel family; tray 2 restricted.
    for (const char16_t* name : {u"tray-3", u"bypass-tray", u"tray-1", u"tray-2", u"feeder-1"}) AddTray(Tray{name, 50});
    // Tray 2 is item 3 of the device's list; it stays there and is merely not offered.
    features.trayStates.restricted.insert(V(u"input-tray", u"tray-2").GetValueEnum());
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        // Rows map to item numbers on the device, not to positions among the shown trays: tray 1
        // is item 2, tray 3 item 0, feeder 1 item 4 and the bypass tray item 1. Item 3 is the
        // restricted tray.
        OnUI(window, [&] { EXPECT_EQ(molecule.getRowTrays(), (std::vector<int>{2, 0, 4, 1})); });
        const std::vector<std::string> names = Column(window, molecule, 0);
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(names[0], "Tray 1 (upper)") << "the summary definition's text";
        EXPECT_EQ(names[1], kqtest::N(V(u"input-tray", u"tray-3").GetDisplayString().c_str())) << "else the value's";
        EXPECT_EQ(names[3], kqtest::N(V(u"input-tray", u"bypass-tray").GetDisplayString().c_str()));
    });
}

TEST_F(UITraySummaryMoleculeTest, CellsFollowTheColumnsOfEachFamily) {
    AddTray(Tray{u"tray-1", 50, u"na-letter", u"white", u"stationery"});
    // With all three keywords null, the second row shows what each paper column prints for a value
    // that was not reported.
    AddTray(Tray{u"tray-2", 50, nullptr, nullptr, nullptr});
    const std::string unset = kqtest::N(TextResourceLoader::LoadStringW(11019).c_str());
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        EXPECT_EQ(Column(window, molecule, 1), (std::vector<std::string>{PageSizeText(u"na-letter"), unset}));
        EXPECT_EQ(Column(window, molecule, 2), (std::vector<std::string>{"White paper", unset}));
        EXPECT_EQ(Column(window, molecule, 3), (std::vector<std::string>{"Plain", unset}));
    });
    // The Vantra list has no colour column: the type stands in column 2
    // (its definition), though the printer reports colours.
    Run(2, [&](HWND window, UITraySummaryMolecule& molecule) {
        // Name, size and type; Column must therefore not be asked for column 3 on this page.
        OnUI(window, [&] { EXPECT_EQ(molecule.getList()->getColumnCount(), 3); });
        EXPECT_EQ(Column(window, molecule, 2), (std::vector<std::string>{"Plain", unset}));
    });
}

TEST_F(UITraySummaryMoleculeTest, WithoutADeviceConnectionOrPaperTypeNothingIsShown) {
    AddTray(Tray{u"tray-1", 50});
    features.SetOption(u"zdrv-device-connection", u"device-connection-none");
    for (int page : {1, 2}) {
        // Build alone decides whether the summary exists, so no window has to be run.
        MoleculePage popup(features, "trays", page, u"Trays");
        EXPECT_TRUE(popup.Build().getMolecules().empty()) << page;
    }
    // The connection is put back first, so that the missing paper type is the only reason left for
    // the summary to stay away.
    features.SetOption(u"zdrv-device-connection", u"device-connection-connected-with-data");
    // Undoes the constructor's Support call for this one feature; the set is keyed by the feature
    // enum.
    features.supported.erase(F(u"media-type").GetFeatureEnum());
    MoleculePage noType(features, "trays", 1, u"Trays");
    EXPECT_TRUE(noType.Build().getMolecules().empty()) << "no effective paper type";
}

TEST_F(UITraySummaryMoleculeTest, FourTraysGiveAListOf57UnitsInAMoleculeOf66) {
    for (const char16_t* name : {u"tray-1", u"tray-2", u"tray-3", u"tray-4"}) AddTray(Tray{name, 50});
    MoleculePage popup(features, "trays", 1, u"Ostrel trays");
    UIMoleculeContainer& container = popup.Build();
    ASSERT_EQ(container.getMolecules().size(), 1u);
    // The cast to a reference throws on a wrong type, which fails the test at this point.
    auto& molecule = dynamic_cast<UITraySummaryMolecule&>(*container.getMolecules()[0]);
    EXPECT_EQ(molecule.getListHeight(), 57);
    // The 9 units beyond the list's 57 lie above it; the next test finds the top of the list 9
    // units below that of the molecule.
    EXPECT_EQ(molecule.getHeight(), 66);
    // A tray added later changes neither.
    AddTray(Tray{u"tray-5", 50});
    // The fifth tray came after Build and before Run. The rows are read when the window is made,
    // so it is listed, while the height was settled in Build and stays at four trays' worth.
    popup.Run([&](HWND window) {
        OnUI(window, [&] { EXPECT_EQ(molecule.getList()->getItemCount(), 5); });
        EXPECT_EQ(molecule.getListHeight(), 57);
    });
}

TEST_F(UITraySummaryMoleculeTest, AHeaderTallerThan17PixelsMakesTheListTallerByTheExcess) {
    AddTray(Tray{u"tray-1", 50});
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        OnUI(window, [&] {
            HWND list = ListOf(molecule);
            RECT header{};
            // The message returns the header's window handle as a plain number, hence the cast. A
            // client rectangle starts at 0, so its bottom is the height.
            GetClientRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
            // With a header of 17 pixels or less there would be no excess, and the size check
            // below would prove nothing.
            ASSERT_GT(header.bottom, 17) << "the page font's header";
            // MapDialogRect turns dialog units into pixels in place, by the font of the window.
            // Only the height is used; the width of 10 is a filler.
            RECT units{0, 0, 10, molecule.getListHeight()};
            MapDialogRect(window, &units);
            RECT shown{};
            GetWindowRect(list, &shown);
            // A header of 20 pixels, for example, makes the list 3 pixels taller than its 57-unit
            // style height converted to pixels.
            EXPECT_EQ(shown.bottom - shown.top, units.bottom + header.bottom - 17);
            EXPECT_EQ(kqguitest::UnitsOf(list).top, molecule.getY() + 9);
        });
    });
}

TEST_F(UITraySummaryMoleculeTest, OstrelChoiceWritesTheTraysPaperAndTray) {
    AddTray(Tray{u"tray-1", 50, u"na-letter", u"white", u"stationery"});
    // Differs from tray 1 in size, colour and type, so each keyword checked below can come only
    // from the chosen row.
    AddTray(Tray{u"tray-2", 50, u"iso-a4", u"blue", u"labels"});
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        Choose(window, molecule, 1);
        EXPECT_EQ(Keyword(JobTray()), "tray-2");
        EXPECT_EQ(Keyword(JobSize()), "iso-a4");
        EXPECT_EQ(Keyword(JobType()), "labels");
        EXPECT_EQ(Keyword(JobColour()), "blue");
    });
}

TEST_F(UITraySummaryMoleculeTest, OstrelOnProductPRZKSetsTypeAndColourUseReady) {
    // Has to come before Run, which hands the product to the page.
    productId = u"PRZK";
    AddTray(Tray{u"tray-1", 50, u"iso-a4", u"blue", u"labels"});
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        Choose(window, molecule, 0);
        EXPECT_EQ(Keyword(JobTray()), "tray-1");
        EXPECT_EQ(Keyword(JobSize()), "iso-a4");
        // The tray itself holds labels in blue, so "use-ready" shows that the tray's own type and
        // colour were not copied, while its tray and size were.
        EXPECT_EQ(Keyword(JobType()), "use-ready");
        EXPECT_EQ(Keyword(JobColour()), "use-ready");
    });
}

TEST_F(UITraySummaryMoleculeTest, OstrelSetsAutomaticWhenTheJobsPaperNoLongerMatches) {
    AddTray(Tray{u"tray-1", 50, u"na-letter", u"white", u"stationery"});
    AddTray(Tray{u"tray-2", 50, u"iso-a4", u"blue", u"labels"});
    // Set before the page opens, so the list has to find the row from the job rather than from a
    // choice.
    SetJob(JobTray(), u"input-tray", u"tray-2");
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        EXPECT_EQ(Selected(window, molecule), 1) << "the job's tray";
        EXPECT_EQ(Keyword(JobSize()), "unspecified") << "showing the job's tray writes nothing";
        // The row is selected already, yet choosing it writes the tray's paper into the job:
        // iso-a4, labels and blue. Without this step there would be no matching paper for the next
        // change to break.
        Choose(window, molecule, 1);
        // Tray 2 holds iso-a4, so the letter size no longer fits it and the Ostrel list gives up
        // the tray.
        OnUI(window, [&] { SetJob(JobSize(), u"zdrv-media-size-option", u"na-letter"); });
        EXPECT_EQ(Keyword(JobTray()), "automatic");
        EXPECT_EQ(Selected(window, molecule), -1) << "automatic clears the selection";
        // The tray chosen elsewhere: its row is selected and its paper applied.
        OnUI(window, [&] { SetJob(JobTray(), u"input-tray", u"tray-1"); });
        EXPECT_EQ(Selected(window, molecule), 0);
        // Type and colour were still labels and blue from tray 2, so these two values prove that
        // the paper of tray 1 was written. The size was letter already and would prove nothing.
        EXPECT_EQ(Keyword(JobType()), "stationery");
        EXPECT_EQ(Keyword(JobColour()), "white");
    });
}

TEST_F(UITraySummaryMoleculeTest, VantraKeepsTheTrayAndMarksTheRowWhenThePaperNoLongerMatches) {
    AddTray(Tray{u"tray-1", 50, u"na-letter", u"white", u"stationery"});
    AddTray(Tray{u"tray-2", 80, u"iso-a4", u"blue", u"labels"});
    Run(2, [&](HWND window, UITraySummaryMolecule& molecule) {
        Choose(window, molecule, 1);
        EXPECT_EQ(Keyword(JobTray()), "tray-2");
        EXPECT_EQ(Keyword(JobSize()), "iso-a4");
        EXPECT_EQ(Keyword(JobType()), "labels");
        EXPECT_EQ(Keyword(JobColour()), "unspecified") << "no colour for Vantra";
        EXPECT_TRUE(molecule.selectionMatches());
        // The same break as in the Ostrel test, but here it must leave the job's tray alone and
        // change only how the row is drawn.
        OnUI(window, [&] { SetJob(JobSize(), u"zdrv-media-size-option", u"na-letter"); });
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        EXPECT_EQ(Keyword(JobTray()), "tray-2") << "the tray stays";
        EXPECT_EQ(Selected(window, molecule), 1);
        EXPECT_FALSE(molecule.selectionMatches());
        // The selected row drawn pale yellow with icon 7 (the red cross).
        HWND list = ListOf(molecule);
        // LVM_GETITEMRECT reads from the left member which part of the item is wanted and then
        // overwrites the whole rectangle, so LVIR_BOUNDS has to be set before each such message.
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        const kqguitest::Picture picture = kqguitest::CaptureState(list, "mismatch");
        // Near the lower right corner of the row, away from the icon, so the pixel shows the
        // background colour.
        EXPECT_EQ(picture.At(row.right - 4, row.bottom - 4), RGB(255, 255, 128));
        EXPECT_EQ(picture.At(row.left + 3 + 3, row.top + 1 + 5), RGB(205, 0, 0)) << "the cross of icon 7";
        // Back to a matching size: drawn as selected again.
        OnUI(window, [&] { SetJob(JobSize(), u"zdrv-media-size-option", u"iso-a4"); });
        EXPECT_TRUE(molecule.selectionMatches());
        // An unspecified job type matches any tray type.
        OnUI(window, [&] { features.GetOptionFeature(JobType()).SetValue(ValueId(VALUE_ANY)); });
        EXPECT_TRUE(molecule.selectionMatches());
        // The tray holds labels, so a definite other type breaks the match, where the unspecified
        // one just before did not.
        OnUI(window, [&] { SetJob(JobType(), u"media-type", u"stationery"); });
        EXPECT_FALSE(molecule.selectionMatches());
        // Automatic clears the selection.
        OnUI(window, [&] { SetJob(JobTray(), u"input-tray", u"automatic"); });
        EXPECT_EQ(Selected(window, molecule), -1);
    });
}

TEST_F(UITraySummaryMoleculeTest, ARestrictedJobTraySelectsNoRow) {
    AddTray(Tray{u"tray-1", 50});
    AddTray(Tray{u"tray-2", 50});
    features.trayStates.restricted.insert(V(u"input-tray", u"tray-2").GetValueEnum());
    // The job still names the tray that the list leaves out, so there is no row to select. The
    // list must neither pick a neighbour nor change the job's tray, on either page.
    SetJob(JobTray(), u"input-tray", u"tray-2");
    for (int page : {1, 2}) {
        Run(page, [&](HWND window, UITraySummaryMolecule& molecule) {
            EXPECT_EQ(Selected(window, molecule), -1) << page;
            EXPECT_EQ(Keyword(JobTray()), "tray-2") << page;
        });
    }
}

TEST_F(UITraySummaryMoleculeTest, ABundleIsHandledByItsFirstCurrentSettingsChange) {
    AddTray(Tray{u"tray-1", 50, u"na-letter", u"white", u"stationery"});
    SetJob(JobTray(), u"input-tray", u"tray-1");
    SetJob(JobType(), u"media-type", u"stationery");
    // Tray, type and colour agree with tray 1 from the start, so the later changes are the only
    // source of a mismatch.
    SetJob(JobColour(), u"media-color", u"white");
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        ASSERT_EQ(Selected(window, molecule), 0);
        OnUI(window, [&] {
            // A type that matches, then a colour that does not, in one bundle.
            features.BeginMassSet();
            // The clone's ownership passes from its own pointer to the SettingPtr through release.
            FeatureChangeObserverManager::SettingPtr type(JobType().Clone().release());
            // Added by hand because the type keeps its value; this puts a matching type ahead of
            // the colour in the bundle. Swapping the two would make the colour the first change
            // and alter the result.
            features.changes.AddNotification(SettingsInstanceId(SETTINGS_CURRENT), type,
                                             FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
            SetJob(JobColour(), u"media-color", u"blue");
            features.EndMassSet();
        });
        EXPECT_EQ(Keyword(JobTray()), "tray-1") << "the colour came second and was not looked at";
        // The colour alone is.
        OnUI(window, [&] { SetJob(JobColour(), u"media-color", u"white"); });
        OnUI(window, [&] { SetJob(JobColour(), u"media-color", u"blue"); });
        EXPECT_EQ(Keyword(JobTray()), "automatic");
    });
}

TEST_F(UITraySummaryMoleculeTest, DeviceAlertsRebuildTheListAndShowTheJobsTrayAgain) {
    AddTray(Tray{u"tray-1", 50});
    AddTray(Tray{u"tray-2", 10});
    SetJob(JobTray(), u"input-tray", u"tray-2");
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        OnUI(window, [&] {
            // Item 1 is tray 2, the second one added.
            const FeatureIdWithContext tray =
                features.GetListOfValues(P({u"input-trays-col"})).GetListOfFeatures(1).GetFeatureIdWithContextRef();
            features.GetIntegerFeature(Under(tray, {u"tray-level"})).SetValue(90);
            // The new level of 90 belongs to icon 4, but the row keeps icon 1 from the level of 10
            // until an alert arrives.
            EXPECT_EQ(molecule.getList()->getItemImageIndex(1), 1) << "levels are those of the last rebuild";
            FeatureChangeObserverManager::SettingPtr alerts(P({u"alert-status-col"}).Clone().release());
            features.changes.AddNotification(SettingsInstanceId(SETTINGS_CURRENT), alerts,
                                             FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
            // Delivers the added notification before it returns, so the new icon can be checked on
            // the next line.
            features.changes.NotifyObservers();
            EXPECT_EQ(molecule.getList()->getItemImageIndex(1), 4);
        });
        // The rebuild replaces the rows, so the selection must be set again from the job's tray.
        EXPECT_EQ(Selected(window, molecule), 1);
    });
}

TEST_F(UITraySummaryMoleculeTest, StoredWidthsGiveThePixelWidthsAndNoneThePercentWidths) {
    for (const char16_t* name : {u"tray-1", u"tray-2"}) AddTray(Tray{name, 50});
    // Kept outside the play because the stored text is compared after the page is gone.
    std::vector<int> percent;
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        percent = PercentWidths(molecule.getList()->getReferenceWidth());
        EXPECT_EQ(Widths(window, molecule), percent);
        // Committing writes the widths even when nobody has moved a column, so the percent widths
        // end up stored as pixels.
        OnUI(window, [&] { molecule.commitPendingInput(); });
    });
    EXPECT_EQ(StoredWidths(), std::to_string(percent[0]) + " " + std::to_string(percent[1]) + " " +
                                  std::to_string(percent[2]) + " " + std::to_string(percent[3]));
    StoreWidths(u"120 80 60 90");
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        EXPECT_EQ(Widths(window, molecule), (std::vector<int>{120, 80, 60, 90}));
        OnUI(window, [&] {
            // Column 2 is the third one, counted from 0; the low word carries the width. Only the
            // 60 becomes 75, and the other stored widths must survive the commit.
            SendMessageW(ListOf(molecule), LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(75, 0));
            molecule.commitPendingInput();
        });
    });
    EXPECT_EQ(StoredWidths(), "120 80 75 90") << "the widths as the user left them";
}

// The hostile stored widths of ui-user-stores.md: what the list shows and
// what the commit stores afterwards.
TEST_F(UITraySummaryMoleculeTest, HostileStoredWidthsLeaveThoseColumnsAtTheirPercentWidths) {
    AddTray(Tray{u"tray-1", 50});
    // The cases fix these rules: a width is written in plain digits and lies between 1 and 32767.
    // A refused entry still uses up its column, so "120 x 60 90 55" gives 120, percent, 60, 90,
    // and the fifth number is dropped. Missing entries leave their columns at percent widths.
    struct Row {
        const char16_t* stored;
        std::vector<int> shown;  // -1: the column's percent width
    } const rows[] = {
        {u"abc", {-1, -1, -1, -1}},
        {u"-5", {-1, -1, -1, -1}},
        {u"0", {-1, -1, -1, -1}},
        {u"99999999999", {-1, -1, -1, -1}},
        {u"32768 32767", {-1, 32767, -1, -1}},
        {u"120 80", {120, 80, -1, -1}},
        {u"120 x 60 90 55", {120, -1, 60, 90}},
        {u"+70 7e1 0x46 70", {-1, -1, -1, 70}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kqtest::N(row.stored));
        // Replaces what the commit of the previous row stored, so the cases do not depend on each
        // other.
        StoreWidths(row.stored);
        std::vector<int> shown, expected;
        Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
            const std::vector<int> percent = PercentWidths(molecule.getList()->getReferenceWidth());
            // The percent widths are known only once the list exists, so each -1 is replaced here
            // and not in the table.
            for (size_t i = 0; i < 4; ++i) expected.push_back(row.shown[i] == -1 ? percent[i] : row.shown[i]);
            shown = Widths(window, molecule);
            OnUI(window, [&] { molecule.commitPendingInput(); });
        });
        EXPECT_EQ(shown, expected);
        std::string stored;
        for (int width : expected) stored += (stored.empty() ? "" : " ") + std::to_string(width);
        // The commit stores what the list shows, so after one visit the refused text is gone and
        // four usable widths stand in its place.
        EXPECT_EQ(StoredWidths(), stored);
    }
    // A value of another type reads as no widths.
    HKEY key = nullptr;
    // Opens the value's key directly, since StoreWidths can write only strings. The path must be
    // the one that User builds from "PrinterDriver" and the printer's name.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Zelor\\PrinterDriver\\V5.0\\Office Printer", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // As text, 120 would be an accepted width, so a reader that ignored the value's type would be
    // noticed in the first column.
    const DWORD number = 120;
    ASSERT_EQ(RegSetValueExW(key, u"Feature193", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    RegCloseKey(key);
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        EXPECT_EQ(Widths(window, molecule), PercentWidths(molecule.getList()->getReferenceWidth()));
    });
}

// Both lists with a tray of every level icon: the Ostrel list with the
// job's tray selected, the Vantra list with it marked (the job's size is not
// the tray's).
TEST_F(UITraySummaryMoleculeTest, TheListsShowEveryIconAndTheJobsTray) {
    // The levels are picked to give icons 0 to 6 in row order: not ready, 10, 30, 60, 80, 100 and
    // -2.
    AddTray(Tray{u"tray-1", 0, u"na-letter", u"white", u"stationery", true});
    AddTray(Tray{u"tray-2", 10, u"iso-a4", u"blue", u"labels"});
    AddTray(Tray{u"tray-3", 30, u"na-letter", u"white", u"transparency"});
    AddTray(Tray{u"tray-4", 60, u"iso-a4", u"white", u"stationery"});
    AddTray(Tray{u"tray-5", 80, u"na-letter", u"blue", u"stationery"});
    AddTray(Tray{u"tray-6", 100, u"iso-a4", u"white", u"labels"});
    AddTray(Tray{u"bypass-tray", -2, nullptr, nullptr, nullptr});
    SetJob(JobTray(), u"input-tray", u"tray-4");
    // Tray 4 holds iso-a4, so the job disagrees with its tray before either page opens. Showing
    // the page does not set the tray to automatic, which is why row 3 is selected on both.
    SetJob(JobSize(), u"zdrv-media-size-option", u"na-letter");
    for (int page : {1, 2}) {
        Run(page, [&](HWND window, UITraySummaryMolecule& molecule) {
            ASSERT_EQ(Selected(window, molecule), 3) << page;
            std::set<int> icons;
            OnUI(window, [&] {
                for (int row = 0; row < molecule.getList()->getItemCount(); ++row)
                    icons.insert(molecule.getList()->getItemImageIndex(row));
            });
            EXPECT_EQ(icons, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
            // On page 1 the answer is true in spite of the different size, as the Ostrel list does
            // not track a mismatch this way.
            EXPECT_EQ(molecule.selectionMatches(), page == 1) << "only Vantra marks the row";
            kqguitest::CaptureState(window, page == 1 ? "ostrel" : "vantra");
        });
    }
}

// The mend: a write that throws inside applySelectedTray leaves the applying
// flag cleared, so that later notifications are still handled.
TEST_F(UITraySummaryMoleculeTest, AFailedWriteStillLetsTheMoleculeFollowTheJob) {
    AddTray(Tray{u"tray-1", 50, u"na-letter", u"white", u"stationery"});
    AddTray(Tray{u"tray-2", 50, u"iso-a4", u"blue", u"labels"});
    SetJob(JobTray(), u"input-tray", u"tray-2");
    FailingObserver failing;
    // Listens to the job's size alone, so other writes to the job do not throw.
    features.RegisterObserver(failing, SettingsInstanceId(SETTINGS_CURRENT), JobSize(), 26030);
    Run(1, [&](HWND window, UITraySummaryMolecule& molecule) {
        ASSERT_EQ(Selected(window, molecule), 1);
        bool thrown = false;
        OnUI(window, [&] {
            // Tray 2's paper into the job: the first write, its size, throws.
            failing.armed = true;
            try {
                // Called directly instead of through Choose, so that the exception can be caught
                // inside the work on the window's thread.
                molecule.applySelectedTray();
            } catch (const std::exception&) {
                thrown = true;
            }
            // The size is written again further down, and an armed observer would throw there too.
            failing.armed = false;
        });
        EXPECT_TRUE(thrown);
        // The job's paper changed elsewhere is still looked at.
        OnUI(window, [&] {
            SetJob(JobTray(), u"input-tray", u"tray-2");
            // Tray 2 holds iso-a4, so the letter size must turn the tray to automatic. With the
            // applying flag still set, the molecule would take the change for its own and the job
            // would keep tray-2.
            SetJob(JobSize(), u"zdrv-media-size-option", u"na-letter");
        });
        EXPECT_EQ(Keyword(JobTray()), "automatic");
    });
    // The observer is a local and goes before features does, so it must be taken off here, with
    // the same arguments it was registered with. An ASSERT that fails inside the play leaves only
    // the lambda, so this line is still reached.
    features.UnregisterObserver(failing, SettingsInstanceId(SETTINGS_CURRENT), JobSize(), 26030);
}

}  // namespace

}  // namespace ui_tray_summary_molecule_test
