#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/wizard/InstallerEntry.h"
#include "installer/installer2/pages/FinishDlg.h"
#include "installer/installer2/pages/LicenseDlg.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/PlatformDebug.h"
#include "platform/files/WinFile.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace installer_entry_test {

namespace {

using kqtest::InstallerFolder;

bool Exists(const CZString& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Instance A probes while nobody holds the mutex (as when it waits in its
// AdminDialog box); B starts meanwhile, takes the mutex and fills the
// folder. A then ends as the second instance and must leave B's files.
TEST(InstallerEntryTest, AnInstanceThatProbedBeforeTheOwnerLeavesTheOwnersFolder) {
    InstallerFolder folder;
    folder.Configuration("");
    auto a = folder.Load();
    ASSERT_TRUE(a->onlyInstance);
    const CZString temporary = a->pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!"));

    SingleInstanceMutex b;
    ASSERT_TRUE(b.Acquire());
    kqtest::PutFile((temporary + u"\\package.cab").c_str(), "B's package");
    SingleInstanceMutex aMutex;
    EXPECT_FALSE(RunWizardIfOnlyInstance(*a, aMutex));
    a.reset();
    EXPECT_EQ(kqtest::GetFile((temporary + u"\\package.cab").c_str()), "B's package");
}

TEST(InstallerEntryTest, TheOwnerRunsTheWizardAndRemovesItsFolderAtTheEnd) {
    InstallerFolder folder;
    folder.Configuration("<CoreSection><SupportedPrintOSList>" + std::string(kqtest::kEverySystem) +
                         "</SupportedPrintOSList></CoreSection>");
    auto module = folder.Load();
    const CZString temporary = module->pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!"));
    kqtest::PutFile((temporary + u"\\HTML\\status.htm").c_str(), "report");
    PlatformClearDebugOutput();
    SingleInstanceMutex mutex;
    // The user agrees to the licence; without printers or scanners to install
    // the wizard goes on past the report to the finish page, where the user
    // clicks Finish (its heading says that nothing was installed).
    std::u16string heading;
    PlatformScriptedUser user([&] {
        HWND licence = PlatformWaitForWindow(nullptr, nullptr, nullptr, -1, 5000);
        ASSERT_NE(licence, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(licence, 5000));
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(licence, LicenseDlg::kAgreeId)));
        HWND finish = PlatformWaitForWindow(nullptr, nullptr, u"Installation Report", -1, 5000);
        ASSERT_NE(finish, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(finish, 5000));
        WCHAR text[128] = {};
        GetDlgItemTextW(finish, FinishDlg::kHeadingId, text, 128);
        heading = text;
        EXPECT_TRUE(PlatformClickButton(GetDlgItem(finish, FinishDlg::kFinishId)));
    });
    EXPECT_TRUE(RunWizardIfOnlyInstance(*module, mutex));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(heading, u"Installation Failed");
    EXPECT_TRUE(Exists(temporary));
    module.reset();
    EXPECT_FALSE(Exists(temporary));
}

TEST(InstallerEntryTest, TheMutexIsReleasedForTheNextInstance) {
    {
        SingleInstanceMutex first;
        ASSERT_TRUE(first.Acquire());
        SingleInstanceMutex second;
        EXPECT_FALSE(second.Acquire());
    }
    SingleInstanceMutex later;
    EXPECT_TRUE(later.Acquire());
}

}  // namespace

}  // namespace installer_entry_test
