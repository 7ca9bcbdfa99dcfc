#include <gtest/gtest.h>

#include "tests/kqutil/EnvironmentTestMachine.h"
#include "utilities/ground/Exceptions.h"
#include "environment/Printer.h"
#include "environment/Spooler.h"
#include "platform/files/WinFile.h"
#include "platform/spooler/WinSpool.h"

namespace spooler_test {

namespace {

class SpoolerTest : public envtest::EnvironmentTest {};

// The test leaves the disk as it was: no file is created at the name tested.
TEST_F(SpoolerTest, PrintToFileIsTestedWithoutCreatingTheFile) {
    Printer office(CZString(u"Office"), false);
    HANDLE handle = office.GetPrinterHandle(false);
    Spooler spooler;
    EXPECT_THROW(spooler.GetCapabilities(), ExceptionSpoolerFailure);
    EXPECT_FALSE(spooler.IsPrintToFile(handle, CZString()));
    EXPECT_FALSE(spooler.IsPrintToFile(handle, CZString(u"ip_10.0.0.5")));

    EXPECT_TRUE(spooler.IsPrintToFile(handle, CZString(u"C:\\out.prn")));
    EXPECT_EQ(GetFileAttributesW(u"C:\\out.prn"), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(spooler.IsPrintToFile(handle, CZString(u"C:\\No Such Folder\\out.prn")));
    EXPECT_FALSE(spooler.IsPrintToFile(handle, CZString(u"C:\\Windows")));
    HANDLE file = CreateFileW(u"C:\\existing.prn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Open elsewhere without sharing: it cannot take the job.
    EXPECT_FALSE(spooler.IsPrintToFile(handle, CZString(u"C:\\existing.prn")));
    CloseHandle(file);
    EXPECT_TRUE(spooler.IsPrintToFile(handle, CZString(u"C:\\existing.prn")));
}

TEST_F(SpoolerTest, APortListNamesPortsNotFiles) {
    envtest::BecomeAdministrator();
    Printer lobby(CZString(u"Lobby"), true);
    PRINTER_INFO_2W* record = reinterpret_cast<PRINTER_INFO_2W*>(lobby.GetPrinterInfo(2));
    ASSERT_NE(record, nullptr);
    WCHAR ports[] = u"LPT1:,COM1:";
    record->pPortName = ports;
    record->pDevMode = nullptr;
    ASSERT_TRUE(lobby.SetPrinterInfo(2, reinterpret_cast<LPBYTE>(record), 0));
    Spooler spooler;
    HANDLE handle = lobby.GetPrinterHandle(false);
    EXPECT_FALSE(spooler.IsPrintToFile(handle, CZString(u"COM1:")));
    EXPECT_FALSE(spooler.IsPrintToFile(handle, CZString(u"LPT1:")));
    EXPECT_TRUE(spooler.IsPrintToFile(handle, CZString(u"C:\\COM1.prn")));
}

}  // namespace

}  // namespace spooler_test
