// The UI manager played by its four hosts over a data model populated from
// the manager's sources and a printer's: its own sheet, a sheet the host has
// open, the print system's common sheet through a plug-in, and one dialog;
// the page model chosen from the populated controller family; what a
// failure leaves and what the manager frees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/handlers/UIClearCoatHandler.h"
#include "uicomponent/handlers/UIColorAccessPinHandler.h"
#include "uicomponent/handlers/UIColorHandler.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/handlers/UIDelayHandler.h"
#include "uicomponent/handlers/UIExceptionsAndInsertsDataSource.h"
#include "uicomponent/finishing/UIFinishingHandler.h"
#include "uicomponent/handlers/UIGreenFeaturesHandler.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/summaries/UIMRUHandler.h"
#include "uicomponent/color/UINaturalLanguageColorHandler.h"
#include "uicomponent/handlers/UIOffsetHandler.h"
#include "uicomponent/handlers/UISpecialFeatureHandler.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "uicomponent/framework/UITvTabManager.h"
#include "uicomponent/summaries/UIUsedBGFSettingsHandler.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/observermanager/ObserverRef.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_manager_test {

namespace {

using namespace DataModelIds;
using kqguitest::EventRecorder;
using kqguitest::FrameMolecule;
using kqguitest::Path;
using kqguitest::TabTitles;

// Upper limit in milliseconds for each wait on a window. A window that does not come within it
// yields null, which the scripted users assert on, so a test fails and does not hang.
constexpr DWORD kWait = 5000;

// The printer's source: the job's sides and copies (3), the controller
// family and, when named, the printer's name, set while the model is
// populated.
class PrinterSource : public kqcoretest::JobFeaturesSource {
public:
    enum : int { kFamily = FeatureIds::kZdrvPrinterControllerFamily, kPrinterName = FeatureIds::kZdrvPrinterName };
    int family = ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris;
    // While this is empty the printer-name feature is left out of the model altogether, not added
    // with an empty value.
    std::u16string name;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        // The base adds the job features that the tests change, such as copies, so it must run as
        // well.
        JobFeaturesSource::IntegrateSourceData(integrators);
        ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), {Feature(kFamily)}, true);
        // The model knows these two families, so a test must pick one of them for the family
        // member.
        capabilities.SetSupportedValues(Top(kFamily),
                                        {Value(ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta),
                                         Value(ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris)},
                                        false);
        // The same condition guards the assignment in UpdateCurrentSettings, so a name is set just
        // when its feature was declared here. Change both together.
        if (!name.empty()) capabilities.AddSupportedFeatures(FeatureIdWithContext(), {Feature(kPrinterName)}, true);
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        JobFeaturesSource::UpdateCurrentSettings(services);
        services.GetOptionFeature(Path({u"zdrv-printer-controller-family"}))
            .SetValue(ValueId(static_cast<tagValueEnum>(family)));
        if (!name.empty()) services.GetOptionFeature(Top(kPrinterName)).SetValue(CZString(name.c_str()));
    }
};

// The root of a fixture page file whose pages and dialog popup each label
// themselves with their title through their one test molecule. It records
// the popups looked up; its tree-view tab is that of the fixture file a test
// names, none while it names none.
class LabelledRoot : public UIRecordRoot {
public:
    explicit LabelledRoot(const char* file) : UIRecordRoot(kqguitest::FixturePages(file), 1) {
        for (const auto& page : makePages()) Label(*page);
        // The qualified call goes past the override below, so this look-up does not end up in
        // lookedUp and the tests see the manager's look-ups alone.
        if (auto popup = UIRecordRoot::makePopup(UIManager::kRunAsDialogId)) Label(*popup);
    }
    std::unique_ptr<UIContainerData> makePopup(DialogId id) const override {
        lookedUp.push_back(id);
        return UIRecordRoot::makePopup(id);
    }
    // The file name is read when the tab is asked for, so a test can choose it after the root is
    // built but must do so before the manager is shown.
    std::unique_ptr<UITvTabData> makeTvTab() const override {
        return tvTabFile != nullptr ? UIRecordRoot(kqguitest::FixturePages(tvTabFile), 1).makeTvTab() : nullptr;
    }

