#pragma once
// The LAN-fax test rig: a seeded fax-capable printer (job type "fax", so the
// UI data source declares the LAN-fax features), with or without mailbox
// support, in a data model populated with the UI sources; the popups of
// tests/fixtures/pages/lanfax.txt run by the real popup launcher; phonebook
// files written through the phonebook library; work posted to the UI thread
// while the user thread waits for the dialogs it opens. Message boxes are
// answered from the script (PlatformQueueMessageBoxAnswer).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"
#include "environment/PrintDriver.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinUser.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

namespace lanfaxtest {

using namespace UILANFaxRecipientList;
using kqguitest::UIRuleRig;

constexpr DWORD kWait = 5000;
constexpr int kPagePopup = 1;  // the recipients page of the fixture
constexpr int kCoverSheetPopup = 2;  // the cover-sheet page

struct LanFaxPrinter {
    bool mailbox = true;
    bool queueNamed = true;  // false: feature 255 names no queue (no data cache)
    int maximum = 10;
    bool chargeNumber = true;  // 332 > 823 > 346 supported
    bool coverSheetA4First = false;  // the cover sheet's first paper (its default) A4
};

struct Recipient {
    std::u16string name;
    std::u16string fax;
    std::u16string organization = u"";
    int mailbox = 0;
};

// The events a test listens for, in order.
class RecordingObserver : public IObserver {
public:
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const auto* event = dynamic_cast<const EventNotification*>(&notification))
            events.push_back(static_cast<int>(event->GetEventId().GetEventEnum()));
    }
    std::vector<int> events;
};

class LanFaxRig {
public:
    // machine: the printer's machine from an earlier show (null: a new one).
    explicit LanFaxRig(LanFaxPrinter printer = {}, std::shared_ptr<kqguitest::TestMachine> earlier = nullptr)
        : machine(earlier ? earlier : std::make_shared<kqguitest::TestMachine>(false)), m_printer(printer) {
        rig.printer.declare = [this](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) { Declare(caps); };
        rig.printer.store = [this](FeatureServices& s) {
            s.GetOptionFeature(TopLevel(FeatureIds::kZdrvPrinterName)).SetValue(CZString(QueueName().c_str()));
            s.GetIntegerFeature(TopLevel(kMaximum)).SetValue(m_printer.maximum);
            s.GetBooleanFeature(TopLevel(kCheckDuplicates)).SetValue(true);
            s.GetBooleanFeature(TopLevel(kConfirmRemoval)).SetValue(true);
        };
        InstallPhonebookLibrary();
        rig.Populate();
        rig.Services().RecordTransactions();
        frame = std::make_unique<Frame>(rig.Services());
        PlatformResetMessageBoxes();
        for (DialogId id : {kPagePopup, kCoverSheetPopup, 91, 92, 94, 95, 96, 97, 98, 100, 101, 102, 105, 106, 107, 108})
            Track(id);
    }
    ~LanFaxRig() { frame.reset(); }

    // The molecule of type M on popup id while it is open (null before).
    template <class M>
    M* MoleculeIn(DialogId id) {
        auto found = m_containers.find(id);
        if (found == m_containers.end() || found->second == nullptr) return nullptr;
        for (UIMolecule* molecule : found->second->getMolecules())
            if (auto* wanted = dynamic_cast<M*>(molecule)) return wanted;
        return nullptr;
    }

    std::u16string QueueName() const {
        return m_printer.queueNamed ? kqtest::W(machine->queue.c_str()) : std::u16string(u"No Such Queue");
    }
    FeatureServices& S() { return rig.Services(); }

