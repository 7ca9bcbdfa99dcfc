// The named paper summary (type 69) on the page of
// tests/fixtures/pages/named-papers.txt, over a data model populated with
// the UI data source and a printer of paper stocks: the filter, the state
// icons and tips, the buttons of each list, double clicks, the namesake
// question, the named paper dialogs (the edit of several rows mended), the
// columns, the count text, the activity indicator and the mend of a dialog
// that fails.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/controls/IButtonControl.h"
#include "uicomponent/molecules/UIButtonMolecule.h"
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/paper/UINamedPaperDialogs.h"
#include "uicomponent/summaries/UINamedPaperSummaryMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "environment/ProductData.h"
#include "tests/kqcore/NamedPaperTestSupport.h"
#include "tests/kqgui/EditMoleculeTestSupport.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinListView.h"

namespace ui_named_paper_summary_molecule_test {

namespace {

using namespace DataModelIds;
using namespace MediaPaths;
using kqguitest::FrameMolecule;
using kqguitest::MoleculePage;

// The limit for the window and idle waits. The closing loop in Answer has its own limit of the
// same length, 500 steps of 10 ms.
constexpr DWORD kWait = 5000;

// The data model's manager, counting the constraint restrictions the
// molecule sets and lifts.
class RestrictionCountingManager : public DataModelManager {
public:
    using DataModelManager::DataModelManager;
    // Counts and then forwards, so the real restriction still takes effect. restrictedCount is
    // overwritten by each call and holds the size of the latest list only.
    void SetFeatureRestrictionsForConstraints(const std::vector<FeatureIdWithContext>& features) override {
        ++restricted;
        restrictedCount = features.size();
        DataModelManager::SetFeatureRestrictionsForConstraints(features);
    }
    void RemoveFeatureRestrictionsForConstraints() override {
        ++lifted;
        DataModelManager::RemoveFeatureRestrictionsForConstraints();
    }
    // Tests compare this with lifted: equal numbers show that each restriction set was taken back,
    // also after a cancelled or failed dialog.
    int restricted = 0;
    int lifted = 0;
    size_t restrictedCount = 0;
};

// The stock printer, with or without grain and a weight capability.
class PaperPrinter : public kqcoretest::StockPrinterSource {
public:
    // Read when the sources are integrated, so it must be set before PopulateFromSourceData runs;
    // a later change has no effect on that model.
    bool grain = true;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        StockPrinterSource::IntegrateSourceData(integrators);
        // The base integrates its data first, so the grain is withdrawn from what is already
        // there.
        if (!grain) integrators.GetCapabilitiesIntegrator().MakeFeatureUnsupported(P({u"media-col", u"media-grain"}));
    }
};

// A data model of the UI data source and the stock printer, stocks written
// straight into its settings.
struct PaperModel {
    // The order matters: the printer gets its grain and weights first, then the UI source and the
    // manager are built, and only then does the manager read the sources.
    explicit PaperModel(bool grain = true, bool weights = true) {
        printer.grain = grain;
        if (!weights) printer.weights.clear();
        ui = std::make_unique<UIDataSource>(nullptr, product);
        manager = std::make_unique<RestrictionCountingManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings,
                                                               &host, false, false);
        // Only raw pointers are handed over; the printer and the UI source stay owned by this
        // struct.
        std::vector<DataSource*> sources{&printer, ui.get()};
        manager->PopulateFromSourceData(sources, true);
    }
    // The manager goes before the string loader, host and sources it was given. It is also the
    // last member declared, so member destruction alone would follow the same order.
    ~PaperModel() { manager.reset(); }
    Settings& Current() { return manager->GetCurrentSettingsRef(); }
    FeatureServices& Features() { return manager->GetFeatureServices(); }
    NamedPaperServices& Services() { return manager->GetNamedPaperServices(); }
    static ValueId Name(const char16_t* text) { return kqcoretest::NamedPaperModel::Name(text); }
    // The current item count is used as the index of the new item, which appends it: with two
    // stocks present the new one gets index 2. Writing its key is enough to create the item. Names
    // are not checked for duplicates, which the namesake tests rely on when they put the same name
    // in both lists.
    FeatureIdWithContext AddStock(bool userList, const char16_t* text) {
        const unsigned n = Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(userList));
        const FeatureIdWithContext item = NamedPaperItem::GetItemContext(userList, n);
        Current().SetOptionValue(Under(item, {u"media-col", u"media-key"}), Name(text));
        return item;
    }
    // The path is relative to the item given in at, so the same helper writes into a stock or,
    // with an empty context, into the job.
    void Option(const FeatureIdWithContext& at, Keywords path, const char16_t* feature, const char16_t* value) {
        Current().SetOptionValue(Under(at, path), V(feature, value));
    }
    // The names of one list in the settings, in their order.
    std::vector<std::string> Names(bool userList) {
        std::vector<std::string> names;
        const unsigned n = Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(userList));
        for (unsigned i = 0; i < n; ++i) {
            ValueId name;
            // The result is not tested: an item without a key still adds an entry, so the vector's
            // size equals the number of items.
            Current().GetOptionValue(Under(NamedPaperItem::GetItemContext(userList, i), {u"media-col", u"media-key"}),
                                     name);
            names.push_back(kqtest::N(name.GetDisplayString().c_str()));
        }
        return names;
    }
    ValueId Read(const FeatureIdWithContext& at, Keywords path) {
        ValueId value;
        // Only a result of 1 counts as a value found; anything else is reported as Unspecified, so
        // callers can compare without a separate check.
        return Current().GetOptionValue(Under(at, path), value) == 1 ? value : Unspecified();
    }

    // strings is built from facts, so facts must stay declared ahead of it.
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    kqcoretest::MediaTestHost host;
    PaperPrinter printer;
    ProductData product;
    std::unique_ptr<UIDataSource> ui;
    std::unique_ptr<RestrictionCountingManager> manager;
};

