#include "utilities/compression/CabFile.h"

#include "utilities/compression/CabRuntimeFile.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/setup/WinCabinet.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

namespace {

constexpr unsigned kNameBufferSize = 260;

CZString LastErrorText() { return ZelorUtilities::FormatLastErrorDisplayString(GetLastError()); }

void* AsPointer(int handle) { return reinterpret_cast<void*>(static_cast<INT_PTR>(handle)); }

// DOS date and time of a file time (UTC), 1980 to 2107; 0 outside.
void ToDosDateTime(const FILETIME& fileTime, USHORT& date, USHORT& time) {
    unsigned long long ticks =
        (static_cast<unsigned long long>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    long long seconds = static_cast<long long>(ticks / 10000000ULL) - 11644473600LL;
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    long long secondOfDay = seconds - days * 86400;
    // Civil date of a day count from 1970-01-01.
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long dayOfEra = z - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long mp = (5 * dayOfYear + 2) / 153;
    long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1980 || year > 2107) {
        date = 0;
        time = 0;
        return;
    }
    date = static_cast<USHORT>(((year - 1980) << 9) | (month << 5) | day);
    time = static_cast<USHORT>(((secondOfDay / 3600) << 11) | (((secondOfDay / 60) % 60) << 5) |
                               ((secondOfDay % 60) / 2));
}

}  // namespace

CabFile::CabFile(CZString* errorDetails, bool leaveOpen) : CabAbstractFile(errorDetails, leaveOpen) {}

CabFile::CabFile(const char* name, CZString* errorDetails, bool leaveOpen)
    : CabAbstractFile(name, errorDetails, leaveOpen) {}

CabFile::CabFile(int descriptor, CZString* errorDetails, bool leaveOpen)
    : CabAbstractFile(CabOpenFileInstance(descriptor), errorDetails, leaveOpen) {}

CabFile::~CabFile() { DoCommonDestroy(); }

void CabFile::AppendFailure(const CZString& text) { GetErrorDetailsRef() += text; }

std::unique_ptr<CabAbstractOpenFileInstance> CabFile::DoOpenCabFile(int openFlags, int permissionMode,
                                                                   int& error) {
    CZString text;
    if (GetPathAndFileName().IsEmpty()) {
        text.Format(u"CabFile::DoOpenCabFile(0x%x, 0x%x): The filename hasn't been specified, yet! ", openFlags,
                    permissionMode);
        AppendFailure(text);
        return std::make_unique<CabOpenFileInstance>(-1);
    }
    char name[kNameBufferSize];
    if (!GetPathAndFileName(name, sizeof name)) {
        error = CabRuntimeFile::kErrorInvalid;
        return std::make_unique<CabOpenFileInstance>(-1);
    }
    int descriptor = CabRuntimeFile::Open(name, openFlags, permissionMode, error);
    if (descriptor == -1) {
        text.Format(u"CabFile::DoOpenCabFile(0x%x, 0x%x): _open returned -1 for the file '%S'! errno=%ld %s ",
                    openFlags, permissionMode, name, static_cast<LONG>(error), LastErrorText().c_str());
        AppendFailure(text);
    }
    return std::make_unique<CabOpenFileInstance>(descriptor);
}

UINT CabFile::ReadCabFile(int handle, void* destination, UINT count, int& error) {
    int result = CabRuntimeFile::Read(handle, destination, count, error);
    if (result == -1) {
        CZString text;
        text.Format(u"CabFile::ReadCabFile(0x%p, 0x%p, %ld bytes): _read returned -1! errno=%ld %s ",
                    AsPointer(handle), destination, static_cast<LONG>(count), static_cast<LONG>(error),
                    LastErrorText().c_str());
        AppendFailure(text);
    }
    return static_cast<UINT>(result);
}

UINT CabFile::WriteCabFile(int handle, const void* source, UINT count, int& error) {
    int result = CabRuntimeFile::Write(handle, source, count, error);
    if (result == -1) {
        CZString text;
        text.Format(u"CabFile::WriteCabFile(0x%p, 0x%p, %ld bytes): _write returned -1! errno=%ld %s ",
                    AsPointer(handle), source, static_cast<LONG>(count), static_cast<LONG>(error),
                    LastErrorText().c_str());
        AppendFailure(text);
    }
    return static_cast<UINT>(result);
}

LONG CabFile::SeekCabFile(int handle, LONG offset, int origin, int& error) {
    LONG result = CabRuntimeFile::Seek(handle, offset, origin, error);
    if (result == -1) {
        CZString text;
        text.Format(u"CabFile::SeekCabFile(0x%p, %ld, 0x%x): _lseek -1! errno=%ld %s ", AsPointer(handle), offset,
                    origin, static_cast<LONG>(error), LastErrorText().c_str());
        AppendFailure(text);
    }
    return result;
}

