// Drivers, the driver directory, print processors, ports and the port
// monitors' transceive calls, driver installation through the print UI entry
// point, and the built-in print libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/platform/spooler/SpoolTestMachine.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/spooler/WinPrintUi.h"

namespace spool_driver_test {

using namespace spooltest;

namespace {

// Splits a list of zero-terminated strings that ends with an empty one. Each step moves past the
// entry's length plus its terminator: after "ab" p advances by 3. A null pointer or an empty first
// entry gives an empty list.
std::vector<std::u16string> MultiStringEntries(const WCHAR* multi) {
    std::vector<std::u16string> entries;
    for (const WCHAR* p = multi; p != nullptr && *p != 0; p += std::u16string(p).size() + 1) entries.push_back(p);
    return entries;
}

std::u16string DriverDirectory() {
    std::vector<BYTE> buffer = Query([](LPBYTE b, DWORD n, LPDWORD need) {
        return GetPrinterDriverDirectoryW(nullptr, nullptr, 1, b, n, need);
    });
    // The returned string is copied out of the buffer before the buffer is released.
    return reinterpret_cast<const WCHAR*>(buffer.data());
}

// XcvDataW as the address look-up asks: into a 261-character buffer.
std::u16string Xcv(const char16_t* handleName, const char16_t* data, DWORD& status) {
    // The handle must open, otherwise the expectation fails; ports that are meant to be missing
    // are therefore tested with a Printer of their own.
    Printer xcv(handleName);
    EXPECT_TRUE(xcv.Ok()) << xcv.Error();
    // Zeroed, so a request that writes nothing reads as an empty string.
    WCHAR answer[261] = {};
    DWORD needed = 0;
    // Starts at a value other than ERROR_SUCCESS, so a call that never sets the status cannot pass
    // for a success.
    status = 0xFFFF;
    // The return value tells only that the request was carried out; the port monitor's own result
    // arrives in status, so callers check that as well. The size is given in bytes: 261 characters
    // are 522.
    EXPECT_TRUE(XcvDataW(xcv, data, nullptr, 0, reinterpret_cast<PBYTE>(answer), sizeof(answer), &needed, &status));
    return answer;
}

// Reads the driver of one queue at several levels, then tries an environment without a driver, an
// invalid level and a failure planted for a single call.
TEST_F(SpoolTest, DriverRecordsOfAQueue) {
    Printer office(u"Office");
    std::u16string folder = DriverDirectory();
    EXPECT_EQ(folder, u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64");
    std::vector<BYTE> buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return GetPrinterDriverW(office, nullptr, 3, b, n, need);
    });
    // The record's strings lie in the same buffer as the record, so every check through this
    // pointer has to come before buffer is filled again for level 8.
    const auto* three = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    EXPECT_EQ(three->cVersion, 3u);
    EXPECT_EQ(std::u16string(three->pName), u"Zelor Universal");
    EXPECT_EQ(std::u16string(three->pEnvironment), u"Windows x64");
    EXPECT_EQ(std::u16string(three->pDriverPath), folder + u"\\3\\unidrv.dll");
    EXPECT_EQ(std::u16string(three->pDataFile), folder + u"\\3\\zobycqd.gpd");
    EXPECT_EQ(std::u16string(three->pConfigFile), folder + u"\\3\\unidrvui.dll");
    EXPECT_EQ(MultiStringEntries(three->pDependentFiles),
              (std::vector<std::u16string>{folder + u"\\3\\kqcore.dll", folder + u"\\3\\kqup.dll"}));
    buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) { return GetPrinterDriverW(office, nullptr, 8, b, n, need); });
    const auto* eight = reinterpret_cast<const DRIVER_INFO_8W*>(buffer.data());
    EXPECT_EQ(std::u16string(eight->pszHardwareID), u"usbprint\\zelorobyc");
    EXPECT_EQ(std::u16string(eight->pszMfgName), u"Zelor");

    DWORD needed = 0;
    // The environment is explicit here, unlike the null above that resolved to Windows x64. This
    // driver has no record for x86, so the lookup fails before any buffer size matters.
    EXPECT_FALSE(GetPrinterDriverW(office, const_cast<LPWSTR>(u"Windows NT x86"), 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));
    EXPECT_FALSE(GetPrinterDriverW(office, nullptr, 5, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));

    // A failure set by a test fills the buffer and then answers the error.
    PlatformSpoolFailNextCall("GetPrinterDriverW", ERROR_INVALID_DATA);
    // Asks only for the size, and the planted failure survives it: the next call, which brings a
    // buffer, is the one that fails. The call after that succeeds, so the failure is spent after
    // one use.
    GetPrinterDriverW(office, nullptr, 1, nullptr, 0, &needed);
    std::vector<BYTE> one(needed);
    EXPECT_FALSE(GetPrinterDriverW(office, nullptr, 1, one.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // The name is readable even though the call failed, so a caller that looks only at the buffer
    // would take this for a success.
    EXPECT_EQ(std::u16string(reinterpret_cast<DRIVER_INFO_1W*>(one.data())->pName), u"Zelor Universal");
    EXPECT_TRUE(GetPrinterDriverW(office, nullptr, 1, one.data(), needed, &needed));

    DWORD count = 0;
    Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return EnumPrinterDriversW(nullptr, nullptr, 3, b, n, need, &count);
    });
    EXPECT_EQ(count, 1u);
}

