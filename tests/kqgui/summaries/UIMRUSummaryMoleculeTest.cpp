// The recently used values' summary molecule (type 30) on popup 301 of
// tests/fixtures/pages/used-forms.txt: a used form chosen from the menu's
// feature reaches the form name and marks the forms list specified, the
// confirmations ask for the form to be remembered, the unspecify event
// clears the choice, and the summary still copies its text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "platform/windows/WinClipboard.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinPicture.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/summaries/UIMRUSummaryMolecule.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "datamodel/ground/FeatureIds.h"

namespace uimru_summary_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

// Each test hands Play a script for the user thread, while the test's own thread launches the
// popup and stays in it until the script confirms. Whatever touches the data model from the script
// goes through OnUI.
class UIMRUSummaryMoleculeTest : public ::testing::Test {
protected:
    static constexpr DWORD kWait = 5000;
    UIMRUSummaryMoleculeTest() {
        kqguitest::RegisterFeatureRows(
            {{FeatureIds::kZdrvPrivMruExistingBgForm, u"zdrv-priv-mru-existing-bg-form", 138}});
        // The menu's feature is supported only after its row is registered above; the form name
        // and the forms list are the two targets the tests check.
        for (int feature : {FeatureIds::kFormName, FeatureIds::kFormsCol, FeatureIds::kZdrvPrivMruExistingBgForm})
            features.Support(feature);
    }
    // Popup 301 with a user who acts on it and then confirms.
    void Play(const std::function<void(HWND)>& act) {
        std::unique_ptr<UIContainerData> popup = root.UIRecordRoot::makePopup(301);
        ASSERT_TRUE(popup);
        // The hook sits on the last molecule of the first column and gives the tests the popup's
        // container, which they have no other way to reach. It has to be set before launchDialog,
        // because it runs while the dialog initialises.
        kqguitest::FrameBehaviourOf(*popup->getColumns().at(0)->getMolecules().back()).onInitialize =
            [this](kqguitest::FrameMolecule& frameMolecule) { container = frameMolecule.container(); };
        // The user is started first because launchDialog returns only once the dialog has ended.
        PlatformScriptedUser user([&] {
            HWND window = PlatformWaitForWindow(nullptr, u"#32770", u"Used forms 301", -1, kWait);
            ASSERT_NE(window, nullptr);
            PlatformWaitForIdle(window, kWait);
            // A failing ASSERT inside act returns from act alone, so the OK below is still posted
            // and the dialog can end.
            act(window);
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
        EXPECT_TRUE(frame.launcher.launchDialog(301, features.GetFeatures(), nullptr, false));
        EXPECT_EQ(user.Finish(), "");
        // The container belonged to the popup that has just ended, so the pointer must not outlive
        // this call.
        container = nullptr;
    }
    // Callers read variables captured by the work straight after this returns, so they count on
    // the work having finished by then.
    static void OnUI(HWND popup, const std::function<void()>& work) {
        kqguitest::FrameMolecule::OnUIThread(popup, work);
    }
    // The menu's choice: the MRU feature takes a used value, announced.
    void Pick(HWND popup, int mruFeature, const char16_t* text) {
        // The value and its announcement go in one piece of UI work, so nothing else on that
        // thread comes between them. A null text writes an empty ValueId, the menu's
        // "unspecified".
        OnUI(popup, [&] {
            OptionFeatureRef option = features.GetOptionFeature(Numbered(mruFeature));
            if (text)
                option.SetValue(CZString(text));
            else
                option.SetValue(ValueId());
            Announce(mruFeature);
        });
        PlatformWaitForIdle(popup, kWait);
    }
    void Announce(int feature) {
        // Clone gives a separate copy of the setting, and release hands its ownership to the
        // SettingPtr.
        FeatureChangeObserverManager::SettingPtr setting(Numbered(feature).Clone().release());
        // The change is queued first and delivered by NotifyObservers. No value is written here,
        // so observers meet whatever the feature already holds.
        features.changes.AddNotification(SettingsInstanceId(SETTINGS_CURRENT), setting,
                                         FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
        features.changes.NotifyObservers();
    }
    std::string Text(int feature) {
        CZString text;
        features.GetStringFeature(Numbered(feature)).GetValue(text);
        return kqtest::N(text.c_str());
    }
    bool FormsSpecified() { return features.GetListOfValues(Numbered(FeatureIds::kFormsCol)).IsSpecified(); }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"used-forms"};
    kqguitest::NumberFeatureServices features;
    // The frame and the recorder below both take the feature services, so features has to be
    // declared before them and destroyed after them.
    kqguitest::Frame frame{features};
    kqguitest::EventRecorder remembered{features, {EVENT_DRIVER_UI_UPDATE_MRU}};
    UIMoleculeContainer* container = nullptr;
};

TEST_F(UIMRUSummaryMoleculeTest, AUsedFormChosenReachesTheFormNameAndMarksTheFormsSpecified) {
    // Checked before the popup opens, so that the later true can only come from the pick.
    EXPECT_FALSE(FormsSpecified());
    Play([&](HWND popup) {
        Pick(popup, FeatureIds::kZdrvPrivMruExistingBgForm, nullptr);  // "unspecified": nothing changes
        EXPECT_EQ("", Text(FeatureIds::kFormName));
        EXPECT_FALSE(FormsSpecified());
        Pick(popup, FeatureIds::kZdrvPrivMruExistingBgForm, u"Letterhead");
        EXPECT_EQ("Letterhead", Text(FeatureIds::kFormName));
        EXPECT_TRUE(FormsSpecified());
    });
}

TEST_F(UIMRUSummaryMoleculeTest, UnspecifyClearsTheChoice) {
    Play([&](HWND popup) {
        Pick(popup, FeatureIds::kZdrvPrivMruExistingBgForm, u"Letterhead");
        OnUI(popup, [&] {
            // The event names the form name, yet the value checked below is that of the menu's
            // feature: clearing the target has to clear the choice that fed it.
            frame.events.notifyDataModel(EVENT_DRIVER_UI_UNSPECIFY, Numbered(FeatureIds::kFormName), nullptr);
            EXPECT_EQ(
                5001,
                features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivMruExistingBgForm)).GetValue().GetValueEnum());
        });
    });
}