    const char* tvTabFile = nullptr;
    mutable std::vector<DialogId> lookedUp;

private:
    static void Label(const UIContainerData& container) {
        // The title is copied into the lambda, because the container used here may be gone by the
        // time a page is really shown.
        const CZString title = container.getTitle();
        kqguitest::FrameBehaviourOf(*container.getColumns().at(0)->getMolecules().at(0)).onInitialize =
            [title](FrameMolecule& molecule) {
                // The label is a child of the window the molecule was initialised on, so Windows
                // destroys it along with that window.
                HWND label = CreateWindowExW(0, u"STATIC", title.c_str(), WS_CHILD | WS_VISIBLE, 12, 12, 200, 16,
                                             molecule.initializedOn, nullptr, nullptr, nullptr);
                // A new static control draws in the system font until it is given another, so the
                // molecule's font is sent to it.
                SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(molecule.fonts.first), TRUE);
            };
    }
};

// Puts a root into a slot for the length of a scope and then restores the one that was there, so
// slots can be nested. The root is not owned and must be declared before its ScopedSlot so that it
// outlives it. Copying is barred because a copy would restore the slot a second time.
class ScopedSlot {
public:
    ScopedSlot(UIData::RootSlot slot, const UIDataRoot* root) : m_slot(slot), m_previous(UIData::replaceRoot(slot, root)) {}
    ~ScopedSlot() { UIData::replaceRoot(m_slot, m_previous); }
    ScopedSlot(const ScopedSlot&) = delete;
    ScopedSlot& operator=(const ScopedSlot&) = delete;

private:
    UIData::RootSlot m_slot;
    const UIDataRoot* m_previous;
};

std::string ClassName(const DataSource* source) {
    // Taking typeid of the object, not of the pointer, gives the derived class's name. The
    // characters are narrowed one by one, which suits the plain ASCII names compared here.
    const CZString name = GetRunTimeClassName(typeid(*source));
    std::string out;
    for (int i = 0; i < name.GetLength(); ++i) out.push_back(static_cast<char>(name[i]));
    return out;
}

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

void Visit(HWND sheet, int index) {
    // A property sheet creates a page's window when the page is first selected, so a test must
    // visit a page and let the sheet settle before it uses that page.
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    PlatformWaitForIdle(sheet, kWait);
}

// The fixture plays the host: Populate makes a manager and a model filled from the manager's
// sources plus the printer's, and each test then shows the manager in its own way. Tests that loop
// must reset the manager, then the model, then the source list before the next round.
class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetMessageBoxes();
        kqguitest::RegisterPrivateFeatures();
    }
    // As a host: the manager first, then the data model populated from its
    // sources and the printer's.
    void Populate(UIMode mode, int family = ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris) {
        manager = std::make_unique<UIManager>(product, &hostHandle, mode, 0, 1);
        printer.family = family;
        model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                                   false);
        // The manager appends its own sources first and the printer's follows, so it lands at
        // index 14. Populating adds further entries to the same vector.
        manager->addDataSources(sources);
        sources.push_back(&printer);
        model->PopulateFromSourceData(sources, true);
    }
    int Copies() {
        // The printer's source starts the job with 3 copies, so any other number comes from a
        // change made in the user interface.
        int copies = 0;
        model->GetIntegerFeature(Path({u"copies"})).GetValue(copies);
        return copies;
    }
    bool Recording() { return model->GetTransactionManagerRef().IsRecording(); }

    kqguitest::ScopedFrameCreator creator;
    LabelledRoot root{"manager"};
    // The same root serves the document pages and the dialog popup. It is declared before both
    // slots, so they are restored before it is destroyed.
    ScopedSlot document{UIData::kDocumentCaldris, &root};
    ScopedSlot dialog{UIData::kDialogRoot, &root};
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    ProductData product;
    PrinterSource printer;
    // The address of this variable serves as the host's handle. It is handed through and compared,
    // and its value plays no part.
    int hostHandle = 0;
    std::vector<DataSource*> sources;
    // The model outlives the manager, whose pages and tree-view tab leave
    // the model's observers when they go.
    std::unique_ptr<DataModelManager> model;
    std::unique_ptr<UIManager> manager;
};