TEST_F(SpoolTest, PrintProcessorsAndColourFolder) {
    DWORD count = 0;
    std::vector<BYTE> buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return EnumPrintProcessorsW(nullptr, nullptr, 1, b, n, need, &count);
    });
    ASSERT_EQ(count, 2u);
    const auto* processors = reinterpret_cast<const PRINTPROCESSOR_INFO_1W*>(buffer.data());
    EXPECT_EQ(std::u16string(processors[0].pName), u"winprint");
    EXPECT_EQ(std::u16string(processors[1].pName), u"ZelorV5Print");

    DWORD size = 0;
    EXPECT_FALSE(GetColorDirectoryW(nullptr, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The size is in bytes and includes the terminator, so half of it is the number of characters.
    // The comparison goes through c_str() to leave that terminator out.
    std::u16string folder(size / 2, u'\0');
    ASSERT_TRUE(GetColorDirectoryW(nullptr, folder.data(), &size));
    EXPECT_EQ(std::u16string(folder.c_str()), u"C:\\WINDOWS\\system32\\spool\\drivers\\color");
    EXPECT_EQ(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// Reads the list of ports first, then asks single ports for their details through XcvPort handles,
// locally and by way of a print server.
TEST_F(SpoolTest, PortsAndTheirMonitors) {
    DWORD count = 0;
    std::vector<BYTE> buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return EnumPortsW(nullptr, 2, b, n, need, &count);
    });
    ASSERT_EQ(count, 5u);
    const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
    EXPECT_EQ(std::u16string(ports[0].pPortName), u"LPT1:");
    EXPECT_EQ(std::u16string(ports[3].pPortName), u"IP_10.0.0.5");
    EXPECT_EQ(std::u16string(ports[3].pMonitorName), u"Standard TCP/IP Port");
    EXPECT_EQ(std::u16string(ports[4].pMonitorName), u"WSD Port");

    DWORD status = 0;
    // An empty host name is a valid answer with a success status, so only the status tells it from
    // a failed request.
    EXPECT_EQ(Xcv(u",XcvPort IP_10.0.0.5", u"HostName", status), u"");
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Xcv(u",XcvPort IP_10.0.0.5", u"IPAddress", status), u"10.0.0.5");
    EXPECT_EQ(Xcv(u",XcvPort WSD-1234", u"DeviceID", status), u"uuid:0011-2233");
    // A WSD port has no IPAddress value. Xcv still expects XcvDataW to return TRUE, and the
    // refusal shows only in status.
    Xcv(u",XcvPort WSD-1234", u"IPAddress", status);
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Xcv(u"\\\\PRINTSRV\\,XcvPort IP_LOBBY", u"HostName", status), u"lobby.example");

    Printer xcv(u",XcvPort IP_10.0.0.5");
    BYTE small[4];
    DWORD needed = 0;
    // The address has 8 characters and a terminator, which makes 9 * 2 = 18 bytes and cannot fit
    // into 4. The call still returns TRUE; the shortage is reported in status and needed.
    EXPECT_TRUE(XcvDataW(xcv, u"IPAddress", nullptr, 0, small, sizeof(small), &needed, &status));
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, 18u);
    // A port that does not exist is refused when the handle is opened, before any data can be
    // asked for.
    Printer missing(u",XcvPort NOPORT");
    EXPECT_FALSE(missing.Ok());
}

