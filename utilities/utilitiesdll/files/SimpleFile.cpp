#include "utilities/utilitiesdll/files/SimpleFile.h"

#include <cstring>
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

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

// The system's reason for the call that just failed.
CZString LastErrorText() { return ZelorExceptionSupport::SystemErrorText(GetLastError()); }

// Why a transfer of count bytes that moved done stopped: the system's reason
// when the call failed, the short count when it did not.
CZString TransferFailure(BOOL ok, DWORD done, DWORD count) {
    if (!ok) return LastErrorText();
    CZString text;
    text.Format(u"only %lu of %lu bytes were transferred", done, count);
    return text;
}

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
    const CZString folder = FolderOf(m_fullFileName);
    if (GetTempFileNameW(folder.c_str(), u"~sf", 0, temporaryName) == 0) {
        ZLR_THROW(ExceptionCreateFileForWriting, u"cannot write %s: no temporary file can be made in %s: %s",
                  m_fullFileName.c_str(), folder.c_str(), LastErrorText().c_str());
    }
    TemporaryFile temporary{CZString(temporaryName)};
    {
        FileHandle file(CreateFileW(temporary.Name().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) {
            ZLR_THROW(ExceptionCreateFileForWriting, u"cannot write %s: its temporary file %s cannot be created: %s",
                      m_fullFileName.c_str(), temporary.Name().c_str(), LastErrorText().c_str());
        }
        const DWORD count = static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        BOOL ok = WriteFile(file.Get(), bytes.data(), count, &written, nullptr);
        if (!ok || written != count) {
            ZLR_THROW(ExceptionWriteFile, u"cannot write %lu bytes for %s into %s: %s", count,
                      m_fullFileName.c_str(), temporary.Name().c_str(), TransferFailure(ok, written, count).c_str());
        }
    }
    // The old file stays until the complete new one replaces it; a target
    // that could not have been opened for writing (read-only, a folder, held
    // without sharing) refuses the replacement the same way.
    if (!MoveFileExW(temporary.Name().c_str(), m_fullFileName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ZLR_THROW(ExceptionCreateFileForWriting, u"cannot replace %s: %s", m_fullFileName.c_str(),
                  LastErrorText().c_str());
    }
    temporary.Release();
}

void SimpleFile::WriteToTheFile(DWORD shareMode, DWORD offset, DWORD count, const BYTE* bytes) {
    FileHandle file(CreateFileW(m_fullFileName.c_str(), GENERIC_WRITE, shareMode, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        ZLR_THROW(ExceptionCreateFileForWriting, u"cannot open %s for writing: %s", m_fullFileName.c_str(),
                  LastErrorText().c_str());
    }
    LONG high = 0;
    SetLastError(NO_ERROR);
    if (SetFilePointer(file.Get(), static_cast<LONG>(offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
        ZLR_THROW(ExceptionWriteFile, u"cannot move to offset %lu of %s: %s", offset, m_fullFileName.c_str(),
                  LastErrorText().c_str());
    }
    DWORD written = 0;
    BOOL ok = WriteFile(file.Get(), bytes, count, &written, nullptr);
    if (!ok || written != count) {
        ZLR_THROW(ExceptionWriteFile, u"cannot write %lu bytes at offset %lu of %s: %s", count, offset,
                  m_fullFileName.c_str(), TransferFailure(ok, written, count).c_str());
    }
}

void SimpleFile::ReadTheFile(ByteBuffer& bytes) {
    FileHandle file(CreateFileW(m_fullFileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        ZLR_THROW(ExceptionCreateFileForReading, u"cannot open %s for reading: %s", m_fullFileName.c_str(),
                  LastErrorText().c_str());
    }
    SetLastError(NO_ERROR);
    const DWORD size = GetFileSize(file.Get(), nullptr);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        ZLR_THROW(ExceptionCreateFileForReading, u"cannot read the size of %s: %s", m_fullFileName.c_str(),
                  LastErrorText().c_str());
    }
    bytes.assign(size, 0);
    DWORD read = 0;
    BOOL ok = ReadFile(file.Get(), bytes.data(), size, &read, nullptr);
    if (!ok || read != size) {
        ZLR_THROW(ExceptionReadFile, u"cannot read the %lu bytes of %s: %s", size, m_fullFileName.c_str(),
                  TransferFailure(ok, read, size).c_str());
    }
    file.Close();
    if (m_mode == SkipByteOrderMark) RemoveByteOrderMark(bytes);
}

void SimpleFile::ReadFromTheFile(DWORD shareMode, DWORD offset, DWORD count, ByteBuffer& bytes) {
    FileHandle file(CreateFileW(m_fullFileName.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        ZLR_THROW(ExceptionCreateFileForReading, u"cannot open %s for reading: %s", m_fullFileName.c_str(),
                  LastErrorText().c_str());
    }
    LONG high = 0;
    SetLastError(NO_ERROR);
    if (SetFilePointer(file.Get(), static_cast<LONG>(offset), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
        ZLR_THROW(ExceptionReadFile, u"cannot move to offset %lu of %s: %s", offset, m_fullFileName.c_str(),
                  LastErrorText().c_str());
    }
    bytes.assign(count, 0);
    DWORD read = 0;
    BOOL ok = ReadFile(file.Get(), bytes.data(), count, &read, nullptr);
    if (!ok || read != count) {
        ZLR_THROW(ExceptionReadFile, u"cannot read %lu bytes at offset %lu of %s: %s", count, offset,
                  m_fullFileName.c_str(), TransferFailure(ok, read, count).c_str());
    }
}