// The page, counting the OK commands that reach it.
class CountingPage : public MoleculePage {
public:
    using MoleculePage::MoleculePage;
    bool handleMessage(const _UIWindowsMessage& message) override {
        // Counts the command before the page handles it and then passes it on unchanged, so the
        // page behaves as it would without the count.
        if (message.message == WM_COMMAND && LOWORD(message.wParam) == IDOK) ++oks;
        return MoleculePage::handleMessage(message);
    }
    // Raised on the UI thread and read from the user thread, hence atomic.
    std::atomic<int> oks{0};
};

// Throws from its notifications while armed.
class FailingObserver : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override {
        // Off by default, so the observer can be registered and the page opened without a throw.
        // The test arms it only around the one event it wants to fail.
        if (armed) throw std::runtime_error("the named paper services failed");
    }
    bool armed = false;
};

// Notes, at its order key, whether the molecule shows its indicator.
class IndicatorWatcher : public IObserver {
public:
    // Keeps references to the molecule and the log, so both must outlive the watcher; several
    // watchers share one log, and its order is the order they were notified in.
    IndicatorWatcher(UINamedPaperSummaryMolecule& molecule, std::vector<std::string>& log, std::string name)
        : m_molecule(molecule), m_log(log), m_name(std::move(name)) {}
    void ProcessNotification(const INotification&, unsigned) override {
        m_log.push_back(m_name + (m_molecule.isLoadIndicatorShown() ? " running" : " stopped"));
    }

private:
    UINamedPaperSummaryMolecule& m_molecule;
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A test fills the model with stocks, then calls Run, which builds the page and plays a script
// against its molecule on the user thread. The static helpers read or drive the list from that
// thread.
class UINamedPaperSummaryMoleculeTest : public ::testing::Test {
protected:
    // Derived fixtures pick the printer's abilities here. The model is complete when their own
    // constructor body starts, so they can add stocks at once.
    explicit UINamedPaperSummaryMoleculeTest(bool grain = true, bool weights = true) : model(grain, weights) {}

