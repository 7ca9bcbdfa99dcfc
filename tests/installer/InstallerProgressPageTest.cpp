// The progress page on its own thread, driven from the test's thread as the
// installer's main thread drives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "installer/installer2/texts/InstallerResources.h"
#include "installer/installer2/pages/ProgressDlg.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinProgressBar.h"
#include "platform/process/WinThread.h"
#include "tests/installer/InstallerTestSupport.h"
#include "uicomponent/controls/UIAnimatedGifControl.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "tests/support/TestSupport.h"

namespace installer_progress_page_test {

namespace {

ProgressStep Step(const char16_t* name, LONG end, LONG start = -1) {
    ProgressStep step;
    step.key = name;
    step.label = name;
    step.inProgressText = CZString(name) + u" running";
    step.doneText = CZString(name) + u" done";
    step.failedText = CZString(name) + u" failed";
    step.fourthText = CZString(name) + u" fourth";
    step.startPosition = start;
    step.endPosition = end;
    return step;
}

std::u16string TextOf(HWND control) {
    WCHAR text[256] = {};
    GetWindowTextW(control, text, 256);
    return text;
}

LONG WeightOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfWeight;
}

class InstallerProgressPageTest : public testing::Test {
protected:
    void SetUp() override {
        kqtest::UseInstallerTexts("41407\tStep\n");
        page = std::make_unique<ProgressDlg>(GetModuleHandleW(nullptr));
    }
    // The page with these steps, started.
    void StartWith(std::vector<ProgressStep> steps) {
        data.Set(resources, CZString(u"Zelor Printer Driver Install"), CZString(u"Installing your printer"), steps);
        page->Initialize(&data);
        ASSERT_TRUE(page->Start());
        ASSERT_NE(page->GetWindow(), nullptr);
    }
    HWND Control(int id) const { return GetDlgItem(page->GetWindow(), id); }
    LONG Bar() const { return static_cast<LONG>(SendMessageW(Control(1015), PBM_GETPOS, 0, 0)); }

