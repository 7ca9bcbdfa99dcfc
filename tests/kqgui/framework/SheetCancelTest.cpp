// The document sheet of a seeded queue cancelled after the job's settings
// changed on it, as a host runs it: the sheet answers false, and the host's
// discard (the group transaction around the sheet closed with that answer)
// leaves the model as it was before the sheet opened. The common sheet with
// off-tab areas cancelled on the thread that runs it, in this process and in
// a new one, and the UI torn down after it. The orientation chosen on the
// Layout page of each family's shipped queue: OK hands it to the host in the
// device mode, which a new process reads back; Cancel hands it nowhere.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/specialpages/PageRange.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "uicomponent/handlers/SpecialPageEditRequest.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "uicomponent/framework/UIManager.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/HostDevModeSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "uicomponent/ground/UIConstants.h"
#include "environment/ProductData.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/spooler/WinSpool.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/ValueIds.h"

namespace sheet_cancel_test {

namespace {

using kqguitest::Path;
using kqguitest::kUserWait;

ValueId Value(const char16_t* feature, const char16_t* keyword) {
    return ValueId(FeatureId(CZString(feature)), CZString(keyword));
}

// What a user changes on the sheet before Cancel, made through the data
// model as the pages' molecules make it: 2-sided and booklet, A6 paper
// (the paper rules correct the effective paper), greyscale, the fax job
// type and a page exception for page 2 on letter paper.
void ChangeTheJob(FeatureServices& features) {
    features.GetOptionFeature(Path({u"sides"})).SetValue(Value(u"sides", u"two-sided-long-edge"));
    features.GetBooleanFeature(Path({u"zdrv-booklet"})).SetValue(true);
    features.GetOptionFeature(Path({u"media-col", u"zdrv-media-size-option"}))
        .SetValue(Value(u"zdrv-media-size-option", u"iso-a6"));
    features.GetOptionFeature(Path({u"zdrv-ms-color-mode"}))
        .SetValue(Value(u"zdrv-ms-color-mode", u"monochrome-grayscale"));
    features.GetOptionFeature(Path({u"zdrv-job-type"})).SetValue(Value(u"zdrv-job-type", u"fax"));
    // The exception as its dialog adds it: its paper in the dialog's
    // collection, then added for page 2.
    SpecialPagesServices& pages = SpecialPagesOf(features);
    SelectedSpecialPageItems none;
    pages.InitializeTempExceptionCollectionForAddOrEdit(none);
    features.GetOptionFeature(Path({u"zdrv-ui-page-overrides-temp-col", u"zdrv-effective-col", u"media-col",
                                    u"zdrv-media-size-option"}))
        .SetValue(Value(u"zdrv-media-size-option", u"na-letter"));
    pages.AddExceptions({PageRange(2, 2)}, kMaximumSpecialPageItems);
}

std::string Option(FeatureServices& features, const FeatureIdWithContext& path) {
    ValueId value;
    const bool specified = features.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return kqguitest::SnapshotText(value.GetValueName()) + (specified ? "" : " (unspecified)");
}

std::string Boolean(FeatureServices& features, const FeatureIdWithContext& path) {
    bool value = false;
    const bool specified = features.GetBooleanFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return std::string(value ? "true" : "false") + (specified ? "" : " (unspecified)");
}

std::string ValueOf(FeatureServices& features, const FeatureIdWithContext& path) {
    bool value = false;
    features.GetBooleanFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value ? "true" : "false";
}

// The changed settings as the model reads them (a missing value reads as
// its default), one line each; the exceptions' flag by its value alone.
std::string JobSettings(FeatureServices& features) {
    return "sides " + Option(features, Path({u"sides"})) + "\nbooklet " +
           Boolean(features, Path({u"zdrv-booklet"})) + "\npaper " +
           Option(features, Path({u"media-col", u"zdrv-media-size-option"})) + "\neffective paper " +
           Option(features, Path({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})) +
           "\ncolour mode " + Option(features, Path({u"zdrv-ms-color-mode"})) + "\njob type " +
           Option(features, Path({u"zdrv-job-type"})) + "\npage exceptions " +
           std::to_string(features.GetListOfValues(Path({u"page-overrides"})).GetNumItems()) +
           "\none or more exceptions " + ValueOf(features, Path({u"zdrv-one-or-more-exceptions"})) + "\n";
}

enum CancelledSheet { kTornDown, kUserFault, kNoAreas, kFrameOutlivedTheSheet };

// The Printer Properties sheet of the Ostrel DG48 queue with its top and
// bottom areas, shown on the calling thread as a host shows it and closed
// with Cancel; then the UI and the queue go.
CancelledSheet CancelTheCommonSheetOnThisThread(const std::string& shot) {
    kqguitest::RegisterPrivateFeatures();
    HWND shown = nullptr;
    bool areas = false;
    {
        kqguitest::UIRuleQueue queue("DG48", nullptr, nullptr, 3, "DG48");
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string user = kqguitest::RunCommonSheet(run, IDCANCEL, [&](HWND sheet) {
            shown = sheet;
            // The frame carries the areas' property while they are shown.
            areas = GetPropW(sheet, UIConstants::kOffTab.c_str()) != nullptr;
            kqguitest::CaptureState(sheet, shot);
        }, 60000, false);
        if (!user.empty() || shown == nullptr) return kUserFault;
        if (!areas) return kNoAreas;
        if (IsWindow(shown)) return kFrameOutlivedTheSheet;
    }
    return kTornDown;
}

}  // namespace

// A host shows the sheet on its main thread; a new process's main thread
// is not the parent's, and the sheet it shows is gone when it returns.
TEST(SheetCancelTest, TheCommonSheetCancelledOnTheMainThreadIsTornDownAlsoInANewProcess) {
    EXPECT_EQ(CancelTheCommonSheetOnThisThread("cancelled-here"), kTornDown);
    EXPECT_EQ(kqtest::RunInChildren(1, [](int) { return CancelTheCommonSheetOnThisThread("cancelled-in-a-new-process"); }),
              std::vector<int>{kTornDown});
}

// The Ostrel DG48 queue, whose document pages hold page exceptions.
TEST(SheetCancelTest, TheHostsDiscardAfterCancelLeavesTheModelAsBeforeTheSheet) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue("DG48");
    DataModelManager& model = queue.Queue().Model();
    const std::string before = JobSettings(model);
    const std::vector<std::string> stored = kqguitest::SettingsSnapshot(model);
    std::string changed, onTheSheet;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            kqguitest::UIThreadCall::Run(sheet, [&] {
                ChangeTheJob(model);
                onTheSheet = JobSettings(model);
                changed = kqguitest::SnapshotDifference(stored, kqguitest::SettingsSnapshot(model));
            });
            PlatformWaitForIdle(sheet, kUserWait);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        20000);
    EXPECT_FALSE(kqguitest::RunSheetAsHost(queue.Manager(), model, queue.Queue().Strings()));
    EXPECT_EQ(user.Finish(), "");
    // Each change reached the model while the sheet was open, the paper's
    // corrections with it; the printer prints booklets, and the fax job type
    // turns booklet printing off again (a fax is no booklet).
    EXPECT_EQ(onTheSheet,
              "sides two-sided-long-edge\nbooklet false\npaper iso-a6\neffective paper iso-a6\n"
              "colour mode monochrome-grayscale\njob type fax\npage exceptions 1\none or more exceptions true\n");
    for (const char* made : {"/zdrv-effective-col/media-col/media-size/x-dimension = 10500",
                             "/page-overrides/"})
        EXPECT_NE(changed.find(made), std::string::npos) << made << " not among the changes:\n" << changed;
    EXPECT_EQ(JobSettings(model), before);
    // Every stored value is back: the flag of the exceptions, which the
    // printer's page exceptions give from the start, with them.
    EXPECT_EQ(kqguitest::SnapshotDifference(stored, kqguitest::SettingsSnapshot(model)), "");
}

