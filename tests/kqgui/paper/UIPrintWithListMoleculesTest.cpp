// The print-with lists (types 59 and 60) on the page of
// tests/fixtures/pages/print-with.txt, over a data model of the UI data
// source, a printer with a hard disk and the print-with source the manager
// adds; the stored jobs come from the printer's page (Python's http.server
// in a network namespace of the test's own) with the user's credentials.
// The scripted user clicks rows and the page's buttons; the data model's
// list of jobs printed with is read after each edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/controls/IButtonControl.h"
#include "uicomponent/molecules/UIButtonMolecule.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/paper/UIPrintWithListMolecules.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "environment/ProductData.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/encoding/DataEncrypter.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_print_with_list_molecules_test {

namespace {

using namespace DataModelIds;
using devsrctest::Route;
using kqguitest::MoleculePage;

// These short helpers build the ids used below: F and V wrap raw numbers, Top names a feature at
// the root of the model, and Inside names a member of a list feature.
FeatureId F(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
FeatureIdWithContext Top(int number) { return FeatureIdWithContext(F(number)); }
FeatureIdWithContext Inside(int list, int member) { return FeatureIdWithContext(Top(list), F(member)); }
ValueId V(int number) { return ValueId(static_cast<tagValueEnum>(number)); }
std::string S(const CZString& text) { return kqtest::N(text.c_str()); }

// The name goes into the XML as it is, so a job name used here must not contain characters such as
// an ampersand or an angle bracket.
std::string Job(const std::string& name, int id) {
    return "<job><name>" + name + "</name><id>" + std::to_string(id) + "</id></job>";
}
// The page the printer serves. An empty string leaves that kind's element in place without jobs,
// as the test with ninety-seven personal jobs does for the shared ones.
std::string StoredJobs(const std::string& personal, const std::string& shared) {
    return "<?xml version=\"1.0\"?><storedJobs><info><version>0.1</version></info><personalJobs>" + personal +
           "</personalJobs><sharedJobs>" + shared + "</sharedJobs></storedJobs>";
}

// A connected printer that prints jobs with stored ones, with or without the
// passcode's obscured form.
class PrintWithPrinter : public DataSource {
public:
    explicit PrintWithPrinter(bool obscures) : m_obscures(obscures) {}
    // Declares the features before their values. Most of it is the same for both printers; the
    // passcode's form is added in two places that depend on the same flag and have to stay in
    // step.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeatures(
            FeatureIdWithContext(),
            {F(FeatureIds::kZdrvJobType), F(FeatureIds::kZdrvDeviceConnection), F(FeatureIds::kZdrvLoginName),
             F(FeatureIds::kZdrvDeviceBidiIpAddress), F(FeatureIds::kJobPrintWithSavedJobs)},
            true);
        caps.SetSupportedValues(Top(FeatureIds::kZdrvJobType),
                                {V(ValueIds::kZdrvJobType_NormalPrint), V(ValueIds::kZdrvJobType_PrintWith)}, false);
        caps.SetSupportedValues(Top(FeatureIds::kZdrvDeviceConnection),
                                {V(8200), V(ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected), V(8202)},
                                false);
        std::vector<FeatureId> members = {F(FeatureIds::kPrintWithContext), F(FeatureIds::kSaveJobId),
                                          F(FeatureIds::kSavePassword)};
        // A printer that cannot undo the scramble lacks this member altogether, and the passcode
        // test checks that the model then reports it as unsupported.
        if (m_obscures) members.push_back(F(FeatureIds::kSavePasswordEncryption));
        caps.AddSupportedFeatures(Top(FeatureIds::kJobPrintWithSavedJobs), members, true);
        caps.SetSupportedValues(Inside(FeatureIds::kJobPrintWithSavedJobs, FeatureIds::kPrintWithContext),
                                {V(ValueIds::kPrintWithContext_SuppliedPdl), V(ValueIds::kPrintWithContext_Public),
                                 V(ValueIds::kPrintWithContext_Private)},
                                false);
        // The value is given just where the member was declared above, so the model is not handed
        // a value for a feature the printer lacks.
        if (m_obscures)
            caps.SetSupportedValues(Inside(FeatureIds::kJobPrintWithSavedJobs, FeatureIds::kSavePasswordEncryption),
                                    {V(ValueIds::kJobPasswordEncryption_ZelorSimple_1)}, false);
    }
    // The settings lead the source list to the local printer page: a connected device, its
    // address, and the login name that the page's route expects.
    void UpdateCurrentSettings(FeatureServices& services) override {
        services.GetOptionFeature(Top(FeatureIds::kZdrvDeviceConnection))
            .SetValue(V(ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected));
        services.GetStringFeature(Top(FeatureIds::kZdrvLoginName)).SetValue(CZString(u"alice"));
        services.GetStringFeature(Top(FeatureIds::kZdrvDeviceBidiIpAddress)).SetValue(CZString(u"127.0.0.1"));
    }

private:
    bool m_obscures;
};