    void ShowColumns(std::initializer_list<const char16_t*> preferences) {
        // Written straight into the settings, so it belongs before Run, when the molecule builds
        // its columns.
        for (const char16_t* preference : preferences) model.Current().SetBooleanValue(P({preference}), true);
    }
    void UseUserList() {
        // Goes through the feature services and not the raw settings, so it also works with the
        // page open: the button test switches lists this way and sees the buttons change.
        model.Features()
            .GetOptionFeature(P({u"zdrv-active-named-paper-list"}))
            .SetValue(V(u"zdrv-active-named-paper-list", u"named-paper-user"));
    }
    void Run(const std::function<void(HWND, UINamedPaperSummaryMolecule&)>& play) {
        page = std::make_unique<CountingPage>(model.Features(), "named-papers", 1, u"Named papers");
        UIMoleculeContainer& container = page->Build();
        // The ASSERTs here leave Run only. The script is then skipped, but the checks a test makes
        // after Run are still carried out.
        ASSERT_EQ(container.getMolecules().size(), 1u);
        auto* molecule = dynamic_cast<UINamedPaperSummaryMolecule*>(container.getMolecules()[0]);
        ASSERT_NE(molecule, nullptr);
        page->Run([&](HWND window) { play(window, *molecule); });
    }
    static void OnUI(HWND window, const std::function<void()>& work) { MoleculePage::OnUIThread(window, work); }
    static HWND ListOf(UINamedPaperSummaryMolecule& molecule) { return molecule.getList()->UIControl::getHwnd(); }
    // Column texts of every row, from the user thread.
    static std::vector<std::string> Column(HWND window, UINamedPaperSummaryMolecule& molecule, int column) {
        std::vector<std::string> cells;
        // The rows are read in a single piece of UI work, so the list cannot change between the
        // count and the last cell.
        OnUI(window, [&] {
            for (int row = 0; row < molecule.getList()->getItemCount(); ++row) {
                CZString text;
                molecule.getList()->getRowData(row, column, text, 200);
                cells.push_back(kqtest::N(text.c_str()));
            }
        });
        return cells;
    }
    // Finds the first row whose name column matches exactly, or gives -1. Rows are looked up
    // afresh because filtering and rebuilding the list move them.
    static int RowOf(HWND window, UINamedPaperSummaryMolecule& molecule, const std::string& name) {
        const std::vector<std::string> names = Column(window, molecule, 0);
        for (size_t row = 0; row < names.size(); ++row)
            if (names[row] == name) return static_cast<int>(row);
        return -1;
    }
    static void Select(HWND window, UINamedPaperSummaryMolecule& molecule, std::initializer_list<std::string> names) {
        std::vector<int> rows;
        // The rows are resolved first, as each lookup makes its own trip to the UI thread.
        // Clearing and selecting then happen together, and the names given replace any earlier
        // selection.
        for (const std::string& name : names) rows.push_back(RowOf(window, molecule, name));
        OnUI(window, [&] {
            molecule.getList()->clearSelection();
            for (int row : rows) molecule.getList()->selectItem(row);
        });
    }
    static std::string CountText(UINamedPaperSummaryMolecule& molecule) {
        return kqtest::N(kqguitest::WindowText(molecule.getCountText()->UIControl::getHwnd()).c_str());
    }
    static std::string Formatted(int rows, int selected) {
        CZString text;
        // The expected text is built from text resource 11054, so the tests do not depend on its
        // wording. The first number is the rows shown, the second the rows selected.
        text.Format(TextResourceLoader::LoadStringW(11054).c_str(), rows, selected);
        return kqtest::N(text.c_str());
    }
    // The button of the row (0 new, 1 copy, 2 edit, 3 delete) or the single one (-1).
    static HWND Button(UINamedPaperSummaryMolecule& molecule, int index) {
        // Any negative index means the single button. An index past the row's children throws from
        // at() rather than reading beyond them.
        UIMolecule* button = index < 0 ? molecule.getSingleButton()
                                       : dynamic_cast<UICompositeMolecule*>(molecule.getButtonRow())
                                             ->getChildren()
                                             .at(static_cast<size_t>(index));
        return dynamic_cast<UIButtonBaseMolecule*>(button)->getButton()->getHwnd();
    }
    // Clicks a button and answers the popup it opens (OK or Cancel).
    static void Answer(HWND window, const char16_t* caption, bool confirm) {
        // The popup must already be on its way, through Click, Raise or a posted OK; this only
        // waits for it by caption and answers it.
        HWND popup = PlatformWaitForWindow(nullptr, u"#32770", caption, -1, kWait);
        ASSERT_NE(popup, nullptr) << kqtest::N(caption);
        ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
        // Posted and not sent, so that this thread is free to watch the popup disappear below.
        PostMessageW(popup, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
        for (int i = 0; i < 500 && IsWindow(popup); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(IsWindow(popup)) << kqtest::N(caption);
        // The page goes on working after the popup closes, saving or rebuilding the list, so
        // callers may check results only once it is idle.
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
    }
    static void Click(HWND window, HWND button) {
        ASSERT_TRUE(PlatformClick(button));
        // A short wait whose result is ignored: the click may have opened a popup, and Answer is
        // what waits for that.
        PlatformWaitForIdle(window, 200);
    }
    // Raises an event on the UI thread that opens a popup, and answers it.
    void Raise(HWND window, EventEnum event, const char16_t* caption, bool confirm) {
        // The event is processed on the UI thread and does not return while its popup is open. A
        // thread of its own waits for it, leaving the caller free to answer; the join keeps the
        // captured references valid.
        std::thread raise(
            [&] { OnUI(window, [&] { model.Features().ProcessEvent(EventNotification(EventId(event))); }); });
        Answer(window, caption, confirm);
        raise.join();
    }
    // Tests the window's own style bit. IsWindowVisible would also depend on the parents.
    static bool Shown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }
    FeatureIdWithContext EditCollection() { return P({u"zdrv-new-edit-named-paper-col"}); }

    // The page holds the model's feature services, so the model is declared first and destroyed
    // last.
    PaperModel model;
    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"named-papers"};
    std::unique_ptr<CountingPage> page;
};

TEST_F(UINamedPaperSummaryMoleculeTest, TheFilterKeepsTheNamesHoldingItAndTheCountTextCountsTheRowsShown) {
    // Added out of order on purpose: the list is expected sorted by name, as Ba, Cabinet, LAB.
    for (const char16_t* name : {u"Cabinet", u"LAB", u"Ba"}) model.AddStock(false, name);
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        EXPECT_EQ(Column(window, molecule, 0), (std::vector<std::string>{"Ba", "Cabinet", "LAB"}));
        EXPECT_EQ(CountText(molecule), Formatted(3, 0));
        // The three spellings must give the same rows, as the filter ignores case. "ab" occurs in
        // Cabinet and LAB but not in Ba, where the letters are the other way round.
        for (const char16_t* filter : {u"ab", u"AB", u"aB"}) {
            OnUI(window, [&] {
                model.Features().GetStringFeature(P({u"zdrv-priv-ui-named-paper-filter"})).SetValue(CZString(filter));
            });
            EXPECT_EQ(Column(window, molecule, 0), (std::vector<std::string>{"Cabinet", "LAB"})) << kqtest::N(filter);
        }
        EXPECT_EQ(CountText(molecule), Formatted(2, 0)) << "the rows after filtering";
        // Starts at -1, so the check fails if the feature gives no value. Feature 2039 has to
        // agree with the count text: 2 rows after filtering, not the 3 stocks.
        int count = -1;
        OnUI(window, [&] { model.Features().GetIntegerFeature(kqguitest::Numbered(2039)).GetValue(count); });
        EXPECT_EQ(count, 2);
        Select(window, molecule, {"LAB"});
        EXPECT_EQ(CountText(molecule), Formatted(2, 1));
        OnUI(window,
             [&] { model.Features().GetStringFeature(P({u"zdrv-priv-ui-named-paper-filter"})).SetValue(CZString()); });
        EXPECT_EQ(Column(window, molecule, 0).size(), 3u) << "an empty filter shows every paper";
    });
}

TEST_F(UINamedPaperSummaryMoleculeTest, TheUsersListShowsTheRowOfFourThePrintersTheAddButton) {
    model.AddStock(false, u"Printer paper");
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        // The printer's list is the one shown at the start, so only the single button is visible
        // until the switch below.
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(Button(molecule, i))) << i;
        EXPECT_TRUE(Shown(Button(molecule, -1)));
        OnUI(window, [&] { UseUserList(); });
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown(Button(molecule, i))) << i;
        EXPECT_FALSE(Shown(Button(molecule, -1)));
    });
}

