#include "environment/Spooler.h"

#include "utilities/ground/Exceptions.h"
#include "environment/Printer.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

Spooler::Spooler() = default;
Spooler::~Spooler() = default;

ULONGLONG Spooler::GetCapabilities() {
    ZLR_THROW(ExceptionSpoolerFailure, u"the spooler's capabilities cannot be asked on this system");
}

bool Spooler::IsPrintToFile(HANDLE printer, const CZString& outputName) {
    if (outputName.IsEmpty()) return false;
    Printer queue(printer);
    const PRINTER_INFO_2W* record = reinterpret_cast<const PRINTER_INFO_2W*>(queue.GetPrinterInfo(2));
    if (record != nullptr && record->pPortName != nullptr && record->pPortName[0] != 0) {
        const CZString ports(record->pPortName);
        if (ports.CompareNoCase(outputName.c_str()) == 0) return false;
        if (ports.Find((u"," + outputName).c_str()) >= 0 || ports.Find((outputName + u",").c_str()) >= 0) {
            return false;
        }
    }
    // An existing file: it must open for writing as the job would.
    const DWORD attributes = GetFileAttributesW(outputName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
        HANDLE file = CreateFileW(outputName.c_str(), GENERIC_READ | GENERIC_WRITE | FILE_APPEND_DATA, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        LARGE_INTEGER size;
        const bool readable = GetFileSizeEx(file, &size) != FALSE;
        CloseHandle(file);
        return readable;
    }
    // A new file: its folder must exist.
    const int slash = outputName.ReverseFind(u'\\');
    if (slash < 0) return true;
    CZString folder = outputName.Left(slash);
    if (folder.GetLength() == 2 && folder[1] == u':') folder += u'\\';
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    return folderAttributes != INVALID_FILE_ATTRIBUTES && (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