// One job to print with as the data model's list holds it.
struct Item {
    int id;
    int context;
    // Compares the id and the context. A job's passcode takes no part, so lists that compare equal
    // may still differ in it; the passcode test reads those bytes itself.
    bool operator==(const Item& other) const { return id == other.id && context == other.context; }
};
// Lets a failed comparison print jobs as "17/" followed by the context's number instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Item& item) { return out << item.id << "/" << item.context; }

// Play sets up printer page, model and dialog page, then hands the test's script the popup and
// both lists. The script acts through Select and Press and checks through Rows, Items, Integer and
// Boolean, which move to the page's thread by themselves.
class UIPrintWithListMoleculesTest : public ::testing::Test {
protected:
    // Runs play in a network namespace whose printer page serves body to
    // alice with the passcode "4321", over a new model whose list of jobs
    // printed with starts as items. Everything runs in a child process: after
    // checks what is left once the page has closed.
    using Player = std::function<void(HWND, UIPrintWithSourceListMolecule&, UIPrintWithSelectionListMolecule&)>;
    // The order matters: the printer page first, then the model with passcode and jobs, then the
    // dialog page, then the closing checks. Because the body runs in a child process, results left
    // in members or captured variables are not there for the test once Play returns, so checks on
    // them belong in play or after.
    void Play(const std::string& body, const std::vector<Item>& items, const Player& play, bool obscures = false,
              const std::function<void()>& after = {}) {
        KQ_REQUIRE_NET_NAMESPACE();
        devsrctest::InNamespace([&] {
            // The stored jobs are served for the name and passcode given with their route. The
            // ping route names none, so it can be fetched before the model exists.
            auto peer = devsrctest::StartDevicePeer(
                {Route{"/storedJobs.xml", body, "alice:4321"}, Route{"/ping", "ok", ""}});
            ASSERT_TRUE(peer->Started());
            ByteBuffer ping;  // remembers the printer as one of plain http
            ASSERT_TRUE(ComsDelayLoad::DownloadHttpContent(nullptr, 0, CZString(u"127.0.0.1"), CZString(u"/ping"), ping,
                                                           true, nullptr, nullptr));
            // The sources, strings and services are locals here, and the manager is given
            // references or pointers to them. That is why it is reset before the lambda ends and
            // not left to the fixture.
            PrintWithPrinter printer(obscures);
            ProductData product;
            UIDataSource ui(nullptr, product);
            kqcoretest::PlainProductFacts facts;
            ProductStringLoader strings{facts};
            kqcoretest::RecordingApplicationServices host;
            manager = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host,
                                                         false, false);
            std::vector<DataSource*> sources{&printer, &ui};
            manager->PopulateFromSourceData(sources, true);
            ByteBuffer typed;
            // Four bytes without a terminator. A fifth byte would become part of the passcode and
            // spoil both the login and the comparison of what the list carries.
            typed.appendLpbyte(reinterpret_cast<const unsigned char*>("4321"), 4);
            // Set before the page is built, since the first fetch of the stored jobs needs the
            // passcode.
            Features().GetBytesFeature(Top(FeatureIds::kZdrvPrivPrintWithPasscode)).SetValue(typed);
            ListOfValuesRef list = Features().GetListOfValues(Top(FeatureIds::kJobPrintWithSavedJobs));
            for (const Item& item : items) {
                // An item is created first and filled through the reference that comes back, so
                // the order of items is the order of the list.
                ListOfFeaturesRef made = list.CreateListOfFeatures();
                made.GetIntegerFeature(F(FeatureIds::kSaveJobId)).SetValue(item.id);
                made.GetOptionFeature(F(FeatureIds::kPrintWithContext)).SetValue(V(item.context));
            }
            // Clears earlier records, so a test can count the message boxes of its own run from
            // zero.
            PlatformResetMessageBoxes();
            {
                // The inner block closes the page before the after step runs, which therefore sees
                // what the model keeps once the dialog is gone.
                MoleculePage page(Features(), "print-with", 1, u"Print with");
                UIMoleculeContainer& container = page.Build();
                // Positions follow the fixture page: molecule 0 is the source list and 2 the
                // selection list. A page laid out otherwise makes the cast null and ends the run
                // at the assertions.
                auto* source = dynamic_cast<UIPrintWithSourceListMolecule*>(container.getMolecules().at(0));
                auto* selection = dynamic_cast<UIPrintWithSelectionListMolecule*>(container.getMolecules().at(2));
                ASSERT_NE(source, nullptr);
                ASSERT_NE(selection, nullptr);
                buttons.clear();
                // Molecules 1, 3, 4 and 5 become buttons 0 to 3, the numbering Press uses: add,
                // remove, move up, move down.
                for (size_t i : {1u, 3u, 4u, 5u}) {
                    auto* button = dynamic_cast<UIButtonBaseMolecule*>(container.getMolecules().at(i));
                    ASSERT_NE(button, nullptr);
                    buttons.push_back(button);
                }
                page.Run([&](HWND popup) {
                    // Set while the script runs, so model reads go to the page's thread, and
                    // cleared afterwards so the after step reads directly. An assertion that fails
                    // in the script returns from the script alone, so the clearing still happens.
                    m_popup = popup;
                    play(popup, *source, *selection);
                    m_popup = nullptr;
                });
                // Copied while the printer page is still there, for the after step to count the
                // fetches.
                requests = peer->Requests();
            }
            if (after) after();
            // The model goes before the locals it was built on.
            manager.reset();
        });
    }

    // Needs a living manager, so it can be used from its creation until the reset at the end of a
    // run.
    FeatureServices& Features() { return manager->GetFeatureServices(); }
    // The data model's run-time features live on the thread that made them:
    // while the page shows, it is read on the page's thread.
    void OnModelThread(const std::function<void()>& work) {
        if (m_popup != nullptr)
            MoleculePage::OnUIThread(m_popup, work);
        else
            work();
    }
    // Returns the model's list in order as a copy, which the test's thread can compare without
    // further calls to the model.
    std::vector<Item> Items() {
        std::vector<Item> items;
        OnModelThread([&] { ReadItems(items); });
        return items;
    }
    void ReadItems(std::vector<Item>& items) {
        ListOfValuesRef list = Features().GetListOfValues(Top(FeatureIds::kJobPrintWithSavedJobs));
        for (unsigned i = 0; i < list.GetNumItems(); ++i) {
            ListOfFeaturesRef item = list.GetListOfFeatures(i);
            // Stays 0 when the item holds no id.
            int id = 0;
            item.GetIntegerFeature(F(FeatureIds::kSaveJobId)).GetValue(id);
            items.push_back(
                {id,
                 static_cast<int>(item.GetOptionFeature(F(FeatureIds::kPrintWithContext)).GetValue().GetValueEnum())});
        }
    }
    int Integer(int feature) {
        // Starts at -1, a value no count has, so a feature that could not be read is not mistaken
        // for an empty selection.
        int value = -1;
        OnModelThread([&] { Features().GetIntegerFeature(Top(feature)).GetValue(value); });
        return value;
    }
    bool Boolean(int feature) {
        // Here a feature without a value reads as false, so a check for false alone does not prove
        // that the flag was written.
        bool value = false;
        OnModelThread([&] { Features().GetBooleanFeature(Top(feature)).GetValue(value); });
        return value;
    }
    // The rows' texts and kinds, "text/kind", from the user thread.
    static std::vector<std::string> Rows(HWND popup, UIPrintWithListMolecule& molecule) {
        // Collects the rows in one visit to the UI thread, so texts and kinds come from the same
        // filling of the list. A row without an entry is given the kind -1, which no expected list
        // contains.
        std::vector<std::string> rows;
        MoleculePage::OnUIThread(popup, [&] {
            UIListBoxControl& list = *molecule.getList();
            for (int row = 0; row < list.getCount(); ++row) {
                const PrintWithListEntry* entry = molecule.entryAt(row);
                rows.push_back(S(list.getItemText(row)) + "/" + std::to_string(entry != nullptr ? entry->kind : -1));
            }
        });
        return rows;
    }
    // Selects exactly these rows, clicking each as the user would.
    static void Select(HWND popup, UIPrintWithListMolecule& molecule, const std::vector<int>& rows) {
        HWND list = molecule.getList()->UIControl::getHwnd();
        // Clicks add to what is selected, so the former selection has to go first. Otherwise
        // selecting rows 1 and 2 after row 4 would leave three rows selected.
        MoleculePage::OnUIThread(popup, [&] { molecule.getList()->clearSelection(); });
        for (int row : rows) {
            // Brings the row into view before its rectangle is asked for. The rectangle of a row
            // scrolled out of the list lies outside the window, and a click at its middle would
            // miss.
            MoleculePage::OnUIThread(popup, [&] { SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0); });
            RECT item{};
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            // For a row from 0 to 100 across and 20 to 36 down this is the point (50, 28), in the
            // list's own coordinates.
            const POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            ASSERT_TRUE(PlatformClick(list, &middle)) << row;
            // Waits until the click has been handled, so the counts and move flags that depend on
            // the selection are up to date before the next click or check.
            ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        }
    }
    // Clicks the page's button: 0 add, 1 remove, 2 move up, 3 move down.
    void Press(HWND popup, int button) {
        // at() throws for a number outside 0 to 3. The assertions here leave this helper and not
        // its caller, so a failed click is reported and the script goes on.
        ASSERT_TRUE(PlatformClick(buttons.at(static_cast<size_t>(button))->getButton()->getHwnd()));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
    }

    std::unique_ptr<DataModelManager> manager;
    // Borrowed from the page's container and valid while the page exists; Play fills the list
    // again for each run.
    std::vector<UIButtonBaseMolecule*> buttons;
    std::vector<std::string> requests;
    // Null whenever no page shows, which is the condition OnModelThread decides by.
    HWND m_popup = nullptr;
};