// Compares the addresses returned by GetProcAddress with the functions linked into the test, so a
// caller that loads the library at run time reaches the same code as one that calls directly.
TEST_F(SpoolTest, BuiltInPrintLibrariesAnswerByNameAndOrdinal) {
    HMODULE spool = LoadLibraryW(u"winspool.drv");
    ASSERT_NE(spool, nullptr);
    auto xcv = PlatformProcAs<decltype(&XcvDataW)>(GetProcAddress(spool, "XcvDataW"));
    EXPECT_EQ(xcv, &XcvDataW);
    // MAKEINTRESOURCEA passes an ordinal in place of a name pointer, so this looks up export 204
    // and not a function by name.
    auto setDefault = PlatformProcAs<decltype(&SetDefaultPrinterW)>(GetProcAddress(spool, MAKEINTRESOURCEA(204)));
    ASSERT_EQ(setDefault, &SetDefaultPrinterW);
    EXPECT_NE(GetProcAddress(spool, "GetPrintExecutionData"), nullptr);
    EXPECT_TRUE(FreeLibrary(spool));

    WCHAR system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // Loaded by its full path in the system folder, while winspool.drv above is found by its bare
    // name. GetSystemDirectoryW returns the length without the terminator, which is what the
    // string constructor needs.
    HMODULE ui = LoadLibraryW((std::u16string(system, length) + u"\\printui.dll").c_str());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(PlatformProcAs<decltype(&PrintUIEntryW)>(GetProcAddress(ui, "PrintUIEntryW")), &PrintUIEntryW);
    EXPECT_TRUE(FreeLibrary(ui));
}

// Fixture that writes a small driver package to disk, so that the command lines given to
// PrintUIEntryW have a real INF and real files to work on.
class PrintUiTest : public SpoolTest {
protected:
    // An INF with one model whose files lie in C:\drivers\pkg.
    void WritePackage(bool withAllFiles) {
        std::string folder;
        // An ASSERT leaves only this helper and not the calling test, which would then go on
        // without a package.
        ASSERT_TRUE(PlatformWindowsPathToLinux(u"C:\\drivers\\pkg", folder));
        std::filesystem::create_directories(folder);
        // The model line leads to section MODEL1234. Its CopyFiles names the section CoreFiles,
        // and with the @ sign one single file; DataSection sends the reader on to UNIDRV_DATA for
        // the driver, configuration and help files. The maker's name comes from Strings. The
        // temporary stream closes at the end of the statement, so the INF is complete before it is
        // read.
        std::ofstream(folder + "/zelor.inf") << R"([Version]
Signature="$Windows NT$"
Class=Printer

[Manufacturer]
%Maker% = Zelor, NTamd64

[Zelor.NTamd64]
"Zelor Model 1234" = MODEL1234, USBPRINT\ZelorM1234 ; the model

[MODEL1234]
CopyFiles = CoreFiles, @zm1234.gpd
DataSection = UNIDRV_DATA
DataFile = zm1234.gpd

[UNIDRV_DATA]
DriverFile = unidrv.dll
ConfigFile = unidrvui.dll
HelpFile = unidrv.hlp

[CoreFiles]
kqcore.dll
unidrv.dll
unidrvui.dll
unidrv.hlp

[Strings]
Maker = "Zelor"
)";
        for (const char* file : {"zm1234.gpd", "unidrv.dll", "unidrvui.dll", "unidrv.hlp", "kqcore.dll"}) {
            // Leaving the file out is not enough if an earlier call has written it, so it is
            // removed as well.
            if (!withAllFiles && std::string(file) == "kqcore.dll") {
                std::filesystem::remove(folder + "/" + file);
                continue;
            }
            std::ofstream(folder + "/" + file) << file;
        }
    }
};