// ---- Data sources ----

TEST_F(UIManagerTest, TheThirteenSourcesAreListedInTheModelsOrderAndMadeInTheirOwn) {
    Populate(UI_MODE_DOCUMENT);
    std::vector<DataSource*> listed;
    manager->addDataSources(listed);
    // The manager can be asked more than once: this second list holds the same objects that were
    // given to the model, as the comparison further down shows.
    ASSERT_EQ(listed.size(), 14u);
    std::vector<std::string> names;
    for (DataSource* source : listed) names.push_back(ClassName(source));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "class UIDataSource", "class UIFinishingHandler", "class UIOffsetHandler",
                         "class UIColorAccessPinHandler", "class UIExceptionsAndInsertsDataSource",
                         "class UIClearCoatHandler", "class UIColorHandler", "class UIDelayHandler",
                         "class UIMRUHandler", "class UISpecialFeatureHandler", "class UIUsedBGFSettingsHandler",
                         "class UINaturalLanguageColorHandler", "class UIGreenFeaturesHandler",
                         "class UIWatermarkListHandler"}));
    // Observer ids count up as objects are made: the constructor's order.
    std::vector<DataSource*> made = listed;
    // Each source is also an observer, and sorting by observer id turns the listing into the order
    // of construction.
    std::sort(made.begin(), made.end(), [](DataSource* a, DataSource* b) {
        return dynamic_cast<IObserver*>(a)->GetObserverId() < dynamic_cast<IObserver*>(b)->GetObserverId();
    });
    names.clear();
    for (DataSource* source : made) names.push_back(ClassName(source));
    // The two orders differ in two places: the offset and clear-coat handlers are third and sixth
    // in the listing but are made last.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "class UIDataSource", "class UIFinishingHandler", "class UIColorAccessPinHandler",
                         "class UIExceptionsAndInsertsDataSource", "class UIColorHandler", "class UIDelayHandler",
                         "class UIMRUHandler", "class UISpecialFeatureHandler", "class UIUsedBGFSettingsHandler",
                         "class UINaturalLanguageColorHandler", "class UIGreenFeaturesHandler",
                         "class UIWatermarkListHandler", "class UIOffsetHandler", "class UIClearCoatHandler"}));
    // The model was populated with these very objects, first of all.
    ASSERT_GT(sources.size(), 15u);
    // This compares pointers, so it shows identity and not merely equal class names.
    EXPECT_TRUE(std::equal(listed.begin(), listed.end(), sources.begin()));
    EXPECT_EQ(sources[14], &printer);
    EXPECT_EQ(manager->getUIDataSource(), listed[0]);
    EXPECT_EQ(manager->getUIDataSource()->getHostHandle(), &hostHandle);
    EXPECT_EQ(&dynamic_cast<UIFinishingHandler*>(listed[1])->getProductData(), &product);
    EXPECT_EQ(&dynamic_cast<UIColorHandler*>(listed[6])->getProductData(), &product);
    EXPECT_EQ(manager->getPageModel(), nullptr);  // nothing but the sources yet
}