// Six jobs that give five rows: personal 19 and 20 differ just in the case of their name and fall
// together, while shared 30 keeps a row of its own beside them.
const std::string kJobs = StoredJobs(Job("Quarterly ABC report", 17) + Job("Quarterly report", 18) +
                                         Job("Slides", 19) + Job("slides", 20),
                                     Job("Slides", 30) + Job("Poster", 31));

TEST_F(UIPrintWithListMoleculesTest, TheSourceListsTheStoredJobsOfEachKindSortedAndFiltered) {
    Play(kJobs, {}, [&](HWND popup, UIPrintWithSourceListMolecule& source, UIPrintWithSelectionListMolecule&) {
        // Two personal jobs of one name are one row; a personal and a shared
        // one of a name are both, the personal first.
        const std::vector<std::string> all = {"Poster/2", "Quarterly ABC report/1", "Quarterly report/1", "Slides/1",
                                              "Slides/2"};
        // The number after the slash is the entry's kind: 1 for a personal job and 2 for a shared
        // one. "Slides" appears with both, in that order.
        EXPECT_EQ(Rows(popup, source), all);
        kqguitest::CaptureState(popup, "stored-jobs");
        // The cases vary the kind of job and the filter. "abc" finds the capitals in the middle of
        // "Quarterly ABC report" and "SLI" finds "Slides", so the filter ignores case and matches
        // within a name.
        struct Case {
            int mode;
            const char16_t* filter;
            std::vector<std::string> rows;
        } const cases[] = {
            {ValueIds::kZdrvPrintWithJobs_PrintWithShared, u"", {"Poster/2", "Slides/2"}},
            {ValueIds::kZdrvPrintWithJobs_PrintWithPersonal,
             u"",
             {"Quarterly ABC report/1", "Quarterly report/1", "Slides/1"}},
            {ValueIds::kZdrvPrintWithJobs_PrintWithPersonalAndShared, u"abc", {"Quarterly ABC report/1"}},
            {ValueIds::kZdrvPrintWithJobs_PrintWithPersonalAndShared, u"SLI", {"Slides/1", "Slides/2"}},
            {ValueIds::kZdrvPrintWithJobs_PrintWithPersonalAndShared, u"", all},
        };
        for (const Case& c : cases) {
            MoleculePage::OnUIThread(popup, [&] {
                // Filter and mode are set in one visit to the UI thread, so the rows are read
                // after both changes. The last case returns to the full list, which shows that
                // filtering loses no job.
                Features().GetStringFeature(Top(FeatureIds::kZdrvPrivPrintWithFilter)).SetValue(CZString(c.filter));
                Features().GetOptionFeature(Top(FeatureIds::kZdrvPrintWithJobs)).SetValue(V(c.mode));
            });
            EXPECT_EQ(Rows(popup, source), c.rows) << c.mode << " " << kqtest::N(c.filter);
            // The molecule owns an entry for each row it shows. Going from five rows to two has to
            // bring this to two; entries kept from the former filling would make it larger.
            EXPECT_EQ(source.ownedEntries(), c.rows.size()) << "a refill frees the entries of the last";
            EXPECT_EQ(Integer(FeatureIds::kZdrvPrivPrintWithSelectedSourceCount), 0);
        }
        // Two clicked rows give a count of two, so the zero after the refills above is not just a
        // counter that stays still.
        Select(popup, source, {1, 3});
        EXPECT_EQ(Integer(FeatureIds::kZdrvPrivPrintWithSelectedSourceCount), 2);
        // A new passcode asks the printer again; the refills above did not.
        MoleculePage::OnUIThread(popup, [&] {
            Features().ProcessEvent(EventWithFeatureNotification(EventId(EVENT_DRIVER_UI_PASSWORD_CHANGE),
                                                                 Top(FeatureIds::kJobPrintWithSavedJobs)));
        });
        EXPECT_EQ(Rows(popup, source), all);
    }, false, [&] {
        // The log also holds the ping, so the requests are picked by path. The five changes of
        // mode and filter add none, because they work on the jobs already fetched.
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
                      return request.find("/storedJobs.xml") != std::string::npos;
                  }),
                  2)
            << "fetched when the list was shown and for the new passcode";
    });
}