int CabFile::DoCloseCabFile(int handle, int& error) {
    int result = CabRuntimeFile::Close(handle, error);
    if (result == -1) {
        CZString text;
        text.Format(u"CabFile::DoCloseCabFile(0x%p): _close returned -1! errno=%ld %s ", AsPointer(handle),
                    static_cast<LONG>(error), LastErrorText().c_str());
        AppendFailure(text);
    }
    return result;
}

int CabFile::DeleteCabFile(int& error) {
    if (GetPathAndFileName().IsEmpty()) {
        AppendFailure(CZString(u"CabFile::DeleteCabFile(): The filename hasn't been specified, yet! "));
        return -1;
    }
    char name[kNameBufferSize];
    if (!GetPathAndFileName(name, sizeof name)) {
        error = CabRuntimeFile::kErrorInvalid;
        return -1;
    }
    int closeError = 0;
    CloseAllFileHandles(closeError);
    int result = CabRuntimeFile::Remove(name, error);
    if (result == -1) {
        CZString text;
        text.Format(u"CabFile::DeleteCabFile(%S): remove -1! errno=%ld %s ", name, static_cast<LONG>(error),
                    LastErrorText().c_str());
        AppendFailure(text);
    }
    return result;
}

int CabFile::GetOpenInfo(USHORT& date, USHORT& time, USHORT& attributes, int& error) {
    CZString name = GetPathAndFileName();
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    CZString text;
    if (file == INVALID_HANDLE_VALUE) {
        text.Format(u"CabFile::GetOpenInfo(): Failed to open the file, '%s', with CreateFile()! %s ", name.c_str(),
                    LastErrorText().c_str());
        AppendFailure(text);
        return -1;
    }
    FILETIME lastWrite{};
    if (!GetFileTime(file, nullptr, nullptr, &lastWrite)) {
        text.Format(u"CabFile::GetOpenInfo(): Failed to get file information for the file, '%s', using handle "
                    u"0x%p with GetFileInformationByHandle()! %s ",
                    name.c_str(), file, LastErrorText().c_str());
        AppendFailure(text);
        CloseHandle(file);
        return -1;
    }
    ToDosDateTime(lastWrite, date, time);
    DWORD fileAttributes = GetFileAttributesW(name.c_str());
    attributes = fileAttributes == INVALID_FILE_ATTRIBUTES
                     ? 0
                     : static_cast<USHORT>(fileAttributes & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH));
    CloseHandle(file);
    return OpenCabFile(_O_BINARY | _O_RDONLY, _S_IREAD | _S_IWRITE, error);
}

std::unique_ptr<CabAbstractFile> CabFile::GetTempCabFile(char* nameBuffer, int bufferSize) {
    CZString text;
    WCHAR path[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, path);
    CZString pathText(path);
    if (length == 0 || length > MAX_PATH || bufferSize <= 0 ||
        pathText.GetAsMultiByte(nameBuffer, static_cast<unsigned>(bufferSize)) == 0) {
        text.Format(u"CabFile::GetTempCabFile(): Failed to get a temporary path in the buffer of size %ld! "
                    u"GetTempPathA returned %ld. %s ",
                    static_cast<LONG>(bufferSize), static_cast<LONG>(length), LastErrorText().c_str());
        AppendFailure(text);
        return nullptr;
    }
    if (!CreateDirectoryW(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        text.Format(u"CabFile::GetTempCabFile(): Failed to create the '%S' directory! %s ", nameBuffer,
                    LastErrorText().c_str());
        AppendFailure(text);
        return nullptr;
    }
    WCHAR tempName[MAX_PATH + 1] = {};
    if (GetTempFileNameW(path, u"FCI", 0, tempName) == 0 ||
        CZString(tempName).GetAsMultiByte(nameBuffer, static_cast<unsigned>(bufferSize)) == 0) {
        text.Format(u"CabFile::GetTempCabFile(): Failed to get a temporary filename in the '%s' directory! %s ",
                    path, LastErrorText().c_str());
        AppendFailure(text);
        return nullptr;
    }
    if (!DeleteFileW(tempName)) {
        text.Format(u"CabFile::GetTempCabFile(): Failed to remove the temporary file, '%S', after getting the "
                    u"name! %s ",
                    nameBuffer, LastErrorText().c_str());
        AppendFailure(text);
        return nullptr;
    }
    return std::make_unique<CabFile>(nameBuffer, GetErrorDetailsLocation(), false);
}