TEST_F(UIManagerTest, ItsSourcesPopulateANewModelOnceTheFirstIsGone) {
    // As a host that builds the queue's data model again (a reset, a new
    // queue state): the second model gets nothing of the first.
    Populate(UI_MODE_DOCUMENT);
    // The manager stays while the model goes, so its sources must survive the end of a model that
    // was filled from them.
    model.reset();
    // The list also holds what the first population added to it. Without clearing, those entries
    // would be passed to the second model.
    sources.clear();
    model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                               false);
    manager->addDataSources(sources);
    sources.push_back(&printer);
    model->PopulateFromSourceData(sources, true);
    EXPECT_EQ(Copies(), 3);
    // RunSheetAsHost returns when the sheet is closed, so the scripted user is created first and
    // works while this thread is inside that call. The other tests that show a window follow the
    // same pattern.
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Test root", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        Visit(sheet, 1);
        // The page belongs to the thread that runs the sheet, so the change is carried out there
        // and not on the scripted user's side.
        FrameMolecule::OnUIThread(CurrentPage(sheet), [&] {
            manager->getTabManager()->getPages()[1]->setIntegerValue(Path({u"copies"}), 7);
        });
        PlatformClickButton(GetDlgItem(sheet, IDOK));
    });
    EXPECT_TRUE(kqguitest::RunSheetAsHost(*manager, *model, strings));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(Copies(), 7);
}

TEST_F(UIManagerTest, AManagerNeverShownFreesOnlyItsSources) {
    // Made without Populate on purpose: no model ever exists, so the sources must be freed without
    // one.
    manager = std::make_unique<UIManager>(product, &hostHandle, UI_MODE_DOCUMENT, 0, 1);
    std::vector<DataSource*> listed;
    manager->addDataSources(listed);
    std::vector<SharedPtr<ObserverRef>> refs;
    // An observer reference outlives its observer and can still be asked whether that observer
    // exists. The raw pointers in listed could not be used after the reset.
    for (DataSource* source : listed) refs.push_back(dynamic_cast<IObserver*>(source)->GetObserverRef(1));
    EXPECT_EQ(manager->getTabManager(), nullptr);
    EXPECT_EQ(manager->getEventProcessor(), nullptr);
    manager.reset();
    // Destroying the manager destroys each source it listed, so no reference may still find its
    // observer.
    for (const SharedPtr<ObserverRef>& ref : refs) EXPECT_FALSE(ref->DoesObserverExist());
}

// ---- The page model ----

TEST_F(UIManagerTest, TheFamilyIsReadWhenShownFromThePopulatedModel) {
    LabelledRoot quenta("manager-quenta");
    ScopedSlot quentaSlot(UIData::kDocumentQuenta, &quenta);
    struct Case {
        int populated;
        int beforeShowing;  // 0: unchanged
        std::u16string tabs;
    };
    // The third case is the telling one: the model is populated with Caldris and switched to
    // Quenta before showing, and the Quenta page appears. A family remembered from populating
    // would give "Paper|Finishing|Colour".
    for (const Case& c : {Case{ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris, 0, u"Paper|Finishing|Colour"},
                          Case{ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta, 0, u"Quick sets"},
                          Case{ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris,
                               ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta, u"Quick sets"}}) {
        Populate(UI_MODE_DOCUMENT, c.populated);
        if (c.beforeShowing != 0) {
            model->GetOptionFeature(Path({u"zdrv-printer-controller-family"}))
                .SetValue(ValueId(static_cast<tagValueEnum>(c.beforeShowing)));
        }
        std::u16string tabs;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Test root", -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            tabs = TabTitles(sheet);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        EXPECT_FALSE(kqguitest::RunSheetAsHost(*manager, *model, strings));
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(tabs, c.tabs) << c.populated << " " << c.beforeShowing;
        // The manager goes first because its pages observe the model; the list is emptied last so
        // that the next Populate starts without old pointers.
        manager.reset();
        model.reset();
        sources.clear();
    }
}

// ---- A sheet of its own ----