TEST_F(UINamedPaperSummaryMoleculeTest, NameOnlyPapersShowTheirNameAndCommentOnly) {
    ShowColumns({u"zdrv-named-paper-size-preference", u"zdrv-named-paper-color-preference",
                 u"zdrv-named-paper-comment-preference"});
    // Bare gets nothing but a name and a comment, which makes it a name-only paper. Full has a
    // colour and a type and so counts as described.
    const FeatureIdWithContext bare = model.AddStock(false, u"Bare");
    model.Current().SetStringValue(Under(bare, {u"media-col", u"media-info"}), CZString(u"For notes"));
    const FeatureIdWithContext full = model.AddStock(false, u"Full");
    model.Option(full, {u"media-col", u"media-color"}, u"media-color", u"blue");
    // The type is written below the effective collection and not beside the colour, so Full has
    // attributes in both places.
    model.Option(full, {u"zdrv-effective-col", u"media-col", u"media-type"}, u"media-type", u"labels");
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        ASSERT_EQ(molecule.getShownColumnCount(), 4) << "name, size, colour, comment";
        EXPECT_EQ(Column(window, molecule, 0), (std::vector<std::string>{"Bare", "Full"}));
        EXPECT_EQ(Column(window, molecule, 1)[0], "");
        EXPECT_EQ(Column(window, molecule, 2)[0], "");
        EXPECT_EQ(Column(window, molecule, 3)[0], "For notes");
        // Neither paper has a size, yet only Full shows a text for it: the blank cell is kept for
        // name-only papers.
        EXPECT_NE(Column(window, molecule, 1)[1], "") << "an unset size shows the unset text";
        EXPECT_EQ(Column(window, molecule, 2)[1], "Blue") << "the summary definition's text";
    });
}

class UINamedPaperWithoutGrainTest : public UINamedPaperSummaryMoleculeTest {
protected:
    // Only the grain is taken away; the weights keep their default and stay supported.
    UINamedPaperWithoutGrainTest() : UINamedPaperSummaryMoleculeTest(false) {}
};

TEST_F(UINamedPaperWithoutGrainTest, AnUnsupportedGrainTurnsItsBooleanOff) {
    Run([&](HWND window, UINamedPaperSummaryMolecule&) {
        // Both start at the opposite of what is expected, so a GetValue that wrote nothing would
        // fail the test.
        bool grain = true, tooth = false;
        OnUI(window, [&] {
            model.Features().GetBooleanFeature(kqguitest::Numbered(2205)).GetValue(grain);
            model.Features().GetBooleanFeature(kqguitest::Numbered(2206)).GetValue(tooth);
        });
        EXPECT_FALSE(grain);
        EXPECT_TRUE(tooth) << "the tooth is supported";
    });
}

TEST_F(UINamedPaperSummaryMoleculeTest, WithGrainTheBooleanStaysOn) {
    Run([&](HWND window, UINamedPaperSummaryMolecule&) {
        bool grain = false;
        OnUI(window, [&] { model.Features().GetBooleanFeature(kqguitest::Numbered(2205)).GetValue(grain); });
        EXPECT_TRUE(grain);
    });
}

// Papers of every state: used in the job (with unsupported values too),
// unsupported features (a weight, the printer having no weight
// capability), unsupported values (a colour the printer does not offer).
class UINamedPaperStatesTest : public UINamedPaperSummaryMoleculeTest {
protected:
    // The second argument empties the printer's weights, which is what turns a weight on a paper
    // into an unsupported feature.
    UINamedPaperStatesTest() : UINamedPaperSummaryMoleculeTest(true, false) {
        ShowColumns({u"zdrv-named-paper-color-preference", u"zdrv-named-paper-type-preference",
                     u"zdrv-named-paper-weight-preference", u"zdrv-named-paper-comment-preference"});
        const FeatureIdWithContext used = model.AddStock(true, u"Used pink");
        model.Option(used, {u"media-col", u"media-color"}, u"media-color", u"pink");
        const FeatureIdWithContext heavy = model.AddStock(true, u"Heavy pink");
        // Heavy pink has a weight and no colour despite its name, so the missing weight capability
        // alone decides its state.
        model.Current().SetIntegerValue(Under(heavy, {u"media-col", u"media-weight-metric"}), 300);
        const FeatureIdWithContext pink = model.AddStock(true, u"Pink");
        model.Option(pink, {u"media-col", u"media-color"}, u"media-color", u"pink");
        model.AddStock(true, u"Plain");
        // The job uses "Used pink" by its name and attributes.
        const FeatureIdWithContext job;
        model.Current().SetOptionValue(P({u"zdrv-media-or-media-key-name"}), PaperModel::Name(u"Used pink"));
        // The job has a default context, so these paths apply to the job and not to a list item.
        // Name, key, list origin and colour all agree with the stock.
        model.Option(job, {u"zdrv-named-paper-list-origin"}, u"zdrv-named-paper-list-origin", u"named-paper-user");
        model.Option(job, {u"media-col", u"media-color"}, u"media-color", u"pink");
        model.Current().SetOptionValue(P({u"media-col", u"media-key"}), PaperModel::Name(u"Used pink"));
        UseUserList();
    }
    // Reads feature 2041, the state for the current selection. The test must store its window in
    // m_window first, as the UI work is run through it.
    int SelectedState() {
        int state = 0;
        OnUI(m_window,
             [&] { state = static_cast<int>(OptionOf(model.Features(), kqguitest::Numbered(2041)).GetValueEnum()); });
        return state;
    }
    HWND m_window = nullptr;
    static int Image(HWND window, UINamedPaperSummaryMolecule& molecule, const std::string& name) {
        const int row = RowOf(window, molecule, name);
        // -1 would match none of the icons 0 to 3 expected below.
        int image = -1;
        OnUI(window, [&] { image = molecule.getList()->getItemImageIndex(row); });
        return image;
    }
};