    kqtest::InstallerFolder folder;
    PageResources resources;
    ProgressData data;
    std::unique_ptr<ProgressDlg> page;
};

TEST_F(InstallerProgressPageTest, EachStepShowsItsPictureAndTextByState) {
    StartWith({Step(u"Fetch", 100), Step(u"Driver", 150), Step(u"", 200)});
    const HWND dialog = page->GetWindow();
    EXPECT_EQ(TextOf(dialog), u"Zelor Printer Driver Install");
    EXPECT_EQ(TextOf(Control(1034)), u"Installing your printer");
    EXPECT_EQ(WeightOf(Control(1034)), 1000);
    EXPECT_EQ(TextOf(Control(1028)), u"Step # 3") << "an empty label";
    EXPECT_EQ(data.result, ProgressData::kInstalling);
    EXPECT_EQ(page->GetOverallPicture(), page->GetResultPicture(ProgressData::kInstalling));
    EXPECT_NE(page->GetOverallPicture(), nullptr);
    EXPECT_EQ(page->GetCurrentStep(), -1);
    EXPECT_EQ(SendMessageW(Control(1015), PBM_GETRANGE, FALSE, 0), 200);

    ASSERT_TRUE(page->AdvanceToStep(CZString()));
    EXPECT_EQ(page->GetCurrentStep(), 0);
    EXPECT_EQ(TextOf(Control(1026)), u"Fetch running");
    EXPECT_EQ(WeightOf(Control(1026)), 1000);
    EXPECT_EQ(page->GetStepPicture(0), page->GetStatePicture(ProgressStep::kInProgress));
    EXPECT_EQ(page->GetStepPicture(1), nullptr);
    EXPECT_EQ(Bar(), 0);
    ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
    kqtest::PageScreenshot(dialog, "progress-running");

    ASSERT_TRUE(page->AdvanceToStep(CZString(u"Driver")));
    EXPECT_EQ(TextOf(Control(1026)), u"Fetch done");
    EXPECT_EQ(WeightOf(Control(1026)), 0);
    EXPECT_EQ(page->GetStepPicture(0), page->GetStatePicture(ProgressStep::kDone));
    EXPECT_EQ(data.steps[0].state, ProgressStep::kDone);
    EXPECT_EQ(TextOf(Control(1027)), u"Driver running");
    EXPECT_EQ(Bar(), 100) << "the done step's end";
    EXPECT_FALSE(page->AdvanceToStep(CZString(u"driver"))) << "keys are case-sensitive";
    EXPECT_FALSE(page->AdvanceToStep(CZString(u"Fetch"))) << "never backwards";
    EXPECT_EQ(data.steps[1].state, ProgressStep::kDone) << "the current step is completed first";
    EXPECT_EQ(Bar(), 150);

    page->FailCurrentStep();
    EXPECT_EQ(data.steps[1].state, ProgressStep::kFailed);
    EXPECT_EQ(TextOf(Control(1027)), u"Driver failed");
    EXPECT_EQ(page->GetStepPicture(1), page->GetStatePicture(ProgressStep::kFailed));
    data.result = ProgressData::kFailed;
    page->ShowStepState(-1);
    EXPECT_EQ(page->GetOverallPicture(), page->GetResultPicture(ProgressData::kFailed));
    data.result = 7;
    page->ShowStepState(-1);
    EXPECT_EQ(page->GetOverallPicture(), page->GetResultPicture(ProgressData::kFailed)) << "an unknown result";
    ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
    kqtest::PageScreenshot(dialog, "progress-failed");

    page->Stop(ProgressData::kFailed);
    EXPECT_FALSE(page->IsRunning());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(data.result, ProgressData::kFailed);
    EXPECT_EQ(page->GetOverallPicture(), nullptr);
    EXPECT_EQ(page->GetStepPicture(0), nullptr);
    EXPECT_FALSE(page->SetStepState(&data.steps[2], ProgressStep::kDone, 2)) << "no page thread";
    page->Stop(ProgressData::kSucceeded);
    EXPECT_EQ(data.result, ProgressData::kSucceeded) << "twice";
}

TEST_F(InstallerProgressPageTest, TheBarOnlyMovesForwardAndTheLastStepEndsTheRun) {
    StartWith({Step(u"One", 120), Step(u"Two", 160, 80), Step(u"Three", 200, 170)});
    ASSERT_TRUE(page->AdvanceToStep(CZString()));
    ASSERT_TRUE(page->AdvanceToStep(CZString()));
    EXPECT_EQ(Bar(), 120) << "a start behind the bar leaves it";
    EXPECT_EQ(page->GetPosition(), 120);
    ASSERT_TRUE(page->AdvanceToStep(CZString()));
    EXPECT_EQ(Bar(), 170) << "the start ahead of it";
    // From the last step: done, nothing activated, the answer its marking.
    EXPECT_TRUE(page->AdvanceToStep(CZString()));
    EXPECT_EQ(page->GetCurrentStep(), 2);
    EXPECT_EQ(data.steps[2].state, ProgressStep::kDone);
    EXPECT_EQ(Bar(), 200);
    EXPECT_TRUE(page->AdvanceToStep(CZString(u"One"))) << "marks the last done again";
    EXPECT_EQ(page->GetCurrentStep(), 2);
    EXPECT_FALSE(page->AdvanceToStep(CZString(u"Four")));

    // A step past the range is capped; the first step's texts are replaced.
    ProgressStep far = Step(u"Far", 900);
    EXPECT_TRUE(page->SetStepState(&far, ProgressStep::kDone, 9));
    EXPECT_EQ(page->GetPosition(), 200);
    page->SetFirstStepText(CZString(u"Downloading"), 1);
    EXPECT_EQ(data.steps[0].inProgressText.c_str(), std::u16string(u"Downloading"));
    page->SetFirstStepText(CZString(u"Download"), 0);
    EXPECT_EQ(TextOf(Control(1026)), u"Download");
    page->SetFirstStepText(CZString(u"ignored"), 5);
    EXPECT_EQ(TextOf(Control(1026)), u"Download");
}

TEST_F(InstallerProgressPageTest, APercentMovesTheBarByTheCurrentStepsSpan) {
    StartWith({Step(u"Fetch", 200)});
    page->ShowPercent(50);
    EXPECT_EQ(Bar(), 0) << "no current step";
    ASSERT_TRUE(page->AdvanceToStep(CZString()));
    page->ShowPercent(50);
    EXPECT_EQ(Bar(), 100);
    EXPECT_EQ(TextOf(Control(1026)), u"Fetch running - 50%");
    EXPECT_EQ(page->GetPosition(), 0) << "the stored position stays";
}

TEST_F(InstallerProgressPageTest, TheUserCannotCloseItAndWaitsOnIt) {
    StartWith({Step(u"Fetch", 100)});
    const HWND dialog = page->GetWindow();
    EXPECT_FALSE(page->Start()) << "a page thread runs";
    PlatformScriptedUser user([&] {
        ASSERT_TRUE(PlatformPressKey(dialog, VK_F4, MOD_ALT));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
    });
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(IsWindow(dialog)) << "Alt+F4";
    EXPECT_TRUE(page->IsRunning());
    // The cursor is the page thread's: the page answers that it set one.
    EXPECT_EQ(SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(SendMessageW(Control(1026), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(1026)),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1)
        << "asked by a control";
}

TEST_F(InstallerProgressPageTest, StopWithoutStartAndAPageThatNeverComesUp) {
    ProgressDlg never(GetModuleHandleW(nullptr));
    never.Stop(ProgressData::kFailed);  // never initialised
    std::vector<ProgressStep> steps{Step(u"Fetch", 100)};
    data.Set(resources, CZString(u"Title"), CZString(u"Subtitle"), steps);
    EXPECT_TRUE(steps.empty()) << "taken over";
    never.Initialize(&data);
    never.Stop(ProgressData::kFailed);
    EXPECT_EQ(data.result, ProgressData::kFailed);

    // A module without the template: the page never signals readiness.
    ProgressDlg missing(reinterpret_cast<HINSTANCE>(0x5150));
    missing.Initialize(&data);
    const DWORD before = GetTickCount();
    EXPECT_FALSE(missing.Start());
    EXPECT_GE(GetTickCount() - before, 1900u);
    EXPECT_FALSE(missing.IsRunning());
    EXPECT_FALSE(missing.AdvanceToStep(CZString())) << "no bar without a page thread";
}

TEST_F(InstallerProgressPageTest, DestroyingARunningPageStopsItFirst) {
    StartWith({Step(u"Fetch", 100), Step(u"Driver", 200)});
    const HWND dialog = page->GetWindow();
    ASSERT_TRUE(page->AdvanceToStep(CZString()));
    page.reset();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(data.result, ProgressData::kInstalling) << "stopped with the result it had";
}

TEST_F(InstallerProgressPageTest, TheDataModuleStopsItsOpenPageBeforeItsPicturesGo) {
    std::unique_ptr<InstallerDataModule> module = folder.Load();
    std::vector<ProgressStep> steps{Step(u"Fetch", 100)};
    module->progressData.Set(module->pageResources, CZString(u"Title"), CZString(u"Subtitle"), steps);
    module->progressPage->Initialize(&module->progressData);
    ASSERT_TRUE(module->progressPage->Start());
    const HWND dialog = module->progressPage->GetWindow();
    ASSERT_TRUE(module->progressPage->AdvanceToStep(CZString()));
    // The hidden window forwards the download notice to the page.
    SendMessageW(module->mainWindow, WM_APP + 201, 40, 0);
    EXPECT_EQ(static_cast<LONG>(SendDlgItemMessageW(dialog, 1015, PBM_GETPOS, 0, 0)), 40);
    module.reset();
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace

namespace {

TEST(InstallerProgressPicturesTest, TheAnimationHasTwoFramesOf200MsAndTheStatesLoad) {
    kqtest::InstallerFolder folder;
    UIAnimatedGifControl animation;
    ASSERT_TRUE(animation.Load(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgressAnimationResource), u"BINARY"));
    EXPECT_EQ(animation.GetFrameCount(), 2);
    EXPECT_EQ(animation.GetFrameDelay(0), 20u);
    EXPECT_EQ(animation.GetFrameDelay(1), 20u);
    for (WORD picture : {kStepRunningPictureResource, kStepDonePictureResource, kStepFailedPictureResource,
                         kInstallingPictureResource, kSucceededPictureResource, kWarningPictureResource}) {
        SCOPED_TRACE(picture);
        IPicture* loaded = UIImageUtility::ZLoadPicture(
            UIImageUtility::ZLoadPictureFromResInt(GetModuleHandleW(nullptr), 0, MAKEINTRESOURCEW(picture)), TRUE);
        ASSERT_NE(loaded, nullptr);
        loaded->Release();
    }
}

}  // namespace

}  // namespace installer_progress_page_test
