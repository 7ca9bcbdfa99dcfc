// The multiple-finishing panel end to end: a seeded queue whose printer
// offers staples, hole counts and the z-fold with a stapling finisher
// installed, populated with the UI manager's sources; popup 216 of the main
// catalogue opened through the manager's launcher and played by the scripted
// user; the choices reach "finishings". Withdrawing and restoring support of
// "finishings" leaves the rows answering: the choices still reach the list
// and a finisher without stapling still clears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace multi_finishing_end_to_end_test {

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

// Plays a user against the popup on a live queue and compares what the data model holds
// afterwards. MultiPrinter seeds the queue, installs the stapling finisher and runs the sheet
// once, because the popup can only be opened through a launcher that this first run creates. Each
// round then chooses in the combo boxes, confirms, and reads the option features and the
// "finishings" list back. The test runs the same round before and after support is withdrawn, and
// clears the earlier choices in between because a round begins by requiring an unset staple list.
constexpr DWORD kWait = 10000;

FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(F(n)); }
ValueId V(int n) { return ValueId(static_cast<tagValueEnum>(n)); }

// The number comes from looking the keyword up as a value of the optional finisher feature, so the
// tests name finishers by keyword and wrap the result with V again where a ValueId is needed.
int Finisher(const char16_t* keyword) {
    return ValueId(F(FeatureIds::kZdrvDeviceOptionalFinisher), CZString(keyword)).GetValueEnum();
}

// "13", "20", "21", "22", "23", "90", "93", "1011" and the finishers.
void OfferFinishing(ICapabilitiesIntegrator& caps) {
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              {F(FeatureIds::kFinishings), F(FeatureIds::kZdrvDeviceOptionalFinisher)}, true);
    std::vector<ValueId> finishings;
    // The test offers these same eight entries again when it restores support. The two lists have
    // to stay equal, or the second round would run on a different printer.
    for (int entry : {6252, 6254, 6255, 6256, 6257, 6270, 6266, 6273}) finishings.push_back(V(entry));
    caps.SetSupportedValues(Job(FeatureIds::kFinishings), finishings, false);
    // Both finishers are offered because the test starts with the first and later switches to the
    // second, which has no stapling.
    caps.SetSupportedValues(Job(FeatureIds::kZdrvDeviceOptionalFinisher),
                            {V(Finisher(u"optional-finisher-advanced-d")), V(Finisher(u"optional-finisher-hcs"))},
                            false);
}