TEST_F(UINamedPaperStatesTest, EachPaperShowsItsStateIconAndTheUsedOneTheCheckMark) {
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        m_window = window;
        // Used pink has the same unsupported colour as Pink, yet shows icon 0 and not 2: being
        // used in the job outranks an unsupported value.
        EXPECT_EQ(Image(window, molecule, "Used pink"), 0) << "used in the job, with unsupported values";
        EXPECT_EQ(Image(window, molecule, "Heavy pink"), 1);
        EXPECT_EQ(Image(window, molecule, "Pink"), 2);
        EXPECT_EQ(Image(window, molecule, "Plain"), 3);
        int selected = -1;
        OnUI(window, [&] { selected = molecule.getList()->getSelection(0); });
        EXPECT_EQ(selected, RowOf(window, molecule, "Used pink")) << "the job's paper is selected";
        const std::string valuesTip = kqtest::N(TextResourceLoader::LoadStringW(40933).c_str());
        const std::string featuresTip = kqtest::N(TextResourceLoader::LoadStringW(40934).c_str());
        const int usedRow = RowOf(window, molecule, "Used pink");
        const int heavyRow = RowOf(window, molecule, "Heavy pink");
        const int pinkRow = RowOf(window, molecule, "Pink");
        std::string used, heavy, pink;
        OnUI(window, [&] {
            used = kqtest::N(molecule.getList()->createToolTipText(usedRow).c_str());
            heavy = kqtest::N(molecule.getList()->createToolTipText(heavyRow).c_str());
            pink = kqtest::N(molecule.getList()->createToolTipText(pinkRow).c_str());
        });
        // The used paper's tip carries neither warning, although its colour is not offered by the
        // printer.
        EXPECT_EQ(used.find(valuesTip), std::string::npos) << used;
        EXPECT_EQ(used.find(featuresTip), std::string::npos) << used;
        // rfind with position 0 can match only at the start, so this checks that the tip begins
        // with the warning, a blank line and the name.
        EXPECT_EQ(heavy.rfind(featuresTip + "\n\nHeavy pink", 0), 0u) << heavy;
        EXPECT_EQ(pink.rfind(valuesTip + "\n\nPink", 0), 0u) << pink;
        // The state of one selected row.
        int state = 0;
        Select(window, molecule, {"Pink"});
        state = SelectedState();
        EXPECT_EQ(state, 20207);
        Select(window, molecule, {"Heavy pink"});
        EXPECT_EQ(SelectedState(), 20208);
        Select(window, molecule, {"Plain"});
        EXPECT_EQ(SelectedState(), 20206);
        // Two rows together give 20205, which is neither the 20206 of Plain nor the 20208 of Heavy
        // pink.
        Select(window, molecule, {"Plain", "Heavy pink"});
        EXPECT_EQ(SelectedState(), 20205);
        // The three icons, a filter and the count text, as the user sees them.
        OnUI(window, [&] {
            // "ink" is held by Heavy pink, Pink and Used pink but not by Plain, which leaves three
            // rows.
            model.Features().GetStringFeature(P({u"zdrv-priv-ui-named-paper-filter"})).SetValue(CZString(u"ink"));
        });
        Select(window, molecule, {"Heavy pink"});
        EXPECT_EQ(Column(window, molecule, 0), (std::vector<std::string>{"Heavy pink", "Pink", "Used pink"}));
        EXPECT_EQ(CountText(molecule), Formatted(3, 1));
        kqguitest::CaptureState(window, "states-filtered");
    });
}

TEST_F(UINamedPaperStatesTest, ADoubleClickConfirmsOnlyOneUsablePaper) {
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        const auto doubleClick = [&](const std::string& name) {
            // LVM_GETITEMRECT takes the part wanted in the rectangle's left field and then
            // overwrites it with the result; LVIR_LABEL asks for the text area.
            RECT row{LVIR_LABEL, 0, 0, 0};
            SendMessageW(ListOf(molecule), LVM_GETITEMRECT, static_cast<WPARAM>(RowOf(window, molecule, name)),
                         reinterpret_cast<LPARAM>(&row));
            // Five pixels into the label and halfway down the row, so the click lands on the item
            // itself.
            POINT point{row.left + 5, (row.top + row.bottom) / 2};
            ASSERT_TRUE(PlatformDoubleClick(ListOf(molecule), &point));
            ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        };
        doubleClick("Pink");
        EXPECT_EQ(page->oks.load(), 0) << "unsupported values";
        // Several rows selected: a double click on a usable one with the
        // Ctrl key keeps both selected.
        Select(window, molecule, {"Plain", "Heavy pink"});
        // The notification is sent by hand because a real double click would first reduce the
        // selection to the clicked row. SendMessageW returns after it is handled, so the local
        // structure lives long enough.
        OnUI(window, [&] {
            NMITEMACTIVATE activate{};
            activate.hdr.hwndFrom = ListOf(molecule);
            activate.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(ListOf(molecule)));
            activate.hdr.code = NM_DBLCLK;
            activate.iItem = RowOf(window, molecule, "Plain");
            SendMessageW(window, WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
        });
        EXPECT_EQ(page->oks.load(), 0) << "several rows selected";
        // The real double click leaves Plain as the only selected row. The count of 1 also
        // confirms that the two attempts before it added nothing.
        doubleClick("Plain");
        EXPECT_EQ(page->oks.load(), 1) << "one usable paper";
    });
}