namespace {

// The shipped queue of each family.
const char* const kShippedQueues[] = {"OBYC", "DG48", "XALU", "PUKL", "VSJG"};

// The Layout page's orientation box on sheet, its page brought to the front; null when none shows.
HWND OrientationBox(HWND sheet) {
    for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
        if (kqguitest::TabTitle(sheet, tab) != u"Layout") continue;
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        return kqguitest::ControlBelow(kqguitest::CurrentPage(sheet), u"Orientation:", u"ComboBox");
    }
    return nullptr;
}

// The Layout page's picture as the user sees it, box being the page's
// orientation box: the picture right below the box, cut out of a picture of
// the whole sheet (kept as shot); empty when none shows there.
kqguitest::Picture LayoutPicture(HWND sheet, HWND box, const std::string& shot) {
    RECT above{};
    GetWindowRect(box, &above);
    HWND below = nullptr;
    RECT nearest{};
    for (HWND picture : kqguitest::VisibleDescendantsOfClass(GetParent(box), u"Static")) {
        RECT at{};
        GetWindowRect(picture, &at);
        if ((GetWindowLongW(picture, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP || at.left != above.left ||
            at.top < above.bottom || (below != nullptr && at.top >= nearest.top))
            continue;
        below = picture;
        nearest = at;
    }
    const kqguitest::Picture whole = kqguitest::CaptureState(sheet, shot);
    return below != nullptr ? kqguitest::Cut(whole, sheet, below) : kqguitest::Picture();
}

// The model's orientation, "unspecified" when it holds none.
std::string Orientation(FeatureServices& features) {
    ValueId value;
    if (!features.GetOptionFeature(Path({u"zdrv-ms-orientation"})).GetValue(value, FeatureRef::UFAE_NO_ASSERT))
        return "unspecified";
    return kqguitest::SnapshotText(value.GetValueName());
}

// What the Layout page showed around the user's choice of landscape: the
// orientation box's entry after it, and the page's picture before and after it.
struct Chosen {
    std::u16string shown;
    kqguitest::Picture before, after;
};

// The queue's document sheet run as a host runs it: the user chooses
// landscape in the Layout page's orientation box, then presses OK or
// Cancel. The sheet's answer.
bool ChooseLandscape(kqguitest::ShippedQueue& queue, bool ok, const std::string& picture, Chosen& chosen) {
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND box = OrientationBox(sheet);
            ASSERT_NE(box, nullptr) << "no orientation box on the Layout page";
            const int entry = kqguitest::EntryOfValue(box, ValueIds::kZdrvMsOrientation_MsLandscape);
            ASSERT_GE(entry, 0) << "landscape is not listed";
            chosen.before = LayoutPicture(sheet, box, picture + "-before");
            PlatformChooseItem(box, entry);
            PlatformWaitForIdle(sheet, kUserWait);
            chosen.shown = kqguitest::ComboShown(box);
            chosen.after = LayoutPicture(sheet, box, picture);
            PlatformClickButton(GetDlgItem(sheet, ok ? IDOK : IDCANCEL));
        },
        20000);
    const bool accepted = kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings());
    EXPECT_EQ(user.Finish(), "");
    return accepted;
}