TEST_F(UIMRUSummaryMoleculeTest, EachConfirmationAsksOnceForEachTargetToBeRemembered) {
    Play([&](HWND popup) {
        // The first three events must each ask once. The validate event is the counterexample and
        // must not ask at all.
        for (EventEnum event : {EVENT_DRIVER_UI_MAIN_OK, EVENT_DRIVER_UI_MAIN_APPLY,
                                EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK, EVENT_DRIVER_UI_VALIDATE}) {
            // The recorder adds up over the whole popup. Without clearing, the second event would
            // find a count of 2 instead of 1.
            remembered.seen.clear();
            remembered.features.clear();
            OnUI(popup, [&] { frame.events.notifyDataModel(event, nullptr); });
            PlatformWaitForIdle(popup, kWait);
            if (event == EVENT_DRIVER_UI_VALIDATE) {
                EXPECT_EQ(0, remembered.Count(EVENT_DRIVER_UI_UPDATE_MRU));
                continue;
            }
            // This has to be an ASSERT: it keeps features[0] below from being read when nothing
            // was recorded.
            ASSERT_EQ(1, remembered.Count(EVENT_DRIVER_UI_UPDATE_MRU)) << event;
            EXPECT_EQ(FeatureIds::kFormName, remembered.features[0].GetFeatureId().GetFeatureEnum());
        }
    });
}

TEST_F(UIMRUSummaryMoleculeTest, TheSummaryTextIsCopiedToTheClipboard) {
    Play([&](HWND popup) {
        Pick(popup, FeatureIds::kZdrvPrivMruExistingBgForm, u"Letterhead");
        const std::string shown = kqguitest::WindowText(FindWindowExW(popup, nullptr, u"Edit", nullptr)).empty()
                                      ? std::string()
                                      : kqtest::N(kqguitest::WindowText(FindWindowExW(popup, nullptr, u"Edit", nullptr)).c_str());
        // With an empty text the final comparison would also hold for an empty clipboard, so the
        // test stops here in that case.
        ASSERT_NE(shown, "");
        ASSERT_TRUE(OpenClipboard(nullptr));
        // Emptying the clipboard keeps text left from earlier from passing the check. It is closed
        // again before the event, since only one window can have it open at a time.
        EmptyClipboard();
        CloseClipboard();
        OnUI(popup, [&] { frame.events.notifyDataModel(EVENT_COPY_CONTENTS_TO_CLIPBOARD, nullptr); });
        PlatformWaitForIdle(popup, kWait);
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        // The handle stays the clipboard's own, so the text is copied out before the clipboard is
        // closed. No data gives an empty string, which cannot equal the non-empty text shown.
        const std::string text = data ? kqtest::N(static_cast<const WCHAR*>(GlobalLock(data))) : std::string();
        if (data) GlobalUnlock(data);
        CloseClipboard();
        EXPECT_EQ(shown, text);
    });
}