    // Appends recipients to the job's list.
    void AddRecipients(const std::vector<Recipient>& recipients) {
        rig.Write([&](FeatureServices& s) {
            ListOfValuesRef list = s.GetListOfValues(RecipientsPath());
            for (const Recipient& r : recipients) {
                ListOfFeaturesRef item = list.CreateListOfFeatures();
                item.GetStringFeature(F(FeatureIds::kRecipientName)).SetValue(CZString(r.name.c_str()));
                item.GetStringFeature(F(kFaxNumber)).SetValue(CZString(r.fax.c_str()));
                item.GetStringFeature(F(FeatureIds::kRecipientOrganization)).SetValue(CZString(r.organization.c_str()));
                if (m_printer.mailbox)
                    item.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber)).SetValue(r.mailbox);
            }
        });
    }
    // "name fax" of each recipient of the job, in order.
    std::vector<std::string> Recipients() {
        std::vector<std::string> found;
        ListOfValuesRef list = S().GetListOfValues(RecipientsPath());
        for (unsigned i = 0; i < list.GetNumItems(); ++i) {
            const ListOfFeaturesRef item = list.GetListOfFeatures(i);
            found.push_back(kqtest::N(ReadText(item, FeatureIds::kRecipientName).c_str()) + " " +
                            kqtest::N(ReadText(item, kFaxNumber).c_str()));
        }
        return found;
    }
    void SetBoolean(int feature, bool value) {
        rig.Write([&](FeatureServices& s) { s.GetBooleanFeature(TopLevel(feature)).SetValue(value); });
    }
    void SetText(const FeatureIdWithContext& feature, const char16_t* text) {
        rig.Write([&](FeatureServices& s) { s.GetStringFeature(feature).SetValue(CZString(text)); });
    }
    void SetChargeNumber(const char* digits) {
        rig.Write([&](FeatureServices& s) {
            ByteBuffer bytes;
            bytes.assign(digits, digits + std::strlen(digits));
            s.GetBytesFeature(ChargeNumberPath()).SetValue(bytes);
        });
    }
    // The UI-private features are known to the UI thread's dictionary only:
    // from the user thread, read them there.
    int IntegerOn(HWND popup, int feature) {
        int value = -7;
        OnUIThread(popup, [&] { S().GetIntegerFeature(TopLevel(feature)).GetValue(value); });
        return value;
    }
    int OptionOn(HWND popup, int feature) {
        int value = 0;
        OnUIThread(popup, [&] {
            ValueId option;
            S().GetOptionFeature(TopLevel(feature)).GetValue(option, FeatureRef::UFAE_NO_ASSERT);
            value = static_cast<int>(option.GetValueEnum());
        });
        return value;
    }
    CZString Text(const FeatureIdWithContext& feature) {
        CZString text;
        S().GetStringFeature(feature).GetValue(text);
        return text;
    }

    // Runs popup id until the user thread ends; play gets the popup.
    // first runs on the user thread before the popup is looked for (a dialog
    // the popup opens as it comes up).
    bool Run(DialogId id, const char16_t* caption, const std::function<void(HWND)>& play,
             const std::function<void()>& first = {}) {
        bool confirmed = false;
        PlatformScriptedUser user([&] {
            if (first) first();
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", caption, -1, kWait);
            ASSERT_NE(popup, nullptr) << "no popup " << kqtest::N(caption);
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            play(popup);
            if (IsWindow(popup)) PlatformWaitForIdle(popup, kWait);
            if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, closeWith, 0);
        });
        confirmed = frame->launcher.launchDialog(id, S().GetFeatures(), nullptr, false);
        EXPECT_EQ(user.Finish(), "");
        return confirmed;
    }
    // Work on the UI thread of popup's molecules, returning at once: for
    // work that opens a dialog of its own.
    void Post(HWND popup, std::function<void()> work) {
        m_posted.push_back(std::move(work));
        PostMessageW(popup, kqguitest::FrameMolecule::kRunOnUIThread, 0, reinterpret_cast<LPARAM>(&m_posted.back()));
    }
    static void OnUIThread(HWND popup, const std::function<void()>& work) {
        kqguitest::FrameMolecule::OnUIThread(popup, work);
    }
    // Waits for a dialog, lets act play it, then ends it with button.
    static void Answer(const char16_t* caption, int button, const std::function<void(HWND)>& act = {}) {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", caption, -1, kWait);
        ASSERT_NE(dialog, nullptr) << "no dialog " << kqtest::N(caption);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        if (act) act(dialog);
        // Typed input first: a posted message would overtake it.
        PlatformWaitForIdle(dialog, kWait);
        PostMessageW(dialog, WM_COMMAND, button, 0);
        for (int i = 0; i < 500 && IsWindow(dialog); ++i) Sleep(10);
    }
    // The n-th edit of a popup, in creation order.
    static HWND NthEdit(HWND popup, int n) {
        HWND edit = nullptr;
        for (int i = 0; i <= n; ++i) edit = FindWindowExW(popup, edit, u"Edit", nullptr);
        return edit;
    }
    static void Retype(HWND edit, const char16_t* text) {
        SetWindowTextW(edit, u"");
        PlatformClick(edit);
        PlatformType(edit, text);
    }
    static void RaiseOn(FeatureServices& s, DataModelIds::EventEnum event) {
        s.ProcessEvent(EventNotification(EventId(event)));
    }

    // Writes a personal phonebook through the library.
    static void WritePhonebook(const CZString& path, const std::vector<Recipient>& entries, bool wide = true) {
        PhonebookDB db;
        db.Initialize(nullptr, CZString(), false);
        ASSERT_TRUE(db.CreatePhonebook(path, wide));
        for (const Recipient& r : entries)
            ASSERT_TRUE(db.AddEntry(CZString(r.name.c_str()), CZString(r.fax.c_str()), CZString(), CZString(),
                                    CZString(), r.mailbox, false));
        db.ClosePhonebook();
    }
    // "name fax" of a phonebook's entries (groups as their names).
    static std::vector<std::string> PhonebookEntries(const CZString& path, bool groups = false) {
        PhonebookDB db;
        db.Initialize(nullptr, CZString(), false);
        std::vector<std::string> found;
        if (!db.OpenPhonebook(path, true)) return found;
        FaxRecipientList records;
        db.LoadPhonebook(records, groups);
        for (const auto& r : records) found.push_back(kqtest::N(r->name) + " " + kqtest::N(r->faxNumber));
        db.ClosePhonebook();
        return found;
    }

    using Frame = kqguitest::Frame;

    // Before the frame: its page model finds the fixture's popups.
    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"lanfax"};
    std::shared_ptr<kqguitest::TestMachine> machine;
    UIRuleRig rig;
    std::unique_ptr<Frame> frame;
    WPARAM closeWith = IDOK;