TEST_F(UINamedPaperSummaryMoleculeTest, AddingNamesakesAsksForEachAndReplacesOnlyTheConfirmedOne) {
    // The colours tell the copies apart afterwards: the printer's papers are blue, the user's own
    // are white. Gamma has no namesake and must come through untouched.
    const FeatureIdWithContext alpha = model.AddStock(false, u"Alpha");
    model.Option(alpha, {u"media-col", u"media-color"}, u"media-color", u"blue");
    const FeatureIdWithContext beta = model.AddStock(false, u"Beta");
    model.Option(beta, {u"media-col", u"media-color"}, u"media-color", u"blue");
    const FeatureIdWithContext own = model.AddStock(true, u"Alpha");
    model.Option(own, {u"media-col", u"media-color"}, u"media-color", u"white");
    const FeatureIdWithContext ownBeta = model.AddStock(true, u"Beta");
    model.Option(ownBeta, {u"media-col", u"media-color"}, u"media-color", u"white");
    model.AddStock(true, u"Gamma");
    std::vector<std::string> asked;
    // The name is read as each question opens, so the log shows which paper was asked about and in
    // what order.
    root.popupBehaviour(230).onInitialize = [&](FrameMolecule&) {
        CZString name;
        model.Features().GetStringFeature(P({u"zdrv-priv-ui-new-name"})).GetValue(name);
        asked.push_back(kqtest::N(name.c_str()));
    };
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        Select(window, molecule, {"Alpha", "Beta"});
        // One click leads to two questions in turn, Alpha answered with no and Beta with yes.
        Click(window, Button(molecule, -1));
        Answer(window, u"Popup 230", false);
        Answer(window, u"Popup 230", true);
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"Alpha", "Beta"}));
    const std::vector<std::string> names = model.Names(true);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Alpha"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Beta"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Gamma"), 1);
    // Three papers as before: the confirmed Beta was replaced and not added beside the old one,
    // and the declined Alpha was not copied.
    EXPECT_EQ(names.size(), 3u);
    NamedPaperItem* alphaPaper = model.Services().FindUserDefinedPaper(PaperModel::Name(u"Alpha"));
    NamedPaperItem* betaPaper = model.Services().FindUserDefinedPaper(PaperModel::Name(u"Beta"));
    // The lookup gives null for a name it does not find, and both papers are dereferenced below.
    ASSERT_TRUE(alphaPaper && betaPaper);
    EXPECT_EQ(model.Read(alphaPaper->GetFeatureIdWithContext(), {u"media-col", u"media-color"}),
              V(u"media-color", u"white"))
        << "answered no: the user's own Alpha stays";
    EXPECT_EQ(model.Read(betaPaper->GetFeatureIdWithContext(), {u"media-col", u"media-color"}),
              V(u"media-color", u"blue"))
        << "answered yes: the printer's Beta replaced it";
}

TEST_F(UINamedPaperSummaryMoleculeTest, CreatingWithOneRowSelectedStartsFromItAndSavesANewPaper) {
    const FeatureIdWithContext cabinet = model.AddStock(true, u"Cabinet");
    model.Option(cabinet, {u"media-col", u"media-color"}, u"media-color", u"blue");
    model.AddStock(true, u"Dossier");
    UseUserList();
    std::vector<std::string> started;
    // Reads the edit collection at the moment the dialog opens, which shows the template it was
    // filled from before anything is changed.
    root.popupBehaviour(52).onInitialize = [&](FrameMolecule&) {
        started.push_back(
            kqtest::N(model.Read(EditCollection(), {u"media-col", u"media-color"}).GetValueName().c_str()));
    };
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        Select(window, molecule, {"Cabinet"});
        Click(window, Button(molecule, 0));
        Answer(window, u"Popup 52", false);
        // With two rows selected there is no single paper to start from, so the second entry in
        // started is "unspecified".
        Select(window, molecule, {"Cabinet", "Dossier"});
        Click(window, Button(molecule, 0));
        Answer(window, u"Popup 52", false);
        // The same start as the first round, this time confirmed. Only this one saves, which takes
        // the list from two papers to three.
        Select(window, molecule, {"Cabinet"});
        Click(window, Button(molecule, 0));
        Answer(window, u"Popup 52", true);
        EXPECT_EQ(Column(window, molecule, 0).size(), 3u) << "the new paper listed";
        EXPECT_TRUE(molecule.isListReady());
    });
    EXPECT_EQ(started, (std::vector<std::string>{"blue", "unspecified", "blue"}))
        << "several rows selected: no template";
    EXPECT_EQ(model.Names(true).size(), 3u);
    // Three openings, two cancelled and one confirmed, give three restrictions and three lifts: a
    // cancelled dialog must also release the constraints.
    EXPECT_EQ(model.manager->restricted, 3);
    EXPECT_EQ(model.manager->lifted, 3);
    EXPECT_EQ(model.manager->restrictedCount, 32u);
    // The edit collection is only filled for the length of a dialog; left behind, it would show up
    // as a setting of the job.
    EXPECT_FALSE(model.Features().GetListOfFeatures(EditCollection()).IsSpecified()) << "unspecified again";
}

// The mend: an edit with two rows selected saves the edited copy and
// deletes the paper the dialog was filled from, and that one only.
TEST_F(UINamedPaperSummaryMoleculeTest, EditingWithTwoRowsSelectedReplacesOnlyThePaperTheDialogShowed) {
    const FeatureIdWithContext first = model.AddStock(true, u"Cabinet");
    model.Option(first, {u"media-col", u"media-color"}, u"media-color", u"blue");
    model.AddStock(true, u"Dossier");
    UseUserList();
    // Plays the user's edit by turning the colour white in the collection while the dialog opens.
    // The saved copy can then be told from the blue original.
    root.popupBehaviour(53).onInitialize = [&](FrameMolecule&) {
        model.Current().SetOptionValue(Under(EditCollection(), {u"media-col", u"media-color"}),
                                       V(u"media-color", u"white"));
    };
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        // Two rows are selected, but the dialog shows the first one, Cabinet. Deleting by
        // selection would also lose Dossier.
        Select(window, molecule, {"Cabinet", "Dossier"});
        Click(window, Button(molecule, 2));
        Answer(window, u"Popup 53", true);
        EXPECT_EQ(Column(window, molecule, 0), (std::vector<std::string>{"Cabinet", "Dossier"}));
    });
    const std::vector<std::string> names = model.Names(true);
    // Two papers, plus the saved copy, minus the original gives two again.
    EXPECT_EQ(names.size(), 2u) << "one saved, one deleted";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Dossier"), 1) << "the second selected paper stays";
    NamedPaperItem* cabinet = model.Services().FindUserDefinedPaper(PaperModel::Name(u"Cabinet"));
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(model.Read(cabinet->GetFeatureIdWithContext(), {u"media-col", u"media-color"}),
              V(u"media-color", u"white"))
        << "the edited copy";
}