// Installs the package, then adds a queue that uses the new driver and reads the driver's record
// back through that queue.
TEST_F(PrintUiTest, InstallingADriverRegistersItAndCopiesItsFiles) {
    WritePackage(true);
    EXPECT_EQ(PrintUIEntryW(nullptr, nullptr, u"/ia /m \"Zelor Model 1234\" /h \"x64\" /f \"C:\\drivers\\pkg\\zelor.inf\"", 5),
              static_cast<DWORD>(ERROR_SUCCESS));
    PRINTER_INFO_2W add{};
    add.pPrinterName = const_cast<LPWSTR>(u"Model Queue");
    add.pPortName = const_cast<LPWSTR>(u"LPT1:");
    add.pDriverName = const_cast<LPWSTR>(u"Zelor Model 1234");
    // The spelling differs from the winprint that the list of print processors reports, so the
    // name has to match regardless of case.
    add.pPrintProcessor = const_cast<LPWSTR>(u"WinPrint");
    HANDLE queue = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add));
    ASSERT_NE(queue, nullptr) << GetLastError();
    std::vector<BYTE> buffer = Query([&](LPBYTE b, DWORD n, LPDWORD need) {
        return GetPrinterDriverW(queue, nullptr, 8, b, n, need);
    });
    const auto* eight = reinterpret_cast<const DRIVER_INFO_8W*>(buffer.data());
    std::u16string folder = DriverDirectory() + u"\\3\\";
    EXPECT_EQ(std::u16string(eight->pDriverPath), folder + u"unidrv.dll");
    EXPECT_EQ(std::u16string(eight->pDataFile), folder + u"zm1234.gpd");
    EXPECT_EQ(std::u16string(eight->pConfigFile), folder + u"unidrvui.dll");
    // The INF copies five files, but four of them have fields of their own as driver, data,
    // configuration and help file. Only kqcore.dll is left as a dependent file.
    EXPECT_EQ(MultiStringEntries(eight->pDependentFiles), (std::vector<std::u16string>{folder + u"kqcore.dll"}));
    EXPECT_EQ(std::u16string(eight->pszHardwareID), u"USBPRINT\\ZelorM1234");
    EXPECT_EQ(std::u16string(eight->pszMfgName), u"Zelor");
    std::string copied;
    ASSERT_TRUE(PlatformWindowsPathToLinux((folder + u"kqcore.dll").c_str(), copied));
    EXPECT_TRUE(std::filesystem::exists(copied));
    ClosePrinter(queue);
}

// A failed installation leaves none of the files it would add; a queue and
// its driver deleted again take the driver's own files with them.
TEST_F(PrintUiTest, WhatAnInstallationAddedIsTakenBackWhole) {
    WritePackage(true);
    const std::u16string folder = DriverDirectory() + u"\\3\\";
    auto there = [&](const char16_t* name) {
        std::string path;
        EXPECT_TRUE(PlatformWindowsPathToLinux((folder + name).c_str(), path));
        return std::filesystem::exists(path);
    };
    const char16_t* const files[] = {u"kqcore.dll", u"unidrv.dll", u"unidrvui.dll", u"unidrv.hlp", u"zm1234.gpd"};
    const char16_t* install = u"/ia /m \"Zelor Model 1234\" /f \"C:\\drivers\\pkg\\zelor.inf\"";
    // The last file's copy cannot be made: a folder stands where it goes.
    std::string blocker;
    // A file is first copied under its name with .kqcopy added, so a folder of that name makes the
    // copy fail.
    ASSERT_TRUE(PlatformWindowsPathToLinux((folder + u"zm1234.gpd.kqcopy").c_str(), blocker));
    std::filesystem::create_directories(blocker);
    EXPECT_NE(PrintUIEntryW(nullptr, nullptr, install, 5), static_cast<DWORD>(ERROR_SUCCESS));
    // Files listed before the blocked one must be gone too, not only the one that failed.
    for (const char16_t* file : files) EXPECT_FALSE(there(file)) << kqtest::N(file);
    // The folder has to go, or the installation that follows would fail in the same way.
    std::filesystem::remove(blocker);

    ASSERT_EQ(PrintUIEntryW(nullptr, nullptr, install, 5), static_cast<DWORD>(ERROR_SUCCESS));
    PRINTER_INFO_2W add{};
    add.pPrinterName = const_cast<LPWSTR>(u"Model Queue");
    add.pPortName = const_cast<LPWSTR>(u"LPT1:");
    add.pDriverName = const_cast<LPWSTR>(u"Zelor Model 1234");
    add.pPrintProcessor = const_cast<LPWSTR>(u"WinPrint");
    HANDLE queue = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&add));
    ASSERT_NE(queue, nullptr) << GetLastError();
    LPWSTR driver = const_cast<LPWSTR>(u"Zelor Model 1234");
    // The queue added above still uses the driver, so the deletion is refused and no file may be
    // touched.
    EXPECT_FALSE(DeletePrinterDriverExW(nullptr, nullptr, driver, DPD_DELETE_UNUSED_FILES, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINTER_DRIVER_IN_USE));
    // Deleting the queue does not close the handle, which needs its own ClosePrinter.
    EXPECT_TRUE(DeletePrinter(queue)) << GetLastError();
    ClosePrinter(queue);
    HANDLE gone = nullptr;
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"Model Queue"), &gone, nullptr));
    // Deleting the queue alone leaves the driver and all five files in place.
    for (const char16_t* file : files) EXPECT_TRUE(there(file)) << kqtest::N(file);
    // Of the five files only zm1234.gpd goes, as no other driver refers to it. The loop below
    // compares pointers and not text, which works because file is taken from the same array as
    // files[4].
    EXPECT_TRUE(DeletePrinterDriverExW(nullptr, nullptr, driver, DPD_DELETE_UNUSED_FILES, 0)) << GetLastError();
    // The machine's other drivers name the rest.
    for (const char16_t* file : files) EXPECT_EQ(there(file), file != files[4]) << kqtest::N(file);
    EXPECT_FALSE(DeletePrinterDriverExW(nullptr, nullptr, driver, DPD_DELETE_UNUSED_FILES, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));
}

