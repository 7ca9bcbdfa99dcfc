#pragma once
// One fuzz input through the reader of the numbered values a print job's
// parameters carry between the parts of the driver: the bytes, as UTF-16
// text, become job 7's parameters (written by the spooler's administrator),
// which ClientJobDataReaderWriter reads as the job's user. Every number is
// looked up and removed; then a number and a text taken from the input are
// added, must be read back first, and must survive CommitAdditions and a
// fresh read. A breach aborts. Needs a machine root.
//
// Texts whose units have the high byte 0xD0 are left out of the round trip:
// the stored encoding turns them into ASCII (";" among them), which the
// list's format cannot carry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "environment/ClientJobDataReaderWriter.h"
#include "environment/PrintJob.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"

namespace clientjobdatafuzz {

namespace detail {

inline const char kMachine[] = R"([user alice]
[user spooladmin]
admin = yes
[driver Zelor Universal]
driver = unidrv.dll
[port LPT1:]
monitor = Local Port
[printer Office]
driver = Zelor Universal
port = LPT1:
[job Office 7]
document = Report.docx
user = alice
parameters = L5=7;
)";

inline HANDLE OpenOffice() {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Office"), &printer, &defaults)) std::abort();
    return printer;
}

// Job 7's parameters as the spooler's administrator writes them.
inline void WriteParameters(std::vector<WCHAR> text) {
    if (!PlatformSetProcessIdentity(u"spooladmin", nullptr, TRUE)) std::abort();
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Office"), &printer, &defaults)) std::abort();
    PrintJob job;
    auto* record = reinterpret_cast<JOB_INFO_2W*>(job.GetJobInfo(printer, 7, 2));
    if (record == nullptr) std::abort();
    text.push_back(0);
    record->pParameters = text.data();
    record->Position = JOB_POSITION_UNSPECIFIED;
    if (!SetJobW(printer, 7, 2, reinterpret_cast<LPBYTE>(record), 0)) std::abort();
    ClosePrinter(printer);
    if (!PlatformSetProcessIdentity(u"alice", nullptr, FALSE)) std::abort();
}

}  // namespace detail

// Seeds the machine: a queue "Office" with job 7, alice its user.
inline void Seed() {
    const std::string path = std::filesystem::temp_directory_path().string() + "/kq-fuzz-jobdata-machine.txt";
    std::ofstream(path, std::ios::binary) << detail::kMachine;
    std::u16string wide(path.begin(), path.end());
    DWORD line = 0;
    if (!PlatformSeedMachine(wide.c_str(), &line)) std::abort();
    std::filesystem::remove(path);
    PlatformSetHostContext(PlatformHostContext::Application);
    if (!PlatformSetProcessIdentity(u"alice", nullptr, FALSE)) std::abort();
}

// The parameters text after the additions were committed and read again.
inline CZString Run(const uint8_t* data, size_t size) {
    std::vector<WCHAR> text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const WCHAR unit = static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    detail::WriteParameters(text);
    // The number and text to add: the input's first unit and its last units.
    const int number = text.empty() ? 1 : text[0] % 100;
    CZString added;
    for (size_t i = text.size() > 8 ? text.size() - 8 : 0; i < text.size(); ++i)
        if ((text[i] >> 8) != 0xD0) added += text[i];
    const LONG value = static_cast<LONG>(size * 2654435761u);

    HANDLE printer = detail::OpenOffice();
    {
        ClientJobDataReaderWriter reader(printer, 7);
        for (int n = 0; n < 100; ++n) {
            LONG number = 0;
            CZString found;
            reader.GetLongFromParameterList(n, number);
            reader.GetStringFromParameterList(n, found);
        }
        for (int n = 0; n < 100; ++n) reader.RemoveFromParameterList(n);
        reader.AddToParameterList(number, value);
        reader.AddToParameterList(number, added);
        LONG got = 0;
        CZString back;
        if (!reader.GetLongFromParameterList(number, got) || got != value) std::abort();
        if (!reader.GetStringFromParameterList(number, back) || back != added) std::abort();
        reader.CommitAdditions();
    }
    ClientJobDataReaderWriter again(printer, 7);
    LONG got = 0;
    CZString back;
    if (!again.GetLongFromParameterList(number, got) || got != value) std::abort();
    if (!again.GetStringFromParameterList(number, back) || back != added) std::abort();
    const CZString result = again.GetParameterList();
    ClosePrinter(printer);
    return result;
}

}  // namespace clientjobdatafuzz