TEST_F(UIManagerTest, TheOwnSheetHasNoApplyAndAnswersWhetherChangesWereAccepted) {
    for (const bool accept : {true, false}) {
        Populate(UI_MODE_DOCUMENT);
        EventRecorder events(*model, {EVENT_DRIVER_UI_MAIN_OK, EVENT_DRIVER_UI_MAIN_CANCEL});
        // Populating starts no transaction. Recording begins when the sheet is shown, which is
        // what lets a cancelled change be undone.
        EXPECT_FALSE(Recording());
        bool applyShown = true, recording = false;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Test root", -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            // The Apply button is looked up by its id and must not be visible. The flag starts as
            // true so that a user who never got this far fails the check.
            applyShown = IsWindowVisible(GetDlgItem(sheet, kSheetApplyId)) != FALSE;
            recording = Recording();
            Visit(sheet, 1);
            FrameMolecule::OnUIThread(CurrentPage(sheet), [&] {
                UITab* page = manager->getTabManager()->getPages()[1];
                page->setIntegerValue(Path({u"copies"}), 5);
            });
            if (accept) kqguitest::CaptureState(sheet, "own-sheet");
            PlatformClickButton(GetDlgItem(sheet, accept ? IDOK : IDCANCEL));
        });
        EXPECT_EQ(kqguitest::RunSheetAsHost(*manager, *model, strings), accept);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_FALSE(applyShown);
        EXPECT_TRUE(recording);
        // Each way of closing announces its own event once and never the other one.
        EXPECT_EQ(events.Count(EVENT_DRIVER_UI_MAIN_OK), accept ? 1 : 0);
        EXPECT_EQ(events.Count(EVENT_DRIVER_UI_MAIN_CANCEL), accept ? 0 : 1);
        // The host's discard undid the cancelled sheet's change.
        EXPECT_EQ(Copies(), accept ? 5 : 3);
        manager.reset();
        model.reset();
        sources.clear();
    }
}

TEST_F(UIManagerTest, AnUntitledRootsSheetCarriesThePrintersName) {
    // The library's Quenta document root has no title.
    for (const bool named : {true, false}) {
        // The name must be set before Populate, because the source decides while the model is
        // being filled whether the feature exists.
        printer.name = named ? u"Office Printer" : u"";
        Populate(UI_MODE_DOCUMENT, ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta);
        // The question mark tells a caption that was read and found empty from one that was never
        // read.
        std::u16string caption = u"?";
        PlatformScriptedUser user([&] {
            // No title is given to the search, since the title is what is being tested and is
            // empty in the second round.
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            WCHAR text[64] = {};
            GetWindowTextW(sheet, text, 64);
            caption = text;
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        EXPECT_FALSE(kqguitest::RunSheetAsHost(*manager, *model, strings));
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(caption, named ? u"Office Printer" : u"") << named;
        manager.reset();
        model.reset();
        sources.clear();
    }
}

TEST_F(UIManagerTest, AnOwnSheetOfMoreThanSixteenPagesHoldsThemAll) {
    LabelledRoot many("manager-many");
    // Takes the Caldris slot over from the fixture's root for this test and gives it back at the
    // end.
    ScopedSlot manySlot(UIData::kDocumentCaldris, &many);
    Populate(UI_MODE_DOCUMENT);
    LRESULT tabs = 0;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Test root", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        tabs = SendDlgItemMessageW(sheet, kSheetTabControlId, TCM_GETITEMCOUNT, 0, 0);
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_FALSE(kqguitest::RunSheetAsHost(*manager, *model, strings));
    EXPECT_EQ(user.Finish(), "");
    // All 18 pages of the fixture file have a tab, two more than sixteen.
    EXPECT_EQ(tabs, 18);
}

// ---- A sheet the host has open ----

constexpr UINT kRunOnHostPage = WM_APP + 40;

// The page procedure of the host's own page. Besides the dialog's start it handles a private
// message whose lParam points to a function, which it runs on the sheet's thread. The sender must
// use SendMessage: it waits for the result, so the function may be one of the sender's local
// variables.
INT_PTR HostPageProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == kRunOnHostPage) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return TRUE;
    }
    return FALSE;
}

