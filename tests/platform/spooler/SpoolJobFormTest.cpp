// Jobs, forms, device modes, the stand-in driver's escapes and the
// execution context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "tests/platform/spooler/SpoolTestMachine.h"
#include "platform/system/HostContext.h"
#include "platform/spooler/WinPrinterDC.h"

namespace spool_job_form_test {

using namespace spooltest;

namespace {

// Opens seeded queues, calls the Win32 print API as different users and checks the records, sizes
// and last-error codes that come back. Variable-length records are fetched through Query, which is
// handed a lambda taking buffer, size and needed size; Job is that wrapper for GetJobW. The
// strings in a record point into the returned buffer, so the buffer has to stay alive and
// unchanged while a record is read. Driver behaviour is planted with the PlatformSpoolSet calls
// and dropped again by PlatformSpoolResetTestState, so within a test the order of planting, asking
// and resetting matters.
std::vector<BYTE> Job(HANDLE printer, DWORD id, DWORD level) {
    return Query([&](LPBYTE b, DWORD n, LPDWORD need) { return GetJobW(printer, id, level, b, n, need); });
}

TEST_F(SpoolTest, JobRecordsAndTheirParameters) {
    Printer office(u"Office");
    std::vector<BYTE> one = Job(office, 7, 1);
    const auto* info1 = reinterpret_cast<const JOB_INFO_1W*>(one.data());
    EXPECT_EQ(std::u16string(info1->pDocument), u"Report");
    EXPECT_EQ(std::u16string(info1->pUserName), u"alice");
    EXPECT_EQ(info1->TotalPages, 3u);
    EXPECT_EQ(info1->Submitted.wYear, 2026);
    EXPECT_EQ(info1->Submitted.wHour, 9);
    EXPECT_EQ(info1->Submitted.wMinute, 5);
    EXPECT_EQ(info1->Submitted.wSecond, 7);
    EXPECT_EQ(info1->Submitted.wMilliseconds, 250);

    DWORD needed = 0;
    // With a null buffer a known job would answer ERROR_INSUFFICIENT_BUFFER and a size; an id the
    // queue does not hold is refused before that, with ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(GetJobW(office, 8, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    Printer mono(u"Office Mono");
    EXPECT_FALSE(GetJobW(mono, 7, 2, nullptr, 0, &needed));  // another queue's job

    // The owner rewrites the parameters through a use handle; the place stays.
    AsUser(u"alice");
    // A new handle is opened as alice, the pUserName of job 7, with the default access instead of
    // administering rights.
    Printer use(u"Office");
    std::vector<BYTE> two = Job(use, 7, 2);
    auto* info2 = reinterpret_cast<JOB_INFO_2W*>(two.data());
    EXPECT_EQ(std::u16string(info2->pParameters), u"L5=7;");
    EXPECT_EQ(std::u16string(info2->pDriverName), u"Zelor Universal");
    // Copied by value, because the buffer that info2 points into is replaced before the
    // comparison.
    DWORD position = info2->Position;
    // Only the pointer is swapped. The new text is longer than the old one (ten characters against
    // five), and that is fine because it lives outside the record's buffer.
    info2->pParameters = const_cast<LPWSTR>(u"L5=8;L5=7;");
    // This value asks SetJobW to leave the job where it is in the queue; an actual number would be
    // a request to move it.
    info2->Position = JOB_POSITION_UNSPECIFIED;
    ASSERT_TRUE(SetJobW(use, 7, 2, two.data(), 0)) << GetLastError();
    // Assigning to two invalidates info2, so the pointer is taken again from the new buffer.
    two = Job(use, 7, 2);
    info2 = reinterpret_cast<JOB_INFO_2W*>(two.data());
    EXPECT_EQ(std::u16string(info2->pParameters), u"L5=8;L5=7;");
    EXPECT_EQ(info2->Position, position);
    // Someone else's job needs administering rights.
    AsUser(u"bob");
    Printer bobs(u"Office");
    EXPECT_FALSE(SetJobW(bobs, 7, 2, two.data(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(SpoolTest, FormsOfTheServer) {
    Printer office(u"Office");
    DWORD count = 0;
    // Query passes on just the buffer and its sizes, so the number of records leaves the lambda
    // through the captured count.
    std::vector<BYTE> buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return EnumFormsW(office, 1, b, n, need, &count);
    });
    // This has to stop the test: with a count of zero, forms[count - 1] below would wrap around
    // and index far outside the buffer.
    ASSERT_GT(count, 20u);
    const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
    EXPECT_EQ(std::u16string(forms[0].pName), u"Letter");
    EXPECT_EQ(forms[0].Flags, FORM_BUILTIN);
    // Form sizes are in thousandths of a millimetre: 215900 is 215.9 mm, or 8.5 inches.
    EXPECT_EQ(forms[0].Size.cx, 215900);
    EXPECT_EQ(std::u16string(forms[count - 1].pName), u"Photo 4x6");
    EXPECT_EQ(forms[count - 1].Flags, FORM_USER);
    // 152400 is 152.4 mm, or 6 inches, so the printable area reaches the full length of the form.
    EXPECT_EQ(forms[count - 1].ImageableArea.bottom, 152400);

    FORM_INFO_1W form{FORM_USER, const_cast<LPWSTR>(u"Label 2x1"), {50800, 25400}, {0, 0, 50800, 25400}};
    AsUser(u"alice");
    // The refused call must store nothing, or the administrator's first AddFormW below would fail
    // with ERROR_FILE_EXISTS.
    EXPECT_FALSE(AddFormW(office, 1, reinterpret_cast<LPBYTE>(&form)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    AsUser(u"spooladmin");
    ASSERT_TRUE(AddFormW(office, 1, reinterpret_cast<LPBYTE>(&form)));
    EXPECT_FALSE(AddFormW(office, 1, reinterpret_cast<LPBYTE>(&form)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    form.Size.cx = 60000;
    // The form is found by the name argument, without regard to case, and keeps the spelling it
    // was added with.
    ASSERT_TRUE(SetFormW(office, const_cast<LPWSTR>(u"label 2X1"), 1, reinterpret_cast<LPBYTE>(&form)));
    buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return GetFormW(office, const_cast<LPWSTR>(u"Label 2x1"), 1, b, n, need);
    });
    EXPECT_EQ(reinterpret_cast<FORM_INFO_1W*>(buffer.data())->Size.cx, 60000);
    form.pName = const_cast<LPWSTR>(u"A4");
    // A form that exists but is built in answers ERROR_INVALID_PARAMETER, while a name that is not
    // found answers ERROR_INVALID_FORM_NAME.
    EXPECT_FALSE(SetFormW(office, const_cast<LPWSTR>(u"A4"), 1, reinterpret_cast<LPBYTE>(&form)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SetFormW(office, const_cast<LPWSTR>(u"No Such Form"), 1, reinterpret_cast<LPBYTE>(&form)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));
}

TEST_F(SpoolTest, DeviceModesFromTheStandInDriver) {
    DEVMODEW setting{};
    setting.dmSize = sizeof(DEVMODEW);
    setting.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    setting.dmOrientation = DMORIENT_PORTRAIT;
    setting.dmPaperSize = DMPAPER_A4;
    // The four bytes are the driver's private data. They are placed behind the public DEVMODEW and
    // counted in dmDriverExtra.
    PlatformSpoolSetDriverDevMode(setting, {1, 2, 3, 4});
    Printer office(u"Office", PRINTER_ALL_ACCESS);
    std::vector<BYTE> eight = PrinterInfo(office, 8);
    const DEVMODEW* global = reinterpret_cast<PRINTER_INFO_8W*>(eight.data())->pDevMode;
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(global->dmDriverExtra, 4);
    // Private data starts at sizeof(DEVMODEW), so offset 3 from there is the last of the bytes 1,
    // 2, 3, 4.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(global)[sizeof(DEVMODEW) + 3], 4);

    // Mode 0 with no buffers asks for the size alone: the public structure plus the 4 private
    // bytes. The output buffer below is sized from it.
    LONG size = DocumentPropertiesW(nullptr, office, const_cast<LPWSTR>(u"Office"), nullptr, nullptr, 0);
    ASSERT_EQ(size, static_cast<LONG>(sizeof(DEVMODEW) + 4));
    std::vector<BYTE> out(static_cast<size_t>(size));
    DEVMODEW input = setting;
    // dmFields names the members the input really sets. With the orientation alone flagged, the
    // paper size in the merged result comes from the defaults.
    input.dmFields = DM_ORIENTATION;
    input.dmOrientation = DMORIENT_LANDSCAPE;
    // No prompt flag is given, so no dialog is involved; 1 is IDOK.
    EXPECT_EQ(DocumentPropertiesW(nullptr, office, nullptr, reinterpret_cast<PDEVMODEW>(out.data()), &input,
                                  DM_IN_BUFFER | DM_OUT_BUFFER),
              1);
    const auto* merged = reinterpret_cast<const DEVMODEW*>(out.data());
    EXPECT_EQ(merged->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(merged->dmPaperSize, DMPAPER_A4);

    // A stored global device mode replaces the driver's.
    PRINTER_INFO_8W store{reinterpret_cast<PDEVMODEW>(out.data())};
    ASSERT_TRUE(SetPrinterW(office, 8, reinterpret_cast<LPBYTE>(&store), 0));
    // The stored mode has to survive this reset. The planted driver mode was portrait, so
    // landscape on the next read comes from the queue.
    PlatformSpoolResetTestState();
    eight = PrinterInfo(office, 8);
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8W*>(eight.data())->pDevMode->dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(SpoolTest, DriverCapabilityRecordsReadBack) {
    // Two paper records of 152 bytes: id at 0, width and length at 4 and 8,
    // the form name at 24; a trailing partial record is not answered.
    constexpr size_t kRecord = 152;
    // 2 * 152 + 10 = 314 bytes, which hold two whole records and ten bytes of a third.
    std::vector<BYTE> records(2 * kRecord + 10, 0);
    // Copies no terminator for the name; the zero-filled vector supplies it. From offset 24 a
    // record has 128 bytes left, so a name of 64 characters or more would lose its terminator or
    // run into the next record.
    auto put = [&](size_t at, WORD id, DWORD width, DWORD length, const std::u16string& name) {
        std::memcpy(&records[at], &id, sizeof(id));
        std::memcpy(&records[at + 4], &width, sizeof(width));
        std::memcpy(&records[at + 8], &length, sizeof(length));
        std::memcpy(&records[at + 24], name.data(), name.size() * sizeof(char16_t));
    };
    put(0, 9, 2100, 2970, u"A4");
    put(kRecord, 300, 1000, 1500, u"Card");
    // Asked before anything is planted, so the count of 2 further down is known to come from the
    // planted records.
    EXPECT_EQ(DeviceCapabilitiesW(u"Office", nullptr, 0xFFF5, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    PlatformSpoolSetDriverCapability(0xFFF5, kRecord, records);

    // Without an output buffer the call answers the number of records, not of bytes: 314 / 152
    // gives 2.
    int count = DeviceCapabilitiesW(u"Office", nullptr, 0xFFF5, nullptr, nullptr);
    ASSERT_EQ(count, 2);
    // Eight spare bytes filled with 0xEE lie behind the 304 expected ones, so a write past the
    // second record would show.
    std::vector<BYTE> out(static_cast<size_t>(count) * kRecord + 8, 0xEE);
    EXPECT_EQ(DeviceCapabilitiesW(u"Office", nullptr, 0xFFF5, reinterpret_cast<LPWSTR>(out.data()), nullptr), 2);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2 * kRecord, records.begin()));
    EXPECT_EQ(out[2 * kRecord], 0xEE);  // nothing past the whole records
    DWORD length = 0;
    // Offset 152 + 8 is the length field of the second record.
    std::memcpy(&length, &out[kRecord + 8], sizeof(length));
    EXPECT_EQ(length, 1500u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(&out[kRecord + 24])), u"Card");

    // The capability is still planted here, so this failure is about the queue's name.
    EXPECT_EQ(DeviceCapabilitiesW(u"No Such Queue", nullptr, 0xFFF5, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    PlatformSpoolResetTestState();
    EXPECT_EQ(DeviceCapabilitiesW(u"Office", nullptr, 0xFFF5, nullptr, nullptr), -1);
}

TEST_F(SpoolTest, EscapesReachTheStandInDriver) {
    // Escapes recorded earlier in the process would otherwise be added to the two counted below.
    PlatformResetEscapes();
    HDC dc = CreateDCW(u"WINSPOOL", u"Office", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(CreateDCW(u"WINSPOOL", u"No Such Queue", nullptr, nullptr), nullptr);
    // A PASSTHROUGH packet starts with a 16-bit length, low byte first: 3, 0 means three bytes.
    // The 'x' lies beyond them and must not reach the driver.
    std::vector<BYTE> packet{3, 0, 'a', 'b', 'c', 'x'};
    EXPECT_EQ(ExtEscape(dc, PASSTHROUGH, 0, reinterpret_cast<LPCSTR>(packet.data()), 0, nullptr), 3);
    DWORD asked = 4242;
    // QUERYESCSUPPORT takes the escape's number as its four bytes of input; 0 means unsupported.
    // After the answer is planted the same question gives 1.
    EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, 4, reinterpret_cast<LPCSTR>(&asked), 0, nullptr), 0);
    PlatformSpoolSetEscapeAnswer(4242, 7, {9, 8});
    EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, 4, reinterpret_cast<LPCSTR>(&asked), 0, nullptr), 1);
    char out[4] = {};
    EXPECT_EQ(ExtEscape(dc, 4242, 1, "q", sizeof(out), out), 7);
    EXPECT_EQ(out[0], 9);
    std::vector<PlatformEscapeRecord> records = PlatformEscapeRecords();
    // The PASSTHROUGH call and escape 4242 are recorded; the two QUERYESCSUPPORT questions are
    // not.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].device, u"Office");
    EXPECT_EQ(records[0].data, (std::vector<BYTE>{'a', 'b', 'c'}));
    EXPECT_EQ(records[1].escape, 4242);
    EXPECT_TRUE(DeleteDC(dc));
    // A deleted device context answers -1 instead of passing the packet on.
    EXPECT_EQ(ExtEscape(dc, PASSTHROUGH, 0, reinterpret_cast<LPCSTR>(packet.data()), 0, nullptr), -1);
}

TEST(SpoolContextTest, ExecutionDataFollowsTheHostContext) {
    struct Case {
        PlatformHostContext host;
        PRINT_EXECUTION_CONTEXT context;
        DWORD client;
    };
    const Case cases[] = {
        {PlatformHostContext::Application, PRINT_EXECUTION_CONTEXT_APPLICATION, 0},
        {PlatformHostContext::Spooler, PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE, 0},
        {PlatformHostContext::PrintHost, PRINT_EXECUTION_CONTEXT_WOW64, 4321},
    };
    // Set once for all cases: the application and spooler cases must still report 0, and PrintHost
    // alone passes the id on.
    PlatformSpoolSetClientProcessId(4321);
    for (const Case& c : cases) {
        PlatformSetHostContext(c.host);
        PRINT_EXECUTION_DATA data{};
        ASSERT_TRUE(GetPrintExecutionData(&data));
        EXPECT_EQ(data.context, c.context);
        EXPECT_EQ(data.clientAppPID, c.client);
    }
    // Host context and client id belong to the process, so the last case's PrintHost would
    // otherwise stay in force for later tests.
    PlatformResetHostContext();
    PlatformSpoolResetTestState();
}

}  // namespace

}  // namespace spool_job_form_test
