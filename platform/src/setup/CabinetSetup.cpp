// SetupIterateCabinetW on the cabinet reader, over the layer's file calls.
#include <ctime>
#include <string>
#include "platform/src/setup/CabinetReader.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/setup/WinSetupApi.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

using kqcab::CabinetFileEntry;

class HandleSource : public kqcab::CabinetSource {
public:
    explicit HandleSource(HANDLE file) : m_file(file) {}

    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
        LARGE_INTEGER position;
        position.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(m_file, position, nullptr, FILE_BEGIN)) return false;
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 0x100000));
            DWORD got = 0;
            if (!ReadFile(m_file, out, chunk, &got, nullptr) || got == 0) return false;
            out += got;
            size -= got;
        }
        return true;
    }

    std::int64_t Size() override {
        LARGE_INTEGER size;
        return GetFileSizeEx(m_file, &size) ? size.QuadPart : -1;
    }

private:
    HANDLE m_file;
};

struct HandleCloser {
    HANDLE handle;
    ~HandleCloser() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

std::u16string NameOf(const CabinetFileEntry& file) {
    const UINT codePage = (file.attributes & _A_NAME_IS_UTF) ? CP_UTF8 : CP_ACP;
    const int count = static_cast<int>(file.name.size());
    if (count == 0) return std::u16string();
    const int needed = MultiByteToWideChar(codePage, 0, file.name.data(), count, nullptr, 0);
    std::u16string name(static_cast<std::size_t>(needed > 0 ? needed : 0), u'\0');
    if (needed > 0) MultiByteToWideChar(codePage, 0, file.name.data(), count, name.data(), needed);
    return name;
}

// A name that stays below whatever folder the callback puts it in: relative,
// no drive or stream, no empty, "." or ".." component.
bool IsContainedName(const std::u16string& name) {
    if (name.empty() || name.find(u':') != std::u16string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find_first_of(u"\\/", start);
        const std::u16string part = name.substr(start, end == std::u16string::npos ? end : end - start);
        if (part.find_first_not_of(u". ") == std::u16string::npos) return false;
        if (end == std::u16string::npos) return true;
        start = end + 1;
    }
}

// The entry's DOS date and time, read as local time, as a UTC FILETIME.
bool DosTimeToUtc(WORD date, WORD time, FILETIME& out) {
    std::tm local{};
    local.tm_year = ((date >> 9) & 0x7F) + 80;
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = (time >> 11) & 0x1F;
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_sec = (time & 0x1F) * 2;
    local.tm_isdst = -1;
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday == 0 || local.tm_hour > 23 || local.tm_min > 59 ||
        local.tm_sec > 59)
        return false;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return false;
    const ULONGLONG ticks = (static_cast<ULONGLONG>(seconds) + 11644473600ull) * 10000000ull;
    out.dwLowDateTime = static_cast<DWORD>(ticks);
    out.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return true;
}

// Writes one file to target: NO_ERROR, the file error, or ERROR_INVALID_DATA
// when the cabinet's data are damaged (the iteration then stops).
DWORD ExtractTo(kqcab::CabinetReader& reader, const CabinetFileEntry& file, const WCHAR* target, bool& damaged) {
    damaged = false;
    if (target[0] == 0) return ERROR_INVALID_PARAMETER;
    HandleCloser out{CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (out.handle == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD error = NO_ERROR;
    const FDIERROR result = reader.Extract(file, [&](const std::uint8_t* data, std::size_t size) {
        DWORD wrote = 0;
        if (WriteFile(out.handle, data, static_cast<DWORD>(size), &wrote, nullptr) && wrote == size) return true;
        error = GetLastError() != NO_ERROR ? GetLastError() : ERROR_WRITE_FAULT;
        return false;
    });
    if (result != FDIERROR_NONE && result != FDIERROR_TARGET_FILE) {
        damaged = true;
        error = ERROR_INVALID_DATA;
    }
    FILETIME written;
    if (error == NO_ERROR && DosTimeToUtc(file.date, file.time, written) &&
        !SetFileTime(out.handle, nullptr, nullptr, &written))
        error = GetLastError();
    CloseHandle(out.handle);
    out.handle = INVALID_HANDLE_VALUE;
    if (error != NO_ERROR) DeleteFileW(target);
    return error;
}

}  // namespace

BOOL SetupIterateCabinetW(PCWSTR CabinetFile, DWORD Reserved, PSP_FILE_CALLBACK_W MsgHandler, PVOID Context) {
    if (!CabinetFile || !MsgHandler || Reserved != 0) return Fail(ERROR_INVALID_PARAMETER);
    HandleCloser cabinet{CreateFileW(CabinetFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (cabinet.handle == INVALID_HANDLE_VALUE) return FALSE;  // CreateFileW's error stands

    HandleSource source(cabinet.handle);
    kqcab::CabinetReader reader(source);
    const FDIERROR directory = reader.ReadDirectory();
    if (directory == FDIERROR_ALLOC_FAIL) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    if (directory != FDIERROR_NONE) return Fail(ERROR_INVALID_DATA);
    const kqcab::CabinetHeader& header = reader.Header();
    if (header.flags & (kqcab::kFlagPrevCabinet | kqcab::kFlagNextCabinet)) return Fail(ERROR_NOT_SUPPORTED);
    std::vector<std::u16string> names;
    for (const CabinetFileEntry& file : reader.Files()) {
        if (file.folder >= reader.Folders().size()) return Fail(ERROR_NOT_SUPPORTED);
        names.push_back(NameOf(file));
        if (!IsContainedName(names.back())) return Fail(ERROR_INVALID_DATA);
    }

    const std::u16string path = CabinetFile;
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
    const std::u16string fileName = slash == std::u16string::npos ? path : path.substr(slash + 1);
    CABINET_INFO_W info{folder.c_str(), fileName.c_str(), u"", header.setId, header.cabinetNumber};
    const UINT started = MsgHandler(Context, SPFILENOTIFY_CABINETINFO, reinterpret_cast<UINT_PTR>(&info), 0);
    if (started != NO_ERROR) return Fail(started);

    for (std::size_t i = 0; i < reader.Files().size(); ++i) {
        const CabinetFileEntry& file = reader.Files()[i];
        FILE_IN_CABINET_INFO_W entry{};
        entry.NameInCabinet = names[i].c_str();
        entry.FileSize = file.size;
        entry.DosDate = file.date;
        entry.DosTime = file.time;
        entry.DosAttribs = file.attributes;
        SetLastError(NO_ERROR);
        const UINT answer = MsgHandler(Context, SPFILENOTIFY_FILEINCABINET, reinterpret_cast<UINT_PTR>(&entry),
                                       reinterpret_cast<UINT_PTR>(CabinetFile));
        if (answer == FILEOP_SKIP) continue;
        if (answer != FILEOP_DOIT) {
            const DWORD error = GetLastError();
            return Fail(answer == FILEOP_ABORT && error != NO_ERROR ? error : ERROR_OPERATION_ABORTED);
        }
        entry.FullTargetName[MAX_PATH - 1] = 0;
        bool damaged = false;
        const DWORD error = ExtractTo(reader, file, entry.FullTargetName, damaged);
        if (damaged) return Fail(ERROR_INVALID_DATA);
        FILEPATHS_W paths{entry.FullTargetName, CabinetFile, error, 0};
        const UINT done = MsgHandler(Context, SPFILENOTIFY_FILEEXTRACTED, reinterpret_cast<UINT_PTR>(&paths), 0);
        if (done != NO_ERROR) return Fail(done);
    }
    SetLastError(NO_ERROR);
    return TRUE;
}