// Collects the visible windows of a class at any depth below parent, in enumeration order. Callers
// pick combo boxes by index, so that order matters.
std::vector<HWND> Children(HWND parent, const char16_t* className) {
    struct Search {
        const char16_t* name;
        std::vector<HWND> found;
    } search{className, {}};
    // EnumChildWindows returns only after the last callback, so handing it the address of the
    // local search struct is enough. The lambda captures nothing, which lets it convert to the
    // plain callback pointer.
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            WCHAR name[32] = {};
            GetClassNameW(child, name, 32);
            // The class name is compared without regard to case. A window inside a hidden parent
            // also counts as invisible, so controls of hidden pages don't shift the indexes.
            if (CZString(name).CompareNoCase(s.name) == 0 && IsWindowVisible(child)) s.found.push_back(child);
            // TRUE keeps the enumeration going; FALSE would stop it at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Holds the queue with its finisher installed and a launcher ready to use, and offers short reads
// of the model by feature number.
class MultiPrinter {
public:
    MultiPrinter() : queue("OBYC", OfferFinishing) {
        Services()
            .GetOptionFeature(Job(FeatureIds::kZdrvDeviceOptionalFinisher))
            .SetValue(V(Finisher(u"optional-finisher-advanced-d")), true, false);
        // The UI manager's launcher is made by its first showing call.
        PlatformScriptedUser user([] {
            // The scripted user has to exist before the sheet opens, since RunSheetAsHost returns
            // only once somebody has closed the sheet.
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        }, 20000);
        // False is the answer to the Cancel above; this run is wanted for the launcher it leaves
        // behind, not for any setting.
        EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Queue().Model(), queue.Queue().Strings()));
        EXPECT_EQ(user.Finish(), "");
    }

    FeatureServices& Services() { return queue.Queue().Services(); }
    int Option(int feature) { return Services().GetOptionFeature(Job(feature)).GetValue().GetValueEnum(); }
    bool Supported(int feature) { return Services().IsFeatureSupported(Job(feature), true); }
    // Copies the value numbers out in list order, so the result stays as it was when the list
    // changes later.
    std::vector<int> Finishings() {
        ListOfValuesRef list = Services().GetListOfValues(Job(FeatureIds::kFinishings));
        std::vector<int> out;
        for (unsigned i = 0; i < list.GetNumItems(); ++i) out.push_back(list.GetOptionFeature(i).GetValue().GetValueEnum());
        return out;
    }

    // Popup 216 through the manager's launcher: the user chooses one staple
    // and two holes in its combo boxes, then OK.
    void ChooseOneStapleAndTwoHoles(const std::string& state) {
        // Every standard dialog has the class #32770, so the title is what tells this popup from
        // the others.
        const CZString title = TextResourceLoader::LoadStringW(40201);
        PlatformScriptedUser user([&] {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title.c_str(), -1, kWait);
            ASSERT_NE(popup, nullptr);
            PlatformWaitForIdle(popup, kWait);
            // Taken only after the popup is idle. The first box is the one that holds the staple
            // values and the second the one that holds the punch values.
            std::vector<HWND> combos = Children(popup, u"ComboBox");
            ASSERT_GE(combos.size(), 2u);
            // Compares the selected index with the index of the unspecified entry. A staple left
            // over from an earlier round would stop the user here.
            ASSERT_EQ(SendMessageW(combos[0], CB_GETCURSEL, 0, 0),
                      kqguitest::EntryOfValue(combos[0], ValueIds::kAny_Unspecified))
                << "no staple set yet";
            ASSERT_TRUE(PlatformChooseItem(
                combos[0], kqguitest::EntryOfValue(combos[0], ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1)));
            // The popup handles the staple choice before the punch is touched, so the second
            // choice meets the settled panel.
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            ASSERT_TRUE(PlatformChooseItem(
                combos[1], kqguitest::EntryOfValue(combos[1], ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2)));
            ASSERT_TRUE(PlatformWaitForIdle(popup, kWait));
            kqguitest::CaptureState(popup, state);
            // Posted and not sent, so the user doesn't wait inside the call while the popup
            // closes. The state is captured before it, while the window still exists.
            PostMessageW(popup, WM_COMMAND, IDOK, 0);
        }, 20000);
        // Blocks until the user's OK closes the popup, which is why the user was started first.
        // The launcher exists only because the constructor has run the sheet.
        EXPECT_TRUE(queue.Manager().getPopupLauncher()->launchDialog(216, Services().GetFeatures(), nullptr, false));
        EXPECT_EQ(user.Finish(), "");
    }

    kqguitest::BareUIRuleQueue queue;
};

// Tests membership only; the order of the list and further entries in it don't matter.
bool Holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