enum ReadBack : int { kLandscape = 0, kNotInTheModel = 10, kNotShown = 11, kFailed = 12, kOtherPicture = 13 };

// A new process: the queue made anew is handed the device mode as the host
// keeps it; the model holds landscape and the Layout page shows it, its
// picture as landscape (the picture the user's choice showed).
int ReadBackInANewProcess(const char* queueName, const std::vector<BYTE>& devMode,
                          const kqguitest::Picture& landscape) {
    int answer = kFailed;
    std::thread([&] {
        try {
            kqguitest::RegisterPrivateFeatures();
            kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
            kqguitest::LoadHostDevMode(queue.Model(), devMode);
            if (Orientation(queue.Model()) != "ms-landscape") {
                answer = kNotInTheModel;
                return;
            }
            std::u16string shown;
            kqguitest::Picture picture;
            PlatformScriptedUser user(
                [&] {
                    HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kUserWait);
                    if (sheet == nullptr) return;
                    PlatformWaitForIdle(sheet, kUserWait);
                    if (HWND box = OrientationBox(sheet)) {
                        shown = kqguitest::ComboShown(box);
                        picture = LayoutPicture(sheet, box, std::string("host-devmode-read-back-") + queueName);
                    }
                    PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
                },
                20000);
            kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings());
            if (!user.Finish().empty()) return;
            if (shown != u"Landscape") {
                answer = kNotShown;
                return;
            }
            answer = picture.pixels == landscape.pixels ? kLandscape : kOtherPicture;
        } catch (...) {
            answer = kFailed;
        }
    }).join();
    return answer;
}

}  // namespace