private:
    // The printer's driver names the phonebook library in its folder: our
    // library is copied there, as the driver package carries it.
    void InstallPhonebookLibrary() {
        if (!m_printer.queueNamed) return;
        const CZString named = PrintDriver().GetDriverFiles(CZString(QueueName().c_str()),
                                                            PrintDriver::FT_FAX_PHONEBOOK_LIBRARY, CZString());
        const CZString self = OperatingSystem::GetNameOfModule(
            PlatformModuleFromAddress(reinterpret_cast<const void*>(&LDAPPhonebook::EscapeFilterValue)), true);
        const CZString library = self.Left(self.ReverseFind(u'\\') + 1) + u"libkqfpd02.so";
        const CZString target = named.Left(named.ReverseFind(u'\\') + 1) + u"libkqfpd02.so";
        ASSERT_TRUE(CopyFileW(library, target, FALSE)) << kqtest::N(library.c_str()) << " to " << kqtest::N(target.c_str());
    }
    // Notes the container of popup id when its frame molecule is initialised.
    void Track(DialogId id) {
        std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(id);
        if (!popup) return;
        for (UIColumnData* column : popup->getColumns())
            for (UIMoleculeData* molecule : column->getMolecules())
                if (molecule->getType() == kqguitest::kFrameMoleculeType)
                    kqguitest::FrameBehaviourOf(*molecule).onInitialize = [this, id](kqguitest::FrameMolecule& frame) {
                        m_containers[id] = frame.container();
                    };
    }
    void Declare(ICapabilitiesIntegrator& caps) {
        const FeatureIdWithContext job;
        // The fax job type brings "fax-out-col".
        caps.AddSupportedFeature(job, F(FeatureIds::kFaxOutCol), true);
        caps.SetSupportedValues(TopLevel(36), {ValueId(static_cast<DataModelIds::tagValueEnum>(7890)),
                                               ValueId(static_cast<DataModelIds::tagValueEnum>(7894))},
                                false);
        caps.AddSupportedFeatures(job,
                                  {F(FeatureIds::kZdrvLanfaxPrefix), F(kMaximum), F(kCheckDuplicates),
                                   F(kConfirmRemoval), F(FeatureIds::kZdrvPrinterName)},
                                  true);
        // The cover sheet: on/off, recipient and sender information, its collection.
        std::vector<FeatureId> inFax{
            F(FeatureIds::kRecipientsCol), F(FeatureIds::kZdrvLanfaxFirsttime), F(334), F(335), F(336), F(363)};
        if (m_printer.chargeNumber) inFax.push_back(F(FeatureIds::kSenderCol));
        caps.AddSupportedFeatures(TopLevel(FeatureIds::kFaxOutCol), inFax, true);
        if (m_printer.chargeNumber)
            caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kFaxOutCol, FeatureIds::kSenderCol}),
                                      {F(FeatureIds::kChargeNumber)}, true);
        caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kFaxOutCol, 363}),
                                  {F(364), F(365), F(366), F(367), F(368), F(369), F(370), F(371), F(374)}, true);
        const auto values = [&](std::initializer_list<int> path, std::initializer_list<int> numbers) {
            std::vector<ValueId> ids;
            for (int number : numbers) ids.push_back(ValueId(static_cast<DataModelIds::tagValueEnum>(number)));
            caps.SetSupportedValues(UIRuleRig::Path(path), ids, false);
        };
        // Device communication, which the directory needs.
        caps.AddSupportedFeature(job, F(FeatureIds::kZdrvDeviceBidiCommunication), true);
        values({FeatureIds::kZdrvDeviceBidiCommunication}, {7750, 7751});
        values({FeatureIds::kFaxOutCol, 334}, {8210, 8211});
        values({FeatureIds::kFaxOutCol, 335}, {8360, 8361, 8362});
        values({FeatureIds::kFaxOutCol, 336}, {8370, 8371, 8372});
        values({FeatureIds::kFaxOutCol, 363, 374},
               {m_printer.coverSheetA4First ? 6436 : 6430, m_printer.coverSheetA4First ? 6430 : 6436});
        std::vector<FeatureId> members{F(FeatureIds::kRecipientName), F(kFaxNumber),
                                       F(FeatureIds::kRecipientOrganization), F(kVoiceNumber),
                                       F(FeatureIds::kRecipientEmailAddress)};
        if (m_printer.mailbox) members.push_back(F(FeatureIds::kRecipientMailboxNumber));
        caps.AddSupportedFeatures(RecipientsPath(), members, true);
        caps.SetSupportedValues(
            TopLevel(FeatureIds::kZdrvPrinterName),
            {caps.GetValueIdForStringValue(F(FeatureIds::kZdrvPrinterName), CZString(QueueName().c_str()))}, false);
    }

    LanFaxPrinter m_printer;
    std::list<std::function<void()>> m_posted;
    std::map<DialogId, UIMoleculeContainer*> m_containers;
};

}  // namespace lanfaxtest