// The button's launch request opens the menu of the used forms; a form
// chosen there reaches the form name through the summary.
TEST_F(UIMRUSummaryMoleculeTest, TheUsedFormMenuOffersTheUsedNamesAndAChoiceReachesTheFormName) {
    // Menu records are kept outside the fixture; without the reset, the count of one record below
    // could include other menus.
    PlatformResetMenus();
    // 2143 with the supported-values capability its option syntax calls for.
    CapabilityDictionaryInterface& capabilities = DataModelDictionaries::GetCapabilityDictionaryForChange();
    // The dictionary is not part of the fixture, so the capability may already be there and is
    // created only when it is missing.
    if (capabilities.FindCapability(FeatureIds::kZdrvPrivMruExistingBgForm, CAPTYPE_SUPPORTED_VALUES) == nullptr) {
        std::vector<CZString> suggestions;
        capabilities.AnalyzeFeatureAndValidateSuggestOrCreateCapability(
            FeatureId(FeatureIds::kZdrvPrivMruExistingBgForm), true, suggestions);
    }
    features.GetCapabilitiesRef().AddSupportedFeature(
        FeatureIdWithContext(), Numbered(FeatureIds::kZdrvPrivMruExistingBgForm).GetFeatureId(), true);
    OptionFeatureRef used = features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivMruExistingBgForm));
    // SetValue returns the id of the value it took, which is how both ids are obtained. The
    // feature is then cleared, so the test starts with no used form chosen.
    const ValueId letterhead = used.SetValue(CZString(u"Letterhead"));
    const ValueId invoice = used.SetValue(CZString(u"Invoice"));
    used.SetValue(ValueId());
    features.GetCapabilitiesRef().SetSupportedValues(Numbered(FeatureIds::kZdrvPrivMruExistingBgForm),
                                                     {invoice, letterhead}, false);
    Play([&](HWND popup) {
        UINT pick = 0;
        OnUI(popup, [&] {
            for (UIMolecule* molecule : container->getMolecules()) {
                auto* menu = dynamic_cast<UIMenuMolecule*>(molecule);
                if (menu == nullptr) continue;
                // The items are looked up after build, and the one whose definition holds the
                // invoice value supplies the command id. pick stays 0 when none matches, which the
                // ASSERT below catches.
                menu->getMenu()->build();
                for (const auto& item : menu->getMenu()->getItems())
                    if (item->getDefinition() != nullptr && item->getDefinition()->getValue() == invoice.GetValueEnum())
                        pick = static_cast<UINT>(item->getCommandId());
            }
        });
        ASSERT_NE(pick, 0u);
        // The answer is queued before the click, because the click is what opens the menu that
        // consumes it.
        PlatformQueueMenuPick(pick);
        HWND button = FindWindowExW(popup, nullptr, u"Button", u"Used forms...");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(PlatformClickButton(button));
        PlatformWaitForIdle(popup, kWait);
        const auto records = PlatformMenuRecords();
        ASSERT_EQ(records.size(), 1u);
        // Two commands for the two supported values set above, Invoice and Letterhead.
        EXPECT_EQ(records[0].commandIds.size(), 2u);
        EXPECT_EQ(records[0].answered, pick);
        // The picture of the menu is written only when the environment variable names a folder;
        // the other checks do not depend on it.
        if (const char* shots = std::getenv("KQ_SCREENSHOTS")) {
            const std::string path = std::string(shots) +
                                     "/UIMRUSummaryMoleculeTest.TheUsedFormMenuOffersTheUsedNamesAndAChoiceReachesTheFormName"
                                     "/used-form-menu.png";
            const std::u16string wide(path.begin(), path.end());
            EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str()));
        }
        // Announce writes no value, so "Invoice" in the form name can only stem from the menu's
        // choice.
        OnUI(popup, [&] { Announce(FeatureIds::kZdrvPrivMruExistingBgForm); });
        EXPECT_EQ("Invoice", Text(FeatureIds::kFormName));
        EXPECT_TRUE(FormsSpecified());
    });
}

}  // namespace

}  // namespace uimru_summary_molecule_test