TEST_F(UIPrintWithListMoleculesTest, AddingStopsAtOneHundredJobsWithAMessage) {
    std::string many;
    // Ids 100 to 196 make 97 jobs. The numbers have three digits each, so the order by text is
    // also the order by id.
    for (int id = 100; id < 197; ++id) many += Job("Job " + std::to_string(id), id);
    const std::vector<Item> five = {{100, ValueIds::kPrintWithContext_Private},
                                    {101, ValueIds::kPrintWithContext_Private},
                                    {102, ValueIds::kPrintWithContext_Private},
                                    {103, ValueIds::kPrintWithContext_Private},
                                    {104, ValueIds::kPrintWithContext_Private}};
    Play(StoredJobs(many, ""), five, [&](HWND popup, UIPrintWithSourceListMolecule& source,
                                         UIPrintWithSelectionListMolecule& selection) {
        ASSERT_EQ(Rows(popup, source).size(), 97u);
        ASSERT_EQ(Rows(popup, selection).size(), 5u);
        MoleculePage::OnUIThread(popup, [&] {
            // Selects the rows by message, which is quicker than ninety-seven clicks and needs no
            // scrolling.
            for (int row = 0; row < 97; ++row) SendMessageW(source.getList()->UIControl::getHwnd(), LB_SETSEL, TRUE, row);
        });
        // The selection holds five items but counts as four against the limit, one of them being
        // left out of the sum. That is why the full list ends up with 101 items.
        Press(popup, 0);  // 4 + 97 = 101
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        CZString expected;
        // The expected text is made from the same resource with the limit filled in, so the check
        // holds in whatever language the strings are loaded.
        expected.Format(TextResourceLoader::LoadStringW(11115).c_str(), 100);
        EXPECT_EQ(boxes[0].text, std::u16string(expected.c_str()));
        EXPECT_EQ(boxes[0].caption, std::u16string(TextResourceLoader::LoadStringW(11114).c_str()));
        EXPECT_NE(boxes[0].type & MB_ICONEXCLAMATION, 0u);
        EXPECT_EQ(Items().size(), 5u) << "nothing added";
        // A refused addition leaves the selection as it was, so the user can drop a row and try
        // again, as the next step does.
        EXPECT_EQ(source.getList()->getSelectedCount(), 97);

        // Row 96 is the last of the ninety-seven. Without it the sum is exactly the limit, which
        // is still accepted.
        MoleculePage::OnUIThread(popup, [&] { SendMessageW(source.getList()->UIControl::getHwnd(), LB_SETSEL, FALSE, 96); });
        Press(popup, 0);  // 4 + 96 = 100
        EXPECT_EQ(PlatformMessageBoxRecords().size(), 1u);
        // The five from before and the ninety-six added. The message box count above stays at one,
        // so the second press asked nothing.
        EXPECT_EQ(Items().size(), 101u);
        EXPECT_EQ(Rows(popup, selection).size(), 101u);
        // The first added row follows the five that were there. Job 100 was already among those,
        // so a stored job may stand in the list more than once.
        EXPECT_EQ(Rows(popup, selection)[5], "Job 100/1");
        // After a successful addition the source list is cleared and its published count returns
        // to zero, so pressing again would not add the same rows twice.
        EXPECT_EQ(source.getList()->getSelectedCount(), 0);
        EXPECT_EQ(Integer(FeatureIds::kZdrvPrivPrintWithSelectedSourceCount), 0);
    });
}