class HostDeviceMode : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        PlatformResetMessageBoxes();
        kqguitest::RegisterPrivateFeatures();
    }
};

// Landscape chosen in the Layout page's orientation box, each time on a
// queue made anew: the page's picture turns from portrait to landscape at
// once; Cancel leaves the device mode the host gets as it was; OK gives it
// a landscape orientation (marked in dmFields) and changes nothing else of
// it, and a new process handed that device mode holds landscape in
// "zdrv-ms-orientation" and shows it on the Layout page, with the picture
// the user's choice showed.
TEST_P(HostDeviceMode, LandscapeChosenOnTheLayoutPageReachesTheDeviceModeAndANewProcess) {
    const char* const queueName = GetParam();
    std::vector<BYTE> before, after;
    Chosen choice;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        kqguitest::ShippedQueue queue(queueName, UI_MODE_DOCUMENT);
        const HANDLE printer = queue.queue.Queue().Product().GetAssociatedPrinterHandle();
        before = kqguitest::HostDevMode(queue.Model(), printer);
        EXPECT_EQ(kqguitest::PublicPart(before).dmOrientation, DMORIENT_PORTRAIT);
        choice = Chosen();
        EXPECT_EQ(ChooseLandscape(queue, ok, std::string("host-devmode-") + (ok ? "ok-" : "cancel-") + queueName, choice),
                  ok);
        EXPECT_EQ(choice.shown, u"Landscape");
        ASSERT_GT(choice.before.width, 0) << "no picture below the orientation box";
        ASSERT_EQ(choice.after.width, choice.before.width);
        EXPECT_TRUE(choice.after.pixels != choice.before.pixels) << "the picture stayed portrait";
        EXPECT_EQ(Orientation(queue.Model()), ok ? "ms-landscape" : "ms-portrait");
        after = kqguitest::HostDevMode(queue.Model(), printer);
        if (!ok) {
            EXPECT_EQ(after, before) << "Cancel changed the device mode";
        }
    }
    const DEVMODEW chosen = kqguitest::PublicPart(after);
    EXPECT_NE(chosen.dmFields & DM_ORIENTATION, 0u);
    EXPECT_EQ(chosen.dmOrientation, DMORIENT_LANDSCAPE);
    // Nothing but the orientation differs from the device mode before the sheet.
    std::vector<BYTE> portrait = after;
    DEVMODEW unchosen = chosen;
    unchosen.dmOrientation = DMORIENT_PORTRAIT;
    std::memcpy(portrait.data(), &unchosen, sizeof(unchosen));
    EXPECT_EQ(portrait, before) << "more than the orientation changed";
    EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBackInANewProcess(queueName, after, choice.after); }),
              std::vector<int>{kLandscape});
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, HostDeviceMode, ::testing::ValuesIn(kShippedQueues),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace sheet_cancel_test
