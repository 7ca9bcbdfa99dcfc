// Printer queues of a seeded machine: enumeration and records, printer data
// with its size queries, access denial, default printers, adding and
// changing queues, and state shared across handles and processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "tests/platform/spooler/SpoolTestMachine.h"
#include "platform/system/MachineRoot.h"
#include "platform/registry/WinRegistry.h"

namespace spool_printer_test {

using namespace spooltest;
using kqtest::N;

namespace {

// Runs the winspool calls against machines built from seed text and checks the records, error
// codes and stored state they leave. Names, ReadData and DefaultPrinter hide the pattern of asking
// for a size and then reading, and the tests compare their results. The SpoolTest cases use the
// fixture's seeded queues and switch users with AsUser. The SpoolSeedTest cases seed machines
// themselves, either by calling PlatformSeedMachine or through OpenOn, which points the process at
// a root and a seed by environment variables; tests that use OpenOn must put those back before
// they end.
std::vector<std::u16string> Names(DWORD flags, DWORD level) {
    DWORD count = 0;
    std::vector<BYTE> buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return EnumPrintersW(flags, nullptr, level, b, n, need, &count);
    });
    std::vector<std::u16string> names;
    for (DWORD i = 0; i < count; ++i) {
        // Any level other than 2 is read with the level 4 layout, so callers pass 2 or 4. The name
        // is copied into a string because the record's pointer dies with the buffer.
        names.push_back(level == 2 ? reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())[i].pPrinterName
                                   : reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())[i].pPrinterName);
    }
    return names;
}

// Asks for the size with no buffer, then reads. Any first answer but ERROR_MORE_DATA is returned
// at once, including success for an empty value, and data then keeps what an earlier call left in
// it. If the value grows between the two calls, the second one's ERROR_MORE_DATA reaches the
// caller.
DWORD ReadData(HANDLE printer, const char16_t* key, const char16_t* value, DWORD& type, std::vector<BYTE>& data) {
    DWORD needed = 0;
    DWORD status = GetPrinterDataExW(printer, key, value, &type, nullptr, 0, &needed);
    if (status != ERROR_MORE_DATA) return status;
    // The fill makes bytes the call did not write stand out in a comparison.
    data.assign(needed, 0xCC);
    return GetPrinterDataExW(printer, key, value, &type, data.data(), needed, &needed);
}