TEST_F(UIManagerTest, PagesJoinTheHostsOpenSheetAndItsOkReachesTheModelOnce) {
    Populate(UI_MODE_DOCUMENT);
    EventRecorder events(*model, {EVENT_DRIVER_UI_MAIN_OK});
    // The page refers to this template in memory and does not load a resource, so the template
    // must stay alive as long as the page; static storage sees to that.
    static const std::vector<WORD> hostPage = kqtest::TemplateWriter().Build(
        false, WS_POPUP | WS_CAPTION, 180, 80, "General",
        {{WS_CHILD | WS_VISIBLE, 6, 6, 120, 10, 200, 0x0082, nullptr, "The host's own page"}});
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT;
    page.pResource = kqtest::AsTemplate(hostPage);
    page.pfnDlgProc = HostPageProc;
    HPROPSHEETPAGE pages[1] = {CreatePropertySheetPageW(&page)};
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.pszCaption = u"Host";
    header.nPages = 1;
    header.phpage = pages;
    bool returnedWhileOpen = false;
    std::u16string tabs;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Host", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        const std::function<void()> add = [&] {
            // In this mode initialize adds its pages to a sheet that is already open and returns
            // at once. The flag in the next line records that the sheet is still there.
            manager->initialize(sheet, *model, strings, nullptr);
            returnedWhileOpen = IsWindow(sheet) != FALSE;
        };
        SendMessageW(CurrentPage(sheet), kRunOnHostPage, 0, reinterpret_cast<LPARAM>(&add));
        tabs = TabTitles(sheet);
        // Index 0 is the host's page, so 1 to 3 are the manager's. Visiting them creates their
        // windows, and all three then take part in the OK.
        for (int i = 1; i <= 3; ++i) Visit(sheet, i);
        kqguitest::CaptureState(sheet, "open-sheet");
        PlatformClickButton(GetDlgItem(sheet, IDOK));
    });
    // The host shows the sheet itself, and this call lasts until the scripted user presses OK.
    PropertySheetW(&header);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(returnedWhileOpen);
    EXPECT_EQ(tabs, u"General|Paper|Finishing|Colour");
    // Three visited pages accept the OK, yet the model hears of it once, after the last of them.
    EXPECT_EQ(events.Count(EVENT_DRIVER_UI_MAIN_OK), 1);
    // The transaction is still open: ending it is left to the host, which does not do so in this
    // test.
    EXPECT_TRUE(Recording());
    // The event processor reaches the sources that use it.
    ASSERT_NE(manager->getEventProcessor(), nullptr);
    // The event processor comes into being when the manager is shown, after the sources were made,
    // so it has to be handed to them afterwards.
    EXPECT_EQ(manager->getUIDataSource()->getEventProcessor(), manager->getEventProcessor());
    auto* specialFeatures = static_cast<UISpecialFeatureHandler*>(manager->findSource("special-features"));
    ASSERT_NE(specialFeatures, nullptr);
    EXPECT_EQ(specialFeatures->getEventProcessor(), manager->getEventProcessor());
    // The root names no file for a tree-view tab in this test, so no manager is made for one.
    EXPECT_EQ(manager->getTreeViewTabManager(), nullptr);
}

// ---- The common property sheet ----

using kqguitest::CommonSheetPlugIn;
using kqguitest::CommonSheetRun;

