#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include "utilities/ground/CriticalResource.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "environment/Printer.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/HostContext.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"

namespace context_dependent_utilities_test {

namespace {
struct CleanBoxes {
    CleanBoxes() { PlatformResetMessageBoxes(); }
    ~CleanBoxes() {
        PlatformResetMessageBoxes();
        PlatformResetHostContext();
    }
};
bool StartsWith(const std::u16string& text, const std::u16string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

TEST(ContextDependentUtilitiesTest, NoHangBoxInAnApplicationGoesToTheSink) {
    CleanBoxes clean;
    PlatformSetHostContext(PlatformHostContext::Application);
    PlatformQueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(ZelorUtilities::NoHangDebugMessageBox(nullptr, u"text", u"Caption", MB_YESNO), IDYES);
    auto records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(StartsWith(records[0].caption, u"Caption (Process: "));
    EXPECT_EQ(records[0].type, static_cast<UINT>(MB_YESNO));
}

TEST(ContextDependentUtilitiesTest, NoHangBoxInAServiceAnswersAtOnce) {
    CleanBoxes clean;
    for (PlatformHostContext context : {PlatformHostContext::Spooler, PlatformHostContext::Service}) {
        PlatformSetHostContext(context);
        EXPECT_TRUE(ZelorUtilities::MayBeANonInteractiveProcess());
        PlatformQueueMessageBoxAnswer(IDYES);  // nobody can answer there
        EXPECT_EQ(ZelorUtilities::NoHangDebugMessageBox(reinterpret_cast<HWND>(0x1234), u"t", u"C", MB_YESNO), IDNO);
    }
    auto records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(StartsWith(records[0].caption, u"C (Non-Interactive Process: "));
    EXPECT_EQ(records[0].owner, nullptr);
    EXPECT_EQ(records[0].type & 0x210000u, 0x210000u);
}

TEST(ContextDependentUtilitiesTest, LockContentionIsReportedWithoutBlocking) {
    CleanBoxes clean;
    PlatformSetHostContext(PlatformHostContext::Application);
    static CriticalResource resource(u"Contended");
    resource.acquireOwnership(false);
    std::atomic<bool> done{false};
    std::thread other([&] {
        resource.acquireOwnership(true);
        resource.releaseOwnership();
        done = true;
    });
    // The other thread reports the contention, then waits for the lock.
    while (PlatformMessageBoxRecords().empty()) std::this_thread::yield();
    resource.releaseOwnership();
    other.join();
    EXPECT_TRUE(done.load());
    auto records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, u"Thread contention encountered for this resource. Just an FYI.");
    EXPECT_TRUE(StartsWith(records[0].caption, u"CriticalResource. (Process: "));

    // A free lock is entered without any notice.
    PlatformResetMessageBoxes();
    resource.acquireOwnership(true);
    resource.releaseOwnership();
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

// A directory-published queue's hidden name is keyed by its server-relative
// UNC name, the server's domain left out.
TEST(ContextDependentUtilitiesTest, HiddenGuidNamesAreKeyedByTheirUncName) {
    envtest::SeedMachine();
    envtest::BecomeAdministrator();
    Printer office(CZString(u"Office"), true);
    const HANDLE handle = office.GetPrinterHandle(false);
    const CZString hidden(u"\\\\CSR|{0123}\\Office");
    const struct {
        const WCHAR* unc;
        const WCHAR* key;
    } cases[] = {
        {u"\\\\srv.corp.example\\Office", u"//srv/Office"},
        {u"\\\\srv\\Office", u"//CSR|{0123}/Office"},       // no dot: not used
        {u"\\\\srv\\Office.Color", u"//CSR|{0123}/Office"},  // dot only in the queue part
    };
    for (const auto& c : cases) {
        ByteBuffer unc{CZString(c.unc)};
        unc.appendNullChar();
        ASSERT_TRUE(office.SetPrinterDataExW(CZString(u"DsSpooler"), CZString(u"UNCName"), REG_SZ, unc.data(),
                                             static_cast<DWORD>(unc.size())));
        EXPECT_EQ(ZelorUtilities::ConvertPrinterNameToRegistryKey(hidden, handle), CZString(c.key));
    }
    EXPECT_EQ(ZelorUtilities::ConvertPrinterNameToRegistryKey(hidden, INVALID_HANDLE_VALUE),
              CZString(u"//CSR|{0123}/Office"));
    EXPECT_EQ(ZelorUtilities::ConvertPrinterNameToRegistryKey(CZString(u"Office,x"), handle), CZString(u"Office"));
    RevertToSelf();
}

}  // namespace context_dependent_utilities_test