TEST(MultiFinishingEndToEndTest, ThePanelsChoicesReachFinishingsBeforeAndAfterSupportReturns) {
    MultiPrinter printer;
    ASSERT_TRUE(printer.Supported(FeatureIds::kZdrvUiFinshingMultiStaple));
    ASSERT_TRUE(printer.Supported(FeatureIds::kZdrvUiFinshingMultiPunch));
    ASSERT_TRUE(printer.Supported(FeatureIds::kZdrvUiFinshingMultiZFold));
    // Both rounds share these checks, so the panel has to give the same result after support
    // returns as it gave before.
    const auto chooseAndCheck = [&](const std::string& state) {
        printer.ChooseOneStapleAndTwoHoles(state);
        EXPECT_EQ(printer.Option(FeatureIds::kZdrvUiFinshingMultiStaple),
                  ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1);
        EXPECT_EQ(printer.Option(FeatureIds::kZdrvUiFinshingMultiPunch),
                  ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2);
        // The user never touches a position. A value here can only come from the panel's reaction
        // to the staple and hole counts.
        EXPECT_EQ(printer.Option(FeatureIds::kZdrvUiFinshing_1Staple), ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20)
            << "the panel filled in the position";
        EXPECT_EQ(printer.Option(FeatureIds::kZdrvUiFinshing_2HolePunch), ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93)
            << "and the punch position that fits it";
        const std::vector<int> finishings = printer.Finishings();
        EXPECT_TRUE(Holds(finishings, ValueIds::kFinishings_20)) << "one staple top left";
        EXPECT_TRUE(Holds(finishings, ValueIds::kFinishings_90)) << "two holes";
    };
    chooseAndCheck("chosen");

    CapabilitiesManager& caps = printer.queue.Queue().Model().GetCapabilitiesRef();
    // Taking away "finishings" alone has to pull the features derived from it out of support as
    // well, which the loop checks one by one.
    caps.MakeFeatureUnsupported(Job(FeatureIds::kFinishings));
    for (int feature : {FeatureIds::kZdrvUiFinshingMultiStaple, FeatureIds::kZdrvUiFinshingMultiPunch,
                        FeatureIds::kZdrvUiFinshingMultiFlag, FeatureIds::kZdrvUiFinshingMultiZFold,
                        FeatureIds::kZdrvUiFinshing_1Staple})
        EXPECT_FALSE(printer.Supported(feature)) << feature;
    std::vector<ValueId> offered;
    for (int entry : {6252, 6254, 6255, 6256, 6257, 6270, 6266, 6273}) offered.push_back(V(entry));
    // The values are in place before the feature is supported again, so whatever reacts to the
    // returning support finds the full offer.
    caps.SetSupportedValues(Job(FeatureIds::kFinishings), offered, false);
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kFinishings)}, true);
    for (int feature : {FeatureIds::kZdrvUiFinshingMultiStaple, FeatureIds::kZdrvUiFinshingMultiPunch,
                        FeatureIds::kZdrvUiFinshingMultiFlag, FeatureIds::kZdrvUiFinshingMultiZFold,
                        FeatureIds::kZdrvUiFinshing_1Staple})
        EXPECT_TRUE(printer.Supported(feature)) << feature;

    // The user's earlier choices are cleared first, so the panel starts
    // without a staple set again.
    printer.Services().GetListOfValues(Job(FeatureIds::kFinishings)).DeleteAllItems();
    // Emptying the list isn't relied on to reset the UI features, so the choices and their
    // positions are each set back to unspecified.
    for (int feature : {FeatureIds::kZdrvUiFinshingMultiStaple, FeatureIds::kZdrvUiFinshingMultiPunch,
                        FeatureIds::kZdrvUiFinshing_1Staple, FeatureIds::kZdrvUiFinshing_2HolePunch})
        printer.Services().GetOptionFeature(Job(feature)).SetValue(V(ValueIds::kAny_Unspecified), true, false);
    chooseAndCheck("chosen-after-support-returned");

    // The finisher rows still answer: one without stapling clears the sets.
    printer.Services()
        .GetOptionFeature(Job(FeatureIds::kZdrvDeviceOptionalFinisher))
        .SetValue(V(Finisher(u"optional-finisher-hcs")), true, false);
    // The chosen staple and punch are taken back by the change of finisher alone; nothing else is
    // written in between.
    for (int feature : {FeatureIds::kZdrvUiFinshingMultiStaple, FeatureIds::kZdrvUiFinshingMultiPunch,
                        FeatureIds::kZdrvUiFinshingMultiZFold})
        EXPECT_EQ(printer.Option(feature), ValueIds::kAny_Unspecified) << feature;
    // The staple feature is not just cleared but no longer supported.
    EXPECT_FALSE(printer.Supported(FeatureIds::kZdrvUiFinshingMultiStaple));
}

}  // namespace multi_finishing_end_to_end_test