TEST_F(UIManagerTest, InTheCommonSheetPagesShareTheLargestSizeAndATabWithEntriesJoins) {
    struct Case {
        const char* name;
        const char* tab;  // the fixture file of the tree-view tab; none when null
        bool managed;
        int tabCount;
    };
    // A tree-view tab without entries is treated like none at all: the sheet keeps three tabs and
    // no manager for the tab exists. With entries it becomes the fourth tab.
    for (const Case& c : {Case{"none", nullptr, false, 3}, Case{"empty", "tree-none", false, 3},
                          Case{"entries", "tree-copies-keyword", true, 4}}) {
        // Must be set before the sheet is shown, since the root reads it when the tab is
        // requested.
        root.tvTabFile = c.tab;
        Populate(UI_MODE_DOCUMENT);
        // The plug-in receives the address of this variable, so it has to live until
        // CommonPropertySheetUIW returns.
        CommonSheetRun run{manager.get(), model.get(), &strings};
        int tabCount = 0;
        std::vector<RECT> pageRects;
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            tabCount = static_cast<int>(SendDlgItemMessageW(sheet, kSheetTabControlId, TCM_GETITEMCOUNT, 0, 0));
            for (int i = 0; i < tabCount; ++i) {
                Visit(sheet, i);
                RECT rect{};
                GetClientRect(CurrentPage(sheet), &rect);
                // The first three tabs are the manager's own pages. The tree-view tab, when there
                // is one, is fourth and left out of the size comparison.
                if (i < 3) pageRects.push_back(rect);
                if (i == 0 && !c.managed) kqguitest::CaptureState(sheet, std::string("common-sheet-") + c.name);
            }
            if (c.managed) kqguitest::CaptureState(sheet, "common-sheet-tree-view-tab");
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        });
        DWORD result = 0;
        CommonPropertySheetUIW(nullptr, &CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
        EXPECT_EQ(user.Finish(), "");
        EXPECT_EQ(tabCount, c.tabCount) << c.name;
        EXPECT_EQ(manager->getTreeViewTabManager() != nullptr, c.managed) << c.name;
        // The sizes are checked twice: here in the page data, and below in the windows, where all
        // three pages must have the same client area.
        for (UIContainerData* page : manager->getPageModel()->getContainers()) {
            EXPECT_EQ(page->getSize(), std::make_pair(230, 144)) << c.name;  // the widest, the tallest + 24
        }
        ASSERT_EQ(pageRects.size(), 3u) << c.name;
        for (const RECT& rect : pageRects) {
            EXPECT_EQ(rect.right, pageRects[0].right) << c.name;
            EXPECT_EQ(rect.bottom, pageRects[0].bottom) << c.name;
        }
        manager.reset();
        model.reset();
        sources.clear();
    }
}

// ---- Failures ----

LONG_PTR RefusingSheetFunction(HANDLE, UINT, LPARAM, LPARAM) { return 0; }

TEST_F(UIManagerTest, APageThatCannotBeMadeRaisesAndWhatWasMadeIsFreedWithTheManager) {
    struct Case {
        const char* host;
        bool inCommonSheetContext;
    };
    // Both ways of adding pages are made to fail: the first through a window that is no property
    // sheet, the second through a function that answers 0 to every request.
    for (const Case& c : {Case{"open sheet", false}, Case{"common sheet", true}}) {
        Populate(UI_MODE_DOCUMENT);
        // A window that is no sheet refuses PSM_ADDPAGE; the refusing sheet
        // function refuses every page.
        HWND notASheet = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        bool raised = false, withContext = false;
        try {
            if (c.inCommonSheetContext) {
                // The handle is an arbitrary value, since the refusing function ignores all of its
                // arguments.
                manager->initializeForCPSUI(reinterpret_cast<void*>(0x5150), &RefusingSheetFunction, *model, strings,
                                            nullptr);
            } else {
                manager->initialize(notASheet, *model, strings, nullptr);
            }
        } catch (const ExceptionTabCreationFailure& failure) {
            raised = true;
            // On the common-sheet path the exception carries the context of initializeForCPSUI. On
            // the open-sheet path that context must be absent, so the flag has to match the case.
            for (const ExecutionContextPtr& context : failure.GetExecutionContextStack()) {
                withContext = withContext || (context->GetExecutionContextIdType() == ECIE_INITIALIZE_FOR_CPSUI &&
                                              context->GetFunctionWhereConstructed() ==
                                                  CZString(u"UIManager::initializeForCPSUI"));
            }
        }
        DestroyWindow(notASheet);
        EXPECT_TRUE(raised) << c.host;
        EXPECT_EQ(withContext, c.inCommonSheetContext) << c.host;
        // The failure comes after the tab manager was made, so the manager still holds it, but the
        // page that was refused is not among its pages.
        EXPECT_NE(manager->getTabManager(), nullptr) << c.host;
        EXPECT_TRUE(manager->getTabManager()->getPages().empty()) << c.host;
        manager.reset();  // the sanitizers see what is not freed
        model.reset();
        sources.clear();
    }
}