TEST_F(UIPrintWithListMoleculesTest, TheSelectionMovesAndRemovesRowsAndWritesTheListBack) {
    // Job 99 is no longer listed by the printer.
    const std::vector<Item> items = {{17, ValueIds::kPrintWithContext_Private},
                                     {30, ValueIds::kPrintWithContext_Public},
                                     {99, ValueIds::kPrintWithContext_Private},
                                     {18, ValueIds::kPrintWithContext_Private},
                                     {31, ValueIds::kPrintWithContext_Public}};
    Play(kJobs, items, [&](HWND popup, UIPrintWithSourceListMolecule&, UIPrintWithSelectionListMolecule& selection) {
        const std::string unavailable = S(TextResourceLoader::LoadStringW(11057));
        // Ids are matched with the printer's jobs to get names: 17 and 18 are personal, 30 and 31
        // shared. Job 99 finds no match and gets the resource's text and the kind 0.
        EXPECT_EQ(Rows(popup, selection),
                  (std::vector<std::string>{"Quarterly ABC report/1", "Slides/2", unavailable + "/0",
                                            "Quarterly report/1", "Poster/2"}));
        EXPECT_EQ(Items(), (std::vector<Item>{{17, ValueIds::kPrintWithContext_Private},
                                              {30, ValueIds::kPrintWithContext_Public},
                                              {99, ValueIds::kAny_Unspecified},
                                              {18, ValueIds::kPrintWithContext_Private},
                                              {31, ValueIds::kPrintWithContext_Public}}))
            << "the unlisted job is written back without its context";
        // A selection moves as one block. Rows 2 and 4 have a gap and cannot move, rows 2 and 3
        // can go both ways, rows 0 and 1 touch the top, and row 4 touches the bottom.
        struct Case {
            std::vector<int> rows;
            bool up, down;
        } const cases[] = {{{2, 4}, false, false}, {{2, 3}, true, true}, {{0, 1}, false, true}, {{4}, true, false}};
        for (const Case& c : cases) {
            Select(popup, selection, c.rows);
            EXPECT_EQ(Boolean(FeatureIds::kZdrvPrivPrintWithMoveUp), c.up) << c.rows.front();
            EXPECT_EQ(Boolean(FeatureIds::kZdrvPrivPrintWithMoveDown), c.down) << c.rows.front();
            EXPECT_EQ(Integer(FeatureIds::kZdrvPrivPrintWithSelectedJobCount), static_cast<int>(c.rows.size()));
        }
        kqguitest::CaptureState(popup, "last-selected");
        // Rows 1 and 2 up: the former row 0 follows the block, which stays selected.
        Select(popup, selection, {1, 2});
        // The order 17, 30, 99, 18, 31 becomes 30, 99, 17, 18, 31: the one row above the block is
        // put behind it.
        Press(popup, 2);
        EXPECT_EQ(Items(), (std::vector<Item>{{30, ValueIds::kPrintWithContext_Public},
                                              {99, ValueIds::kAny_Unspecified},
                                              {17, ValueIds::kPrintWithContext_Private},
                                              {18, ValueIds::kPrintWithContext_Private},
                                              {31, ValueIds::kPrintWithContext_Public}}));
        // The buffer has room for two rows, the size of the block. The indices are read from the
        // list itself, to see that the selection travelled with the rows.
        std::vector<int> selected(2);
        MoleculePage::OnUIThread(popup, [&] { selection.getList()->getSelectedItems(selected.data(), 2); });
        EXPECT_EQ(selected, (std::vector<int>{0, 1}));
        // The flags follow the move without a new click: at the top, moving up is off and moving
        // down is on.
        EXPECT_FALSE(Boolean(FeatureIds::kZdrvPrivPrintWithMoveUp));
        EXPECT_TRUE(Boolean(FeatureIds::kZdrvPrivPrintWithMoveDown));
        // Moving down is the exact reverse, with job 17 passing back above the block, so the
        // starting order returns.
        Press(popup, 3);
        EXPECT_EQ(Items(), (std::vector<Item>{{17, ValueIds::kPrintWithContext_Private},
                                              {30, ValueIds::kPrintWithContext_Public},
                                              {99, ValueIds::kAny_Unspecified},
                                              {18, ValueIds::kPrintWithContext_Private},
                                              {31, ValueIds::kPrintWithContext_Public}}));
        Press(popup, 2);  // at the top already: nothing moves
        // The press before this one takes the block from rows 1 and 2 to rows 0 and 1. This second
        // one meets the top edge, and job 30 stays first.
        Press(popup, 2);
        EXPECT_EQ(Items()[0], (Item{30, ValueIds::kPrintWithContext_Public}));

        EXPECT_TRUE(selection.validate());
        Select(popup, selection, {0, 1, 2, 3, 4});
        // The answer has to be queued before the press, because the question comes up while the
        // press is being handled.
        PlatformQueueMessageBoxAnswer(IDYES);  // the question before removing
        Press(popup, 1);
        // The removal reaches the model as well as the rows, and the published count falls to zero
        // with them.
        EXPECT_TRUE(Items().empty());
        EXPECT_EQ(Rows(popup, selection).size(), 0u);
        EXPECT_FALSE(selection.validate()) << "nothing left to print with";
        EXPECT_EQ(Integer(FeatureIds::kZdrvPrivPrintWithSelectedJobCount), 0);
    });
}

