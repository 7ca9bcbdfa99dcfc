#include "utilities/utilitiesdll/SimpleFile.h"

#include <cstring>
#include "utilities/debuggingandexceptions/ThrowSupport.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinThread.h"

namespace {

// Closes the handle on every way out of an operation.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }
    void Close() {
        if (IsValid()) CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

// Deletes the temporary file of a rewrite unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const CZString& name) : m_name(name) {}
    ~TemporaryFile() {
        if (!m_name.IsEmpty()) DeleteFileW(m_name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const CZString& Name() const { return m_name; }
    void Release() { m_name.Empty(); }

private:
    CZString m_name;
};

CZString FolderOf(const CZString& fileName) {
    int slash = fileName.ReverseFind(u'\\');
    int other = fileName.ReverseFind(u'/');
    if (other > slash) slash = other;
    if (slash < 0) return CZString(u".");
    if (slash == 0) return fileName.Left(1);
    // "C:\name": the drive's root keeps its backslash.
    if (slash == 2 && fileName.GetAt(1) == u':') return fileName.Left(3);
    return fileName.Left(slash);
}

struct ByteOrderMark {
    unsigned char bytes[4];
    size_t length;
};
// In the order they are tested: the UTF-32 marks start with the UTF-16 ones.
const ByteOrderMark kByteOrderMarks[] = {
    {{0x00, 0x00, 0xFE, 0xFF}, 4}, {{0xFF, 0xFE, 0x00, 0x00}, 4}, {{0xFE, 0xFF}, 2},
    {{0xFF, 0xFE}, 2},             {{0xEF, 0xBB, 0xBF}, 3},
};

void RemoveByteOrderMark(ByteBuffer& bytes) {
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (bytes.size() >= mark.length && std::memcmp(bytes.data(), mark.bytes, mark.length) == 0) {
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(mark.length));
            return;
        }
    }
}

}  // namespace

SimpleFile::SimpleFile(const CZString& fullFileName, _CharacterEncodingMode mode)
    : m_fullFileName(fullFileName), m_mode(mode) {}

SimpleFile::~SimpleFile() = default;

bool SimpleFile::FileExists() const {
    FileHandle file(CreateFileW(m_fullFileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsValid()) return true;
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool SimpleFile::DoesFileExist(const CZString& fileName) {
    return SimpleFile(fileName, RawBytes).FileExists();
}

void SimpleFile::WriteTheFile(const ByteBuffer& bytes) {
    WCHAR temporaryName[MAX_PATH] = {};
    if (GetTempFileNameW(FolderOf(m_fullFileName).c_str(), u"~sf", 0, temporaryName) == 0) {
        ZLR_THROW_EMPTY(ExceptionCreateFileForWriting);
    }
    TemporaryFile temporary{CZString(temporaryName)};
    {
        FileHandle file(CreateFileW(temporary.Name().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) ZLR_THROW_EMPTY(ExceptionCreateFileForWriting);
        const DWORD count = static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data(), count, &written, nullptr) || written != count) {
            ZLR_THROW_EMPTY(ExceptionWriteFile);
        }
    }
    // The old file stays until the complete new one replaces it; a target
    // that could not have been opened for writing (read-only, a folder, held
    // without sharing) refuses the replacement the same way.
    if (!MoveFileExW(temporary.Name().c_str(), m_fullFileName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ZLR_THROW_EMPTY(ExceptionCreateFileForWriting);
    }
    temporary.Release();
}

void SimpleFile::WriteToTheFile(DWORD shareMode, DWORD offset, DWORD count, const BYTE* bytes) {
    FileHandle file(CreateFileW(m_fullFileName.c_str(), GENERIC_WRITE, shareMode, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) ZLR_THROW_EMPTY(ExceptionCreateFileForWriting);
    LONG high = 0;
    SetLastError(NO_ERROR);
    if (SetFilePointer(file.Get(), static_cast<LONG>(offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
        ZLR_THROW_EMPTY(ExceptionWriteFile);
    }
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes, count, &written, nullptr) || written != count) {
        ZLR_THROW_EMPTY(ExceptionWriteFile);
    }
}

void SimpleFile::ReadTheFile(ByteBuffer& bytes) {
    FileHandle file(CreateFileW(m_fullFileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) ZLR_THROW_EMPTY(ExceptionCreateFileForReading);
    SetLastError(NO_ERROR);
    const DWORD size = GetFileSize(file.Get(), nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) ZLR_THROW_EMPTY(ExceptionCreateFileForReading);
    bytes.assign(size, 0);
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data(), size, &read, nullptr) || read != size) {
        ZLR_THROW_EMPTY(ExceptionReadFile);
    }
    file.Close();
    if (m_mode == SkipByteOrderMark) RemoveByteOrderMark(bytes);
}

void SimpleFile::ReadFromTheFile(DWORD shareMode, DWORD offset, DWORD count, ByteBuffer& bytes) {
    FileHandle file(CreateFileW(m_fullFileName.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) ZLR_THROW_EMPTY(ExceptionCreateFileForReading);
    LONG high = 0;
    SetLastError(NO_ERROR);
    if (SetFilePointer(file.Get(), static_cast<LONG>(offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
        ZLR_THROW_EMPTY(ExceptionReadFile);
    }
    bytes.assign(count, 0);
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data(), count, &read, nullptr) || read != count) {
        ZLR_THROW_EMPTY(ExceptionReadFile);
    }
}