// The named paper dialog asks dialog 230 before its name takes another
// user paper's: declining keeps it open and the old paper, agreeing
// deletes the old paper; the summary dialog ends as OK however it is left.
TEST_F(UINamedPaperSummaryMoleculeTest, TheNamedPaperDialogAsksBeforeTakingAUserPapersName) {
    model.AddStock(true, u"Dossier");
    // No page here: the dialog is launched straight from a frame, so the script deals with the
    // dialog itself and not with the summary.
    kqguitest::Frame frame{model.Features()};
    int asked = 0;
    root.popupBehaviour(230).onInitialize = [&](FrameMolecule&) { ++asked; };
    const FeatureIdWithContext name = P({u"zdrv-media-or-media-key-name"});
    // Gives the paper in the dialog a name that the user's list already holds, which is what
    // triggers the question.
    model.Features().GetOptionFeature(name).SetValue(PaperModel::Name(u"Dossier"));
    bool confirmed = false;
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 52", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Declining closes only the question. The dialog must go idle again, and the second OK
        // below asks anew, hence the count of 2.
        Answer(dialog, u"Popup 230", false);
        EXPECT_TRUE(IsWindow(dialog)) << "declining keeps the dialog open";
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Agreeing ends both dialogs.
        HWND question = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 230", -1, kWait);
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(question, kWait));
        PostMessageW(question, WM_COMMAND, IDOK, 0);
    });
    confirmed = frame.launcher.launchDialog(52, model.Features().GetFeatures(), nullptr, false);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(asked, 2);
    // Null is the expected result: the old Dossier is deleted, and this launch without the summary
    // adds none in its place.
    EXPECT_EQ(model.Services().FindUserDefinedPaper(PaperModel::Name(u"Dossier")), nullptr)
        << "agreeing deleted the old paper";
}

TEST_F(UINamedPaperSummaryMoleculeTest, AnUnchangedNameNeverAsksAndTheSummaryDialogEndsAsOkHoweverLeft) {
    model.AddStock(true, u"Dossier");
    kqguitest::Frame frame{model.Features()};
    int asked = 0;
    root.popupBehaviour(230).onInitialize = [&](FrameMolecule&) { ++asked; };
    // The same name clash as in the test before. The difference is the parameter below, which
    // tells the dialog that the paper is being edited.
    model.Features().GetOptionFeature(P({u"zdrv-media-or-media-key-name"})).SetValue(PaperModel::Name(u"Dossier"));
    // Editing the paper under its own name.
    UINamedPaperDialogParameter editing{nullptr, nullptr, true};
    PlatformScriptedUser edit([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 53", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(frame.launcher.launchCustomDialog(53, model.Features().GetFeatures(), nullptr, &editing));
    EXPECT_EQ(edit.Finish(), "");
    EXPECT_EQ(asked, 0);
    // The paper must also survive the confirmation, not merely be left out of the question.
    EXPECT_NE(model.Services().FindUserDefinedPaper(PaperModel::Name(u"Dossier")), nullptr);
    // Four ways out: the close message, the system menu's close command, the Escape key and the
    // Cancel command.
    const std::function<void(HWND)> leaves[] = {
        [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); },
        [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
        [](HWND dialog) { PlatformPressKey(dialog, VK_ESCAPE); },
        [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); },
    };
    for (const auto& leave : leaves) {
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Popup 50", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            leave(dialog);
        });
        // True is expected even for Escape and Cancel, which other dialogs report as not
        // confirmed.
        EXPECT_TRUE(frame.launcher.launchDialog(50, model.Features().GetFeatures(), nullptr, false));
        EXPECT_EQ(user.Finish(), "");
    }
}

TEST_F(UINamedPaperSummaryMoleculeTest, DeleteRemovesTheSelectedUserPapers) {
    for (const char16_t* name : {u"One", u"Two", u"Three"}) model.AddStock(true, name);
    UseUserList();
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        // One and Three are not neighbours in the list, so the deletion has to cope with separate
        // rows.
        Select(window, molecule, {"One", "Three"});
        Click(window, Button(molecule, 3));
        // No popup is answered, as deleting does not ask. The full wait replaces the short one in
        // Click, so the list is rebuilt before it is read.
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        EXPECT_EQ(Column(window, molecule, 0), (std::vector<std::string>{"Two"}));
    });
    // The list above could merely have hidden the papers; this confirms that they are gone from
    // the settings.
    EXPECT_EQ(model.Names(true), (std::vector<std::string>{"Two"}));
}