// The molecules failing by each validation update of the popup.
struct FailingCounts : IObserver {
    void ProcessNotification(const INotification& notification, unsigned) override {
        // Notifications of another type, or without a parameter, are ignored. The cast of the
        // parameter relies on the observer being registered for the validation update alone, whose
        // parameter is the validation state.
        const auto* event = dynamic_cast<const EventNotification*>(&notification);
        if (event == nullptr || event->GetParam() == nullptr) return;
        failing.push_back(static_cast<const UIValidationState*>(event->GetParam())->failing);
    }
    // Kept in order of arrival. The test compares the first and the last, so updates in between
    // may vary in number.
    std::vector<int> failing;
};

// Popup 60 of the fixture holds the selection list, its remove button and
// OK: the list's validation requests reach the popup, which publishes how
// many of its molecules fail, and OK follows that count.
TEST_F(UIPrintWithListMoleculesTest, ThePopupsOKFollowsTheSelectionListsValidation) {
    // Here the popup runs in the test's own process with no printer page started. What counts is
    // how many rows the list has, not what the rows say.
    kqguitest::RecordingFixtureRoot root{"print-with"};
    PrintWithPrinter printer(false);
    ProductData product;
    UIDataSource ui(nullptr, product);
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    kqcoretest::RecordingApplicationServices host;
    manager = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false,
                                                 false);
    std::vector<DataSource*> sources{&printer, &ui};
    manager->PopulateFromSourceData(sources, true);
    const struct {
        const char* what;
        std::vector<Item> items;
        bool enabledAtOpen;
    } cases[] = {
        {"two jobs", {{19, ValueIds::kPrintWithContext_Public}, {30, ValueIds::kPrintWithContext_Public}}, true},
        {"none", {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListOfValuesRef list = Features().GetListOfValues(Top(FeatureIds::kJobPrintWithSavedJobs));
        // Both cases share one model, so the jobs left from the case before are removed first.
        list.DeleteAllItems();
        for (const Item& item : c.items) {
            ListOfFeaturesRef made = list.CreateListOfFeatures();
            made.GetIntegerFeature(F(FeatureIds::kSaveJobId)).SetValue(item.id);
            made.GetOptionFeature(F(FeatureIds::kPrintWithContext)).SetValue(V(item.context));
        }
        kqguitest::Frame frame{Features()};
        FailingCounts updates;
        // Registered before the popup opens, to catch the count published at the opening.
        Features().RegisterObserver(updates, EventId(EVENT_DRIVER_UI_VALIDATION_UPDATE), 1);
        std::vector<bool> enabled;
        // The launch further down does not return until the popup closes, so the user's part runs
        // beside it and has to be started first.
        PlatformScriptedUser user([&] {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", u"Print with jobs", -1, MoleculePage::kWait);
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
            HWND ok = PlatformWaitForWindow(popup, u"Button", u"OK", -1, MoleculePage::kWait);
            ASSERT_NE(ok, nullptr);
            // The button's state is noted at up to three moments and compared after the popup has
            // closed.
            enabled.push_back(IsWindowEnabled(ok) != FALSE);
            if (!c.items.empty()) {
                // Every row selected, then removed.
                HWND rows = PlatformWaitForWindow(popup, u"ListBox", nullptr, -1, MoleculePage::kWait);
                ASSERT_NE(rows, nullptr);
                for (int row = 0; row < static_cast<int>(c.items.size()); ++row) {
                    RECT item{};
                    SendMessageW(rows, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
                    const POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                    ASSERT_TRUE(PlatformClick(rows, &middle)) << row;
                    ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
                }
                // Selecting alone must not change the button, since the jobs are still in the
                // list.
                enabled.push_back(IsWindowEnabled(ok) != FALSE);
                PlatformQueueMessageBoxAnswer(IDYES);
                ASSERT_TRUE(PlatformClick(PlatformWaitForWindow(popup, u"Button", u"Remove", -1, MoleculePage::kWait)));
                ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
                enabled.push_back(IsWindowEnabled(ok) != FALSE);
            }
            kqguitest::CaptureState(popup, c.items.empty() ? "popup-opened-empty" : "popup-emptied");
            // Posted and not sent, so the user's thread does not wait for the popup to close.
            PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        });
        // Returns once the popup has closed, with false because it was cancelled. An expected list
        // of button states is then compared with what the user's part noted.
        EXPECT_FALSE(frame.launcher.launchDialog(60, Features().GetFeatures(), nullptr, false));
        // An empty text means that the user's part ran without a complaint, such as a window that
        // did not appear.
        EXPECT_EQ(user.Finish(), "");
        const std::vector<bool> expected =
            c.items.empty() ? std::vector<bool>{false} : std::vector<bool>{true, true, false};
        EXPECT_EQ(enabled, expected);
        // The observer is a local of the loop, so it has to be taken out of the model before the
        // next round destroys it.
        Features().UnregisterObserver(updates, EventId(EVENT_DRIVER_UI_VALIDATION_UPDATE), 1);
        // At the opening, then after the removal: the list fails once empty.
        const std::vector<int> failing = c.items.empty() ? std::vector<int>{1} : std::vector<int>{0, 1};
        ASSERT_FALSE(updates.failing.empty());
        EXPECT_EQ(updates.failing.front(), failing.front());
        EXPECT_EQ(updates.failing.back(), failing.back());
    }
    manager.reset();
}

TEST_F(UIPrintWithListMoleculesTest, TheJobsOwnDocumentKeepsItsContextWithoutAStoredJob) {
    // The popup's first item stands for the job's own document: no job id.
    const std::vector<Item> items = {{0, ValueIds::kPrintWithContext_SuppliedPdl},
                                     {17, ValueIds::kPrintWithContext_Private}};
    Play(kJobs, items, [&](HWND popup, UIPrintWithSourceListMolecule&, UIPrintWithSelectionListMolecule& selection) {
        const std::vector<std::string> rows = Rows(popup, selection);
        ASSERT_EQ(rows.size(), 2u);
        // Just the kind is checked, 3 for the job's own document, since the text before it is not
        // fixed here. Each row ends in a slash and its kind, so the last two characters are there
        // to take.
        EXPECT_EQ(rows[0].substr(rows[0].size() - 2), "/3");
        EXPECT_EQ(rows[1], "Quarterly ABC report/1");
        // An id that matches no stored job does not cost this item its context, unlike job 99 in
        // the test of moving and removing.
        EXPECT_EQ(Items(), items) << "written back with its context";
    });
}

// What the list holds of a job: its context, its passcode bytes and the
// passcode's form.
struct Secret {
    int id, context;
    std::string password;
    // Stays 0 for a printer without this member.
    int encryption;
};

TEST_F(UIPrintWithListMoleculesTest, PersonalJobsCarryThePasscodeObscuredOnlyWhereThePrinterCanUndoIt) {
    // The same jobs are added for both kinds of printer, each in a run of its own with a new
    // model.
    for (bool obscures : {false, true}) {
        std::vector<Secret> written;
        ByteBuffer state;
        const auto play = [&](HWND popup, UIPrintWithSourceListMolecule& source,
                              UIPrintWithSelectionListMolecule& selection) {
            // Rows 0 and 1 are one job of each kind, so a single press shows both treatments of
            // the passcode.
            Select(popup, source, {0, 1});  // the shared poster and a personal report
            Press(popup, 0);
            EXPECT_EQ(Rows(popup, selection), (std::vector<std::string>{"Poster/2", "Quarterly ABC report/1"}));
        };
        // The checks stand in the after step because it runs in the same child process as the
        // script, with the page already closed and the model still there.
        Play(kJobs, {}, play, obscures, [&] {
            ListOfValuesRef list = Features().GetListOfValues(Top(FeatureIds::kJobPrintWithSavedJobs));
            for (unsigned i = 0; i < list.GetNumItems(); ++i) {
                ListOfFeaturesRef item = list.GetListOfFeatures(i);
                Secret secret{};
                item.GetIntegerFeature(F(FeatureIds::kSaveJobId)).GetValue(secret.id);
                secret.context =
                    static_cast<int>(item.GetOptionFeature(F(FeatureIds::kPrintWithContext)).GetValue().GetValueEnum());
                ByteBuffer bytes;
                item.GetBytesFeature(F(FeatureIds::kSavePassword)).GetValue(bytes);
                secret.password.assign(bytes.begin(), bytes.end());
                // Asked just where the printer declared the member, as the list item has no such
                // feature otherwise.
                secret.encryption =
                    obscures
                        ? static_cast<int>(
                              item.GetOptionFeature(F(FeatureIds::kSavePasswordEncryption)).GetValue().GetValueEnum())
                        : 0;
                written.push_back(secret);
            }
            // Exports the state with all features, so the search below covers whatever the list
            // and the typed passcode would have left in it.
            manager->ExportDataModelState(state, FPE_ALL_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
            ASSERT_EQ(written.size(), 2u) << obscures;
            EXPECT_EQ(written[0].context, ValueIds::kPrintWithContext_Public);
            EXPECT_EQ(written[0].password, "") << "a shared job carries no passcode";
            EXPECT_EQ(written[1].context, ValueIds::kPrintWithContext_Private);
            if (obscures) {
                // The expected bytes come from the same routine the product uses, so the test ties
                // the stored form to it without fixing the bytes here. The next check makes sure
                // that the result differs from what was typed.
                const ByteBuffer scrambled = DataEncrypter::EncryptStringWithZelorSimple1(CZString(u"4321"));
                EXPECT_EQ(written[1].password, std::string(scrambled.begin(), scrambled.end()));
                EXPECT_NE(written[1].password, "4321");
                EXPECT_EQ(written[1].encryption, ValueIds::kJobPasswordEncryption_ZelorSimple_1);
            } else {
                EXPECT_EQ(written[1].password, "4321") << "as typed for a printer that cannot undo the scramble";
                EXPECT_FALSE(Features().IsFeatureSupported(
                    Inside(FeatureIds::kJobPrintWithSavedJobs, FeatureIds::kSavePasswordEncryption), true));
            }
            // The stored state holds the passcode in neither form.
            for (const std::string& secret : {std::string("4321"), written[1].password}) {
                // Looks for the passcode as a run of bytes anywhere in the state. For the printer
                // without the obscured form both rounds search for the same text.
                const auto found = std::search(state.begin(), state.end(), secret.begin(), secret.end());
                EXPECT_TRUE(found == state.end()) << "obscured " << obscures << ", at byte " << (found - state.begin());
            }
        });
    }
}

}  // namespace

}  // namespace ui_print_with_list_molecules_test