// Takes one way to fail at a time and expects a distinct cause to give its own status, then covers
// test pages, file names that leave the package folder, and a user without the rights to install.
TEST_F(PrintUiTest, FailedInstallationsAndTestPages) {
    // The package lacks kqcore.dll, so the first case below fails although its INF and model are
    // both correct.
    WritePackage(false);
    struct Case {
        const char16_t* line;
        DWORD status;
    };
    // ERROR_FILE_NOT_FOUND covers both a missing package file and a missing INF, while a model
    // absent from the INF counts as an unknown driver. Leaving out /m and giving an unknown switch
    // are both parameter errors.
    const Case cases[] = {
        {u"/ia /m \"Zelor Model 1234\" /f \"C:\\drivers\\pkg\\zelor.inf\"", ERROR_FILE_NOT_FOUND},
        {u"/ia /m \"Zelor Model 9\" /f \"C:\\drivers\\pkg\\zelor.inf\"", ERROR_UNKNOWN_PRINTER_DRIVER},
        {u"/ia /m \"Zelor Model 1234\" /f \"C:\\drivers\\pkg\\none.inf\"", ERROR_FILE_NOT_FOUND},
        {u"/ia /f \"C:\\drivers\\pkg\\zelor.inf\"", ERROR_INVALID_PARAMETER},
        {u"/zz", ERROR_INVALID_PARAMETER},
        {u"/n \"No Such Queue\" /k /q", ERROR_INVALID_PRINTER_NAME},
    };
    for (const Case& c : cases) EXPECT_EQ(PrintUIEntryW(nullptr, nullptr, c.line, 5), c.status) << kqtest::N(c.line);
    Printer office(u"Office");
    // The same switches failed above for an unknown queue, so that error came from the name and
    // not from the command line's form.
    EXPECT_EQ(PrintUIEntryW(nullptr, nullptr, u"/n \"Office\" /k /q", 5), static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<BYTE> info = PrinterInfo(office, 2);
    EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(info.data())->cJobs, 2u);

    // File names that would lead a copy out of the INF's or the driver's folder.
    std::string folder;
    ASSERT_TRUE(PlatformWindowsPathToLinux(u"C:\\drivers", folder));
    // The file really exists, so the refusals below come from the name's form and not from a file
    // that cannot be found.
    std::ofstream(folder + "/outside.dll") << "outside";
    // Three ways out of the folder: a parent step with a backslash, one with a slash, and an
    // absolute path. The INF is written anew for each of them.
    for (const char* name : {"..\\outside.dll", "../outside.dll", "C:\\drivers\\outside.dll"}) {
        std::ofstream(folder + "/pkg/escape.inf")
            << "[Manufacturer]\nZelor = Zelor\n[Zelor]\n\"Escape\" = ESCAPE\n[ESCAPE]\nDriverFile = " << name << "\n";
        EXPECT_EQ(PrintUIEntryW(nullptr, nullptr, u"/ia /m Escape /f \"C:\\drivers\\pkg\\escape.inf\"", 5),
                  static_cast<DWORD>(ERROR_INVALID_DATA))
            << name;
    }

    // The complete package is written again, so nothing but the user's rights is left to make this
    // installation fail.
    AsUser(u"alice");
    WritePackage(true);
    EXPECT_EQ(PrintUIEntryW(nullptr, nullptr, u"/ia /m \"Zelor Model 1234\" /f \"C:\\drivers\\pkg\\zelor.inf\"", 5),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace

}  // namespace spool_driver_test