// The mend: a named paper dialog's services that throw leave the engines
// unrestricted and the list ready.
TEST_F(UINamedPaperSummaryMoleculeTest, AFailingDialogLiftsTheRestrictionAndLeavesTheListReady) {
    model.AddStock(true, u"Cabinet");
    UseUserList();
    FailingObserver failing;
    // It listens to the edit collection, which the summary fills for the dialog, so the throw
    // comes after the restriction is set and before the dialog can finish.
    model.Features().RegisterObserver(failing, SettingsInstanceId(SETTINGS_CURRENT),
                                      Any({u"zdrv-new-edit-named-paper-col"}), 26030);
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        Select(window, molecule, {"Cabinet"});
        bool thrown = false;
        // The event is raised directly and caught inside the UI work, so the exception reaches the
        // test without crossing the message loop.
        OnUI(window, [&] {
            failing.armed = true;
            try {
                model.Features().ProcessEvent(EventNotification(EventId(EVENT_DRIVER_UI_NAMED_PAPER_EDIT)));
            } catch (const std::exception&) {
                thrown = true;
            }
            failing.armed = false;
        });
        EXPECT_TRUE(thrown);
        // One restriction and one lift: the throw must not skip the lifting, or the constraints
        // would stay restricted afterwards.
        EXPECT_EQ(model.manager->restricted, 1);
        EXPECT_EQ(model.manager->lifted, 1);
        EXPECT_TRUE(molecule.isListReady());
        // The list is rebuilt again: a filter that no name holds empties it.
        OnUI(window, [&] { model.Features().GetStringFeature(kqguitest::Numbered(2048)).SetValue(CZString(u"zzz")); });
        EXPECT_EQ(Column(window, molecule, 0).size(), 0u);
    });
    // The observer is a local and the model outlives it, so it has to be removed before the test
    // ends, with the same arguments it was registered with.
    model.Features().UnregisterObserver(failing, SettingsInstanceId(SETTINGS_CURRENT),
                                        Any({u"zdrv-new-edit-named-paper-col"}), 26030);
}

TEST_F(UINamedPaperSummaryMoleculeTest, TheIndicatorRunsExactlyWhileThePapersLoad) {
    model.AddStock(false, u"Cabinet");
    std::vector<std::string> log;
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        // Three watchers on the same event differ only in their order keys, 26020, 26022 and
        // 26024. They see the indicator before, during and after the loading.
        IndicatorWatcher before(molecule, log, "before"), loading(molecule, log, "loading"),
            after(molecule, log, "after");
        OnUI(window, [&] {
            const EventId load(EVENT_LOAD_NAMED_PAPER_FROM_DEVICE);
            model.Features().RegisterObserver(before, load, 26020);
            model.Features().RegisterObserver(loading, load, 26022);
            model.Features().RegisterObserver(after, load, 26024);
            model.Features().ProcessEvent(EventNotification(load));
            // Removed within the same UI work, as the watchers end with this script while the
            // model lives on.
            model.Features().UnregisterObserver(before, load, 26020);
            model.Features().UnregisterObserver(loading, load, 26022);
            model.Features().UnregisterObserver(after, load, 26024);
        });
    });
    // The indicator must start after key 26020 and stop by key 26024, so it is seen running only
    // at 26022.
    EXPECT_EQ(log, (std::vector<std::string>{"before stopped", "loading running", "after stopped"}));
}

TEST_F(UINamedPaperSummaryMoleculeTest, PreferencesRebuildTheColumnsOnlyWhenConfirmedWithAChange) {
    model.AddStock(false, u"Cabinet");
    // The first opening shows the colour column, the second the weight's,
    // the third changes nothing.
    int openings = 0;
    // The change is made while the dialog opens, as a user would make it there; whether it counts
    // is decided by how the popup is then answered.
    root.popupBehaviour(51).onInitialize = [&](FrameMolecule&) {
        ++openings;
        if (openings == 1) model.Features().GetBooleanFeature(P({u"zdrv-named-paper-color-preference"})).SetValue(true);
        if (openings == 2) model.Features().GetBooleanFeature(P({u"zdrv-named-paper-weight-preference"})).SetValue(true);
    };
    Run([&](HWND window, UINamedPaperSummaryMolecule& molecule) {
        // Only the name column, since no preference has been set yet.
        EXPECT_EQ(molecule.getShownColumnCount(), 1);
        Raise(window, EVENT_DRIVER_UI_NAMED_PAPER_PREFERENCES, u"Popup 51", true);
        EXPECT_EQ(molecule.getShownColumnCount(), 2) << "confirmed with the colour column";
        EXPECT_EQ(Column(window, molecule, 0), (std::vector<std::string>{"Cabinet"})) << "filled again";
        // The second opening turns the weight on and is cancelled. A count of 3 would mean that
        // the columns were rebuilt in spite of that.
        Raise(window, EVENT_DRIVER_UI_NAMED_PAPER_PREFERENCES, u"Popup 51", false);
        EXPECT_EQ(molecule.getShownColumnCount(), 2) << "cancelled: the columns stay";
        Raise(window, EVENT_DRIVER_UI_NAMED_PAPER_PREFERENCES, u"Popup 51", true);
        EXPECT_EQ(molecule.getShownColumnCount(), 2) << "confirmed without a change: the columns stay";
    });
    // The hook ran for each Raise, so the unchanged column counts are not due to a popup that
    // failed to open.
    EXPECT_EQ(openings, 3);
}

TEST_F(UINamedPaperSummaryMoleculeTest, TheJavaNoticeOpensPopup235) {
    Run([&](HWND window, UINamedPaperSummaryMolecule&) {
        // The check lies in Answer, which fails the test if no popup with this caption appears in
        // time or if it does not close on OK.
        Raise(window, EVENT_JAVA_VIRTUAL_MACHINE_NOT_INSTALLED, u"Popup 235", true);
    });
}

}  // namespace

}  // namespace ui_named_paper_summary_molecule_test