// ---- One dialog ----

TEST_F(UIManagerTest, RunAsDialogShowsPopup104OnlyInTheDialogModeAndAnnouncesTheAnswerOnce) {
    struct Case {
        UIMode mode;
        bool confirm;
    };
    // The dialog mode is run with both answers. In the other two modes confirm is true, but nobody
    // answers, and the result must still be false.
    for (const Case& c : {Case{UI_MODE_DIALOG, true}, Case{UI_MODE_DIALOG, false}, Case{UI_MODE_DOCUMENT, true},
                          Case{UI_MODE_PRINTER, true}}) {
        // One root serves all rounds, so the look-ups of the last one are removed.
        root.lookedUp.clear();
        Populate(c.mode);
        EventRecorder events(*model, {EVENT_DRIVER_UI_RUN_AS_DIALOG_OK, EVENT_DRIVER_UI_RUN_AS_DIALOG_CANCEL});
        const bool shown = c.mode == UI_MODE_DIALOG;
        bool runAsDialogFlag = false;
        std::unique_ptr<PlatformScriptedUser> user;
        // In the modes that show nothing, a scripted user would wait its full five seconds for a
        // popup and then fail, so none is made.
        if (shown) {
            user = std::make_unique<PlatformScriptedUser>([&] {
                HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Print options", -1, kWait);
                ASSERT_NE(popup, nullptr);
                PlatformWaitForIdle(popup, kWait);
                // The flag is read while the popup is open, as it describes the run in progress.
                runAsDialogFlag = manager->getPopupLauncher()->getRunAsDialog();
                if (c.confirm) kqguitest::CaptureState(popup, "dialog");
                // The popup's buttons are molecules: a click is their command.
                PostMessageW(popup, WM_COMMAND, c.confirm ? IDOK : IDCANCEL, 0);
            });
        }
        const bool answer = manager->runAsDialog(*model, strings, nullptr);
        if (user) {
            EXPECT_EQ(user->Finish(), "");
        }
        EXPECT_EQ(answer, shown && c.confirm) << c.mode;
        // Outside the dialog mode the popup is not even looked up, so the refusal comes before any
        // page data is made.
        EXPECT_EQ(root.lookedUp, shown ? std::vector<DialogId>{104} : std::vector<DialogId>{}) << c.mode;
        EXPECT_EQ(runAsDialogFlag, shown);
        EXPECT_EQ(events.Count(EVENT_DRIVER_UI_RUN_AS_DIALOG_OK), shown && c.confirm ? 1 : 0) << c.mode;
        EXPECT_EQ(events.Count(EVENT_DRIVER_UI_RUN_AS_DIALOG_CANCEL), shown && !c.confirm ? 1 : 0) << c.mode;
        EXPECT_EQ(manager->getTabManager(), nullptr);
        // Recording has begun in each of the modes, including those in which no dialog appeared.
        EXPECT_TRUE(Recording());
        // A manager shows its user interface once.
        EXPECT_THROW(manager->runAsDialog(*model, strings, nullptr), ExceptionApplicationFailure);
        manager.reset();
        model.reset();
        sources.clear();
    }
}

}  // namespace

}  // namespace ui_manager_test