// Answers the current user's default printer, or an empty string when the size query fails in any
// way but ERROR_INSUFFICIENT_BUFFER. The size counts characters with the terminator: "Office"
// gives 7, and the name is cut back to 6.
std::u16string DefaultPrinter() {
    DWORD size = 0;
    if (GetDefaultPrinterW(nullptr, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) return u"";
    std::u16string name(size, u'\0');
    EXPECT_TRUE(GetDefaultPrinterW(name.data(), &size));
    name.resize(size - 1);
    return name;
}

TEST_F(SpoolTest, SeededQueuesConnectionsAndMissingQueue) {
    // The vectors are compared in order, so the queues must also be listed in this sequence.
    EXPECT_EQ(Names(PRINTER_ENUM_LOCAL, 2), (std::vector<std::u16string>{u"Hall", u"Office", u"Office Mono"}));
    EXPECT_EQ(Names(PRINTER_ENUM_CONNECTIONS, 4), (std::vector<std::u16string>{u"\\\\PRINTSRV\\Lobby"}));
    // Three local queues and one connection.
    EXPECT_EQ(Names(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 4).size(), 4u);

    Printer office(u"office");  // names ignore case
    ASSERT_TRUE(office.Ok());
    std::vector<BYTE> info = PrinterInfo(office, 2);
    const auto* two = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    // A local queue has no server name; the connection further down carries its server's name
    // there.
    EXPECT_EQ(two->pServerName, nullptr);
    EXPECT_EQ(std::u16string(two->pPrinterName), u"Office");
    EXPECT_EQ(std::u16string(two->pPortName), u"IP_10.0.0.5");
    EXPECT_EQ(std::u16string(two->pDriverName), u"Zelor Universal");
    EXPECT_EQ(std::u16string(two->pPrintProcessor), u"winprint");
    // Compared as a whole, so one extra attribute bit, such as sharing, would fail here.
    EXPECT_EQ(two->Attributes, PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST);
    EXPECT_EQ(two->cJobs, 1u);
    ASSERT_NE(two->pDevMode, nullptr);
    EXPECT_EQ(std::u16string(two->pDevMode->dmDeviceName), u"Office");

    Printer mono(u"Office Mono");
    // This assignment ends the life of the record two points to, so two is set again before it is
    // used.
    info = PrinterInfo(mono, 2);
    two = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    EXPECT_EQ(std::u16string(two->pShareName), u"MonoShare");
    EXPECT_NE(two->Attributes & PRINTER_ATTRIBUTE_SHARED, 0u);
    EXPECT_EQ(std::u16string(two->pPrintProcessor), u"ZelorV5Print");

    Printer lobby(u"\\\\PRINTSRV\\Lobby");
    ASSERT_TRUE(lobby.Ok());
    info = PrinterInfo(lobby, 4);
    EXPECT_EQ(std::u16string(reinterpret_cast<const PRINTER_INFO_4W*>(info.data())->pServerName), u"\\\\PRINTSRV");

    Printer missing(u"No Such Queue");
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(SpoolTest, QueuesOnOneDriverKeepTheirOwnPrinterData) {
    Printer office(u"Office");
    Printer mono(u"Office Mono");
    DWORD type = 0;
    std::vector<BYTE> data;
    // The value is asked for as ZCOLOR here and as zColor below: value names ignore case.
    ASSERT_EQ(ReadData(office, u"PrinterDriverData", u"ZCOLOR", type, data), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, Bytes(u"color"));
    ASSERT_EQ(ReadData(mono, u"PrinterDriverData", u"zColor", type, data), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(data, Bytes(u"monochrome"));
    // A missing value and a missing key give the same status, and ReadData leaves data untouched
    // in both cases.
    EXPECT_EQ(ReadData(mono, u"PrinterDriverData", u"zModelId", type, data), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(ReadData(office, u"NoKey", u"zModelId", type, data), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SpoolTest, PrinterDataSizeQueriesAndTypes) {
    Printer office(u"Office", PRINTER_ALL_ACCESS);
    ASSERT_TRUE(office.Ok());
    DWORD type = 0, needed = 0;
    // A buffer one byte short answers ERROR_MORE_DATA with the size.
    BYTE small[11];
    EXPECT_EQ(GetPrinterDataExW(office, u"PrinterDriverData", u"zColor", &type, small, sizeof(small), &needed),
              static_cast<DWORD>(ERROR_MORE_DATA));
    // "color" is five letters and a terminator of two bytes each: 12, one more than the buffer
    // holds.
    EXPECT_EQ(needed, 12u);
    // A value of zero length is a success with nothing to read.
    EXPECT_EQ(GetPrinterDataExW(office, u"PrinterDriverData", u"zEmpty", &type, nullptr, 0, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    // needed still holds 12 from the call before, so the zero shows that the call wrote it.
    EXPECT_EQ(needed, 0u);
    // The legacy calls work in "PrinterDriverData".
    DWORD seven = 7;
    EXPECT_EQ(SetPrinterDataW(office, const_cast<LPWSTR>(u"zCount"), REG_DWORD, reinterpret_cast<LPBYTE>(&seven), 4),
              static_cast<DWORD>(ERROR_SUCCESS));
    DWORD read = 0;
    EXPECT_EQ(GetPrinterDataW(office, const_cast<LPWSTR>(u"zCount"), &type, reinterpret_cast<LPBYTE>(&read), 4, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(read, 7u);
    EXPECT_EQ(type, REG_DWORD);
    // A value that grows between the size query and the read asks again.
    EXPECT_EQ(GetPrinterDataExW(office, u"PrinterDriverData", u"zColor", &type, nullptr, 0, &needed),
              static_cast<DWORD>(ERROR_MORE_DATA));
    std::vector<BYTE> grown = Bytes(u"colour and more");
    // The value grows from 12 to 32 bytes: fifteen characters and a terminator.
    ASSERT_EQ(SetPrinterDataExW(office, u"PrinterDriverData", u"zColor", REG_SZ, grown.data(),
                                static_cast<DWORD>(grown.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<BYTE> buffer(needed);
    // The old size is kept apart because the next call writes the new one into needed.
    DWORD first = needed;
    EXPECT_EQ(GetPrinterDataExW(office, u"PrinterDriverData", u"zColor", &type, buffer.data(), first, &needed),
              static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(needed, grown.size());
    // Enumeration of values and keys, by size query then read.
    DWORD bytes = 0, count = 0;
    EXPECT_EQ(EnumPrinterDataExW(office, u"DsDriver", nullptr, 0, &bytes, &count), static_cast<DWORD>(ERROR_MORE_DATA));
    std::vector<BYTE> values(bytes);
    // bytes can be both the size given and the place for the size needed, since the first is
    // passed by value before the call writes the second.
    ASSERT_EQ(EnumPrinterDataExW(office, u"DsDriver", values.data(), bytes, &bytes, &count),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(count, 1u);
    const auto* value = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(values.data());
    EXPECT_EQ(std::u16string(value->pValueName), u"printLanguage");
    EXPECT_EQ(value->dwType, REG_MULTI_SZ);
    // The text has zeros inside, so it is built from an explicit length. cbData counts bytes and
    // is halved to characters: 5 + 1 + 10 + 1 + 1 = 18.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(value->pData), value->cbData / 2),
              std::u16string(u"PCLXL\0PostScript\0\0", 18));
    std::vector<BYTE> sub = Bytes(u"x");
    // Creates the missing keys on the way. The 4 is the size of "x" with its terminator.
    ASSERT_EQ(SetPrinterDataExW(office, u"DsDriver\\Extra\\Deep", u"v", REG_SZ, sub.data(), 4),
              static_cast<DWORD>(ERROR_SUCCESS));
    // An empty key name stands for the top of the queue's printer data.
    EXPECT_EQ(EnumPrinterKeyW(office, u"", nullptr, 0, &bytes), static_cast<DWORD>(ERROR_MORE_DATA));
    std::u16string keys(bytes / 2, u'\0');
    ASSERT_EQ(EnumPrinterKeyW(office, u"", keys.data(), bytes, &bytes), static_cast<DWORD>(ERROR_SUCCESS));
    // Only direct children are listed, so Extra and Deep do not appear. Each name ends in a zero
    // and one more closes the list: 8 + 1 + 17 + 1 + 1 = 28.
    EXPECT_EQ(keys, std::u16string(u"DsDriver\0PrinterDriverData\0\0", 28));
    EXPECT_EQ(DeletePrinterDataExW(office, u"PrinterDriverData", u"zColor"), static_cast<DWORD>(ERROR_SUCCESS));
    // Deleting again finds nothing, which shows that the first delete took effect.
    EXPECT_EQ(DeletePrinterDataExW(office, u"PrinterDriverData", u"zColor"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SpoolTest, NonAdministratorsAreDeniedWrites) {
    AsUser(u"alice");
    // Asking for full access is refused when the queue is opened. With the default access the open
    // succeeds, and each write is then refused on its own.
    Printer all(u"Office", PRINTER_ALL_ACCESS);
    EXPECT_FALSE(all.Ok());
    EXPECT_EQ(all.Error(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    Printer use(u"Office");
    ASSERT_TRUE(use.Ok());
    std::vector<BYTE> data = Bytes(u"x");
    // The printer data functions return their error code directly; SetPrinterW below returns FALSE
    // and leaves the code in GetLastError.
    EXPECT_EQ(SetPrinterDataExW(use, u"PrinterDriverData", u"zColor", REG_SZ, data.data(), 4),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(DeletePrinterDataW(use, const_cast<LPWSTR>(u"zColor")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    std::vector<BYTE> info = PrinterInfo(use, 2);
    // The record goes back exactly as it was read, so the refusal does not hang on a changed
    // field.
    EXPECT_FALSE(SetPrinterW(use, 2, info.data(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The user's own default device mode needs only use rights.
    std::vector<BYTE> eight = PrinterInfo(use, 8);
    DEVMODEW mine = *reinterpret_cast<PRINTER_INFO_8W*>(eight.data())->pDevMode;
    // The copy above took the public structure alone. A count left in dmDriverExtra would announce
    // private bytes that do not follow mine in memory.
    mine.dmDriverExtra = 0;
    mine.dmOrientation = DMORIENT_LANDSCAPE;
    PRINTER_INFO_9W nine{&mine};
    EXPECT_TRUE(SetPrinterW(use, 9, reinterpret_cast<LPBYTE>(&nine), 0));
    info = PrinterInfo(use, 9);
    ASSERT_NE(reinterpret_cast<PRINTER_INFO_9W*>(info.data())->pDevMode, nullptr);
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_9W*>(info.data())->pDevMode->dmOrientation, DMORIENT_LANDSCAPE);
    // Another user has no default of their own.
    AsUser(u"bob");
    Printer bobs(u"Office");
    info = PrinterInfo(bobs, 9);
    // Having no device mode of one's own is not an error: the record is answered with a null
    // pointer.
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_9W*>(info.data())->pDevMode, nullptr);

    PRINTER_INFO_2W add{};
    add.pPrinterName = const_cast<LPWSTR>(u"Bobs Queue");
    add.pPortName = const_cast<LPWSTR>(u"LPT1:");
    add.pDriverName = const_cast<LPWSTR>(u"Zelor Universal");
    add.pPrintProcessor = const_cast<LPWSTR>(u"winprint");
    // The port, driver and print processor are ones that an administrator's AddPrinterW accepts,
    // so what is refused here is the user.
    EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(SpoolTest, DefaultPrinterBelongsToEachUser) {
    AsUser(u"alice");
    EXPECT_EQ(DefaultPrinter(), u"Office");
    Printer office(u"Office");
    std::vector<BYTE> info = PrinterInfo(office, 4);
    EXPECT_NE(reinterpret_cast<PRINTER_INFO_4W*>(info.data())->Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
    AsUser(u"bob");
    DWORD size = 0;
    // With no default set, the size query fails with ERROR_FILE_NOT_FOUND instead of asking for a
    // larger buffer.
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetDefaultPrinterW(u"No Such Queue"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    // The queue is found without regard to case, and the default is reported in the queue's own
    // spelling.
    EXPECT_TRUE(SetDefaultPrinterW(u"office mono"));
    EXPECT_EQ(DefaultPrinter(), u"Office Mono");
    // Back to the first user, to see that bob's choice left hers alone.
    AsUser(u"alice");
    EXPECT_EQ(DefaultPrinter(), u"Office");
}

TEST_F(SpoolTest, AddedQueueTakesLevelTwoSettings) {
    PRINTER_INFO_2W add{};
    add.pPrinterName = const_cast<LPWSTR>(u"Added");
    add.pShareName = const_cast<LPWSTR>(u"Added");
    add.pPortName = const_cast<LPWSTR>(u"IP_10.0.0.5");
    add.pDriverName = const_cast<LPWSTR>(u"Zelor Universal");
    // Spelled differently from the "winprint" that the seeded queue reports; the name is matched
    // without regard to case.
    add.pPrintProcessor = const_cast<LPWSTR>(u"WinPrint");
    add.pDatatype = const_cast<LPWSTR>(u"RAW");
    add.Attributes = 0x240 | PRINTER_ATTRIBUTE_SHARED;
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add));
    ASSERT_NE(added, nullptr) << GetLastError();
    // The same record a second time: the taken name is the reason for the refusal.
    EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINTER_ALREADY_EXISTS));
    add.pPrinterName = const_cast<LPWSTR>(u"Other");
    // The queue name was changed first, so the unknown driver is what remains to be refused.
    add.pDriverName = const_cast<LPWSTR>(u"No Such Driver");
    EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));
    // A record the queue cannot take adds nothing.
    add.pDriverName = const_cast<LPWSTR>(u"Zelor Universal");
    // Attributes still ask for sharing, and a shared queue needs a share name. The driver was put
    // right again above, so this contradiction alone is tested.
    add.pShareName = nullptr;
    EXPECT_EQ(AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Opening the queue proves that the refused calls left no half-made "Other" behind.
    Printer other(u"Other");
    EXPECT_FALSE(other.Ok());

    std::vector<BYTE> info = PrinterInfo(added, 2);
    auto* two = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    // The shared bit is 0x8, so 0x240 comes back as 0x248, with no bit added or lost.
    EXPECT_EQ(two->Attributes, 0x248u);
    // A port change is seen through the change id.
    DWORD type = 0, before = 0, after = 0, needed = 0;
    // Read before the port changes, to have a value to compare with.
    ASSERT_EQ(GetPrinterDataW(added, const_cast<LPWSTR>(u"ChangeId"), &type, reinterpret_cast<LPBYTE>(&before), 4,
                              &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    two->pPortName = const_cast<LPWSTR>(u"LPT1:");
    // With the device mode left out, the port is the one setting in which the call differs from
    // the record just read.
    two->pDevMode = nullptr;
    ASSERT_TRUE(SetPrinterW(added, 2, info.data(), 0)) << GetLastError();
    GetPrinterDataW(added, const_cast<LPWSTR>(u"ChangeId"), &type, reinterpret_cast<LPBYTE>(&after), 4, &needed);
    EXPECT_NE(before, after);
    // Replaces the buffer, so two must not be used from here on.
    info = PrinterInfo(added, 5);
    EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_5W*>(info.data())->pPortName), u"LPT1:");
    // Publishing in the directory.
    PRINTER_INFO_7W publish{nullptr, DSPRINT_PUBLISH};
    ASSERT_TRUE(SetPrinterW(added, 7, reinterpret_cast<LPBYTE>(&publish), 0));
    info = PrinterInfo(added, 7);
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_7W*>(info.data())->dwAction, DSPRINT_PUBLISH);
    // The request carried no object id; the spooler supplies one when it publishes the queue.
    EXPECT_NE(reinterpret_cast<PRINTER_INFO_7W*>(info.data())->pszObjectGUID, nullptr);
    EXPECT_TRUE(ClosePrinter(added));
    // Closing ends the handle, so a second close has to fail.
    EXPECT_FALSE(ClosePrinter(added));
}

// A queue's name: not empty, no backslash or comma, at most MAX_PRINTER_NAME
// characters; a port or driver a queue uses is not deleted.
TEST_F(SpoolTest, QueueNamesAndTheDeletionOfPortsAndDrivers) {
    PRINTER_INFO_2W add{};
    add.pPortName = const_cast<LPWSTR>(u"IP_10.0.0.5");
    add.pDriverName = const_cast<LPWSTR>(u"Zelor Universal");
    add.pPrintProcessor = const_cast<LPWSTR>(u"WinPrint");
    add.pDatatype = const_cast<LPWSTR>(u"RAW");
    // The longest name allowed; one character more is the first that is refused for its length.
    const std::u16string longest(MAX_PRINTER_NAME, u'q');
    const struct {
        std::u16string name;
        bool taken;
    } names[] = {
        {longest, true}, {longest + u"q", false}, {u"Sales, 2nd floor", false}, {u"Lab\\Room", false}, {u"", false},
    };
    for (const auto& n : names) {
        // The length tells the cases apart in a failure message: the limit, one more, 16, 8 and 0.
        SCOPED_TRACE(n.name.size());
        // The record wants writable text and the table is const, so each round works on its own
        // copy, which lives until the call is over.
        std::u16string name = n.name;
        add.pPrinterName = name.data();
        add.pShareName = name.data();
        HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add));
        EXPECT_EQ(added != nullptr, n.taken);
        if (added != nullptr) ClosePrinter(added);
        else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    }
    // The seeded queue "Office" prints to this port, which is what keeps it from being deleted.
    EXPECT_FALSE(DeletePortW(nullptr, nullptr, const_cast<LPWSTR>(u"IP_10.0.0.5")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
    EXPECT_FALSE(DeletePrinterDriverW(nullptr, nullptr, const_cast<LPWSTR>(u"Zelor Universal")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINTER_DRIVER_IN_USE));
    // A name that does not exist is told apart from one that is in use, for ports here and for
    // drivers below.
    EXPECT_FALSE(DeletePortW(nullptr, nullptr, const_cast<LPWSTR>(u"No Such Port")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
    EXPECT_FALSE(DeletePrinterDriverW(nullptr, nullptr, const_cast<LPWSTR>(u"No Such Driver")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));
}

TEST_F(SpoolTest, RefusedLevelAnswersInvalidLevel) {
    Printer office(u"Office");
    PlatformSpoolRefuseLevel(5, TRUE);
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterW(office, 5, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    // Refusing one level leaves the others working.
    EXPECT_EQ(PrinterInfo(office, 2).empty(), false);
}

TEST_F(SpoolTest, StateIsSharedAcrossHandlesAndProcesses) {
    // The child gets a copy of this process's memory, so what it writes can reach the parent only
    // through the stored machine state.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Printer office(u"Office", PRINTER_ALL_ACCESS);
        std::vector<BYTE> data = Bytes(u"from the child");
        // Any status but ERROR_SUCCESS will do for a failed open; it just has to make the exit
        // code 1.
        DWORD status = office.Ok() ? SetPrinterDataExW(office, u"PrinterDriverData", u"zChild", REG_SZ, data.data(),
                                                       static_cast<DWORD>(data.size()))
                                   : 1;
        // _exit skips the exit handlers and buffered output inherited from the parent. The child
        // reports by its exit code, because a failed expectation recorded in its copy of the test
        // framework would not reach the parent.
        _exit(status == ERROR_SUCCESS && SetDefaultPrinterW(u"Hall") ? 0 : 1);
    }
    int status = 0;
    // Waiting first makes sure that the child's writes are finished before they are read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code means something only after a normal exit, so a child ended by a signal fails
    // here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Printer office(u"Office");
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(ReadData(office, u"PrinterDriverData", u"zChild", type, data), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(data, Bytes(u"from the child"));
    // The child inherited the parent's user, so the default it set is the one read here.
    EXPECT_EQ(DefaultPrinter(), u"Hall");
}

// Answers whether the name can be resolved to an account. A failed lookup of any kind counts as
// false. 68 bytes hold the largest SID: 8 bytes and 15 sub-authorities of 4 bytes each.
bool AccountExists(const char16_t* name) {
    BYTE sid[68];
    DWORD sidSize = sizeof sid;
    WCHAR domain[64];
    DWORD domainSize = 64;
    SID_NAME_USE use = SidTypeUnknown;
    return LookupAccountNameW(nullptr, name, sid, &sidSize, domain, &domainSize, &use) != FALSE;
}

TEST(SpoolSeedTest, BadLinesAreReportedAndNothingIsStored) {
    // A seed text, the line that must be blamed, counted from 1, and a part of the message.
    struct Case {
        std::string text;
        DWORD line;
        const char* says;
    };
    // Each seed names a user first: a refused seed leaves no user behind.
    const std::string user = "[user seeduser]\nadmin = yes\n";
    const Case cases[] = {
        {user + "[printer Broken]\ndriver = Missing Driver\nport = LPT1:\n", 4, "unknown driver \"Missing Driver\""},
        {user + "[driver D]\ndriver = d.dll\n[printer Broken]\ndriver = D\nport = NOPORT\n", 7,
         "unknown port \"NOPORT\""},
        {user + "[printer Broken]\nno equals sign\n", 4, "\"no equals sign\" is neither"},
        {user + "[gadget Broken]\n", 3, "unknown section \"[gadget Broken]\""},
        {user + "[printer Broken]\ndriver = D\nport = LPT1:\ncolour = yes\n", 6, "unknown key \"colour\""},
        {user + "[driver D]\n[printer Broken]\ndriver = D\nport = LPT1:\ndata PrinterDriverData\\x = dword:nine\n", 7,
         "not a dword number"},
        {user + "[driver D]\n[printer Broken]\ndriver = D\nport = LPT1:\ndata PrinterDriverData\\x = text:OBYC\n", 7,
         "unknown printer data type \"text\""},
        {user + "[driver D]\n[printer Broken]\ndriver = D\nport = LPT1:\ncomment = caf\xE9\n", 7,
         "byte 0xE9 in column 14 is not text"},
        {user + "[driver D]\n\x01[printer Broken]\n", 4, "byte 0x01 in column 1 is not text"},
        {user + "[user bad:name]\n", 3, "not an account name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DWORD line = 0;
        std::string message;
        // The path is a temporary that lives until the whole expression ends, so its c_str() holds
        // for the length of the call.
        EXPECT_FALSE(PlatformSeedMachine(WriteFile("bad.ini", c.text).c_str(), &line, &message));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        EXPECT_EQ(line, c.line);
        EXPECT_NE(std::string::npos, message.find(c.says)) << message;
        HANDLE printer = nullptr;
        EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"Broken"), &printer, nullptr));
        // The user section is valid in every case and comes first, so an account found here would
        // mean that a refused seed was stored in part.
        EXPECT_FALSE(AccountExists(u"seeduser"));
    }
    std::string message;
    // The line may be left out with a null pointer. A file that cannot be opened gives the
    // system's own message and no line.
    EXPECT_FALSE(PlatformSeedMachine(u"/no/such/seed.ini", nullptr, &message));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ("No such file or directory", message);
}

TEST(SpoolSeedTest, TcpPortConfigurationIsInTheRegistry) {
    // Seeds the machine itself, because this test does not use the fixture.
    ASSERT_TRUE(PlatformSeedMachine(WriteFile("machine.ini", kMachine).c_str()));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\IP_10.0.0.5",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    WCHAR address[64] = {};
    // The size goes in as bytes, not characters. The zero-filled array keeps the text terminated
    // whatever is stored.
    DWORD size = sizeof(address), type = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"IPAddress", nullptr, &type, reinterpret_cast<LPBYTE>(address), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(address), u"10.0.0.5");
    RegCloseKey(key);
}

}  // namespace

namespace {

TEST_F(SpoolTest, EmptyEnumerationsSucceed) {
    // The drivers of another environment and the values of an empty key.
    DWORD needed = 99, count = 99;
    // With nothing to return, even a call without a buffer succeeds; it does not fail to ask for
    // space. Both numbers start at 99, so the zeros show that they were written.
    EXPECT_TRUE(EnumPrinterDriversW(nullptr, const_cast<LPWSTR>(u"Windows 4.0"), 3, nullptr, 0, &needed, &count));
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(count, 0u);
    Printer office(u"Office", PRINTER_ALL_ACCESS);
    std::vector<BYTE> sub = Bytes(u"x");
    // Writing below Empty creates Empty itself without values of its own, and a key beneath it is
    // not counted as one.
    ASSERT_EQ(SetPrinterDataExW(office, u"Empty\\Child", u"v", REG_SZ, sub.data(), 4), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(EnumPrinterDataExW(office, u"Empty", nullptr, 0, &needed, &count), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(count, 0u);
}

// Opens the queue on the machine root with KQ_MACHINE_SEED naming seed;
// answers whether it opened, and what standard error was told in *said.
bool OpenOn(const std::string& root, const std::u16string& seed, const char16_t* queue, std::string* said) {
    setenv("KQ_MACHINE_ROOT", root.c_str(), 1);
    setenv("KQ_MACHINE_SEED", N(seed.c_str()).c_str(), 1);
    // Comes after both variables are set: the reset makes the process take up its root anew, and
    // the open below then works on the root and seed just named.
    PlatformResetMachineRoot();
    // The seed is taken up during the open, so the capture covers that call and picks up what is
    // said about it.
    testing::internal::CaptureStderr();
    HANDLE printer = nullptr;
    BOOL opened = OpenPrinterW(const_cast<LPWSTR>(queue), &printer, nullptr);
    if (opened) ClosePrinter(printer);
    *said = testing::internal::GetCapturedStderr();
    return opened != FALSE;
}

TEST(SpoolSeedTest, ARootTakesOneWholeSeedFromTheEnvironment) {
    const std::string root = kqtest::MachineRoot() + "/seeded-root";
    const std::string elsewhere = kqtest::MachineRoot() + "/other-root";
    const std::string queue = "[driver D]\ndriver = d.dll\n[printer From Env]\ndriver = D\nport = FILE:\n";
    const std::string user = "[user envadmin]\nadmin = yes\n";
    const std::u16string broken = WriteFile("env-broken.ini", user + queue + "datatype = RAW\nbad line\n");
    const std::u16string good = WriteFile("env-seed.ini", user + queue);
    const std::u16string other =
        WriteFile("env-other.ini", "[driver E]\ndriver = e.dll\n[printer Other]\ndriver = E\nport = FILE:\n");
    std::string said;

    // Refused: said once with the file and line, nothing stored, no user.
    EXPECT_FALSE(OpenOn(root, broken, u"From Env", &said));
    EXPECT_NE(std::string::npos, said.find("env-broken.ini:9: \"bad line\" is neither")) << said;
    EXPECT_NE(std::string::npos, said.find("takes the corrected seed on its next run")) << said;
    // The user section stands before the bad line and is valid, but it is not kept either.
    EXPECT_FALSE(AccountExists(u"envadmin"));

    // The corrected seed applies to the same root.
    EXPECT_TRUE(OpenOn(elsewhere, other, u"Other", &said)) << said;
    EXPECT_TRUE(OpenOn(root, good, u"From Env", &said)) << said;
    // A seed that is applied is not announced.
    EXPECT_EQ("", said);
    EXPECT_TRUE(AccountExists(u"envadmin"));

    // Another seed, or the same file changed, is not applied, and said so.
    EXPECT_TRUE(OpenOn(elsewhere, other, u"Other", &said)) << said;
    // The root already holds the first seed, so the queue of the second one does not exist there
    // and the open fails.
    EXPECT_FALSE(OpenOn(root, other, u"Other", &said));
    EXPECT_NE(std::string::npos, said.find("the machine root " + root + " holds the seed ")) << said;
    EXPECT_NE(std::string::npos, said.find("env-seed.ini; KQ_MACHINE_SEED ")) << said;
    EXPECT_NE(std::string::npos, said.find("env-other.ini is not applied")) << said;
    // The same path with new content: the seed's name still matches what the root holds, its text
    // no longer does.
    WriteFile("env-seed.ini", "[user envadmin]\nadmin = no\n" + queue);
    // Moves the process to the other root, so that the next call comes back to the first one and
    // looks at the changed file.
    EXPECT_TRUE(OpenOn(elsewhere, other, u"Other", &said)) << said;
    // The queue still opens, because the root keeps what it was seeded with; the change is only
    // reported.
    EXPECT_TRUE(OpenOn(root, good, u"From Env", &said));
    EXPECT_NE(std::string::npos, said.find("its changes since are not applied")) << said;

    // Variables and root belong to the process, so later tests would run on this private root if
    // they were not put back.
    unsetenv("KQ_MACHINE_SEED");
    setenv("KQ_MACHINE_ROOT", kqtest::MachineRoot().c_str(), 1);
    PlatformResetMachineRoot();
    HANDLE printer = nullptr;
    // The queue was stored under the private root, so the shared one does not know it.
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"From Env"), &printer, nullptr));
}

// A root seeded before seeds were recorded is not seeded again: that would
// replace its queues and lose what was written into them.
TEST(SpoolSeedTest, ARootWithQueuesButNoRecordedSeedKeepsThem) {
    const std::string root = kqtest::MachineRoot() + "/unrecorded-root";
    const std::string queue = "[driver D]\ndriver = d.dll\n[printer Kept]\ndriver = D\nport = ";
    const std::u16string first = WriteFile("unrecorded-1.ini", queue + "FILE:\n");
    const std::u16string second = WriteFile("unrecorded-2.ini", queue + "LPT1:\n");
    // The variable has to be gone before the root is seeded by a direct call, so that the root
    // gets its queue without a seed being recorded for it.
    unsetenv("KQ_MACHINE_SEED");
    setenv("KQ_MACHINE_ROOT", root.c_str(), 1);
    PlatformResetMachineRoot();
    ASSERT_TRUE(PlatformSeedMachine(first.c_str()));
    std::string said;
    // On a fresh root the second seed works, so its not being applied below is due to what the
    // root already holds.
    EXPECT_TRUE(OpenOn(kqtest::MachineRoot() + "/elsewhere-root", second, u"Kept", &said)) << said;
    // Opens because the first seed made a queue of this name; the message tells that the second
    // was left out.
    EXPECT_TRUE(OpenOn(root, second, u"Kept", &said));
    EXPECT_NE(std::string::npos, said.find("no recorded seed; KQ_MACHINE_SEED ")) << said;
    {
        // The inner block ends this handle's life before the process is moved to another root.
        Printer kept(u"Kept");
        ASSERT_TRUE(kept.Ok());
        std::vector<BYTE> info = PrinterInfo(kept, 2);
        // The two seeds differ only in the port, so FILE: shows that the first one's queue is
        // still there.
        EXPECT_EQ(std::u16string(u"FILE:"), reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPortName);
    }
    // Puts the process back on the shared root, without a seed, for the tests that follow.
    unsetenv("KQ_MACHINE_SEED");
    setenv("KQ_MACHINE_ROOT", kqtest::MachineRoot().c_str(), 1);
    PlatformResetMachineRoot();
}

TEST_F(SpoolTest, AnEmptyOrBlankNameOpensNoQueue) {
    for (const char16_t* name : {u"", u" ", u" \t "}) {
        HANDLE printer = nullptr;
        // Cleared in each round, so that the code left by the previous name cannot pass for this
        // one's.
        SetLastError(0);
        EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(name), &printer, nullptr));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME), GetLastError());
        EXPECT_EQ(nullptr, printer);
    }
    HANDLE server = nullptr;
    // A null name is different from an empty one: it opens the print server itself.
    ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
    ClosePrinter(server);
}

TEST_F(SpoolTest, ThreadsWriteThroughTheirOwnHandles) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, because the loop changes it while the threads are running.
        threads.emplace_back([t] {
            Printer office(u"Office", PRINTER_ALL_ACCESS);
            for (DWORD i = 0; i < 25; ++i) {
                // Gives each write a name of its own, from t0-A to t3-Y, since 'A' + 24 is 'Y'.
                std::u16string name = u"t" + std::u16string(1, static_cast<char16_t>(u'0' + t)) + u"-" +
                                      std::u16string(1, static_cast<char16_t>(u'A' + i));
                // The status is not looked at here; a write that was lost shows in the count at
                // the end.
                SetPrinterDataExW(office, u"Threads", name.c_str(), REG_DWORD, reinterpret_cast<LPBYTE>(&i), 4);
            }
        });
    }
    // All writes must be finished before they are counted, and a std::thread destroyed while still
    // joinable ends the program.
    for (std::thread& thread : threads) thread.join();
    Printer office(u"Office");
    DWORD bytes = 0, count = 0;
    EXPECT_EQ(EnumPrinterDataExW(office, u"Threads", nullptr, 0, &bytes, &count), static_cast<DWORD>(ERROR_MORE_DATA));
    std::vector<BYTE> values(bytes);
    ASSERT_EQ(EnumPrinterDataExW(office, u"Threads", values.data(), bytes, &bytes, &count),
              static_cast<DWORD>(ERROR_SUCCESS));
    // 4 threads with 25 names each. Fewer would mean that one thread's write had undone another's.
    EXPECT_EQ(count, 100u);
}

}  // namespace

}  // namespace spool_printer_test
