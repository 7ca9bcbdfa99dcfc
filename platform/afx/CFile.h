#pragma once
// A file through the platform's file calls (Windows-form paths). Open
// answers FALSE and fills the exception it is given; Read, Write, Seek and
// Close throw CFileException on a failure.
#include <string>
#include <utility>

#include "platform/files/WinFile.h"
#include "platform/afx/CObject.h"

class CFileException : public CObject {
public:
    CFileException(DWORD osError, std::u16string fileName) : m_lOsError(osError), m_strFileName(std::move(fileName)) {}
    CFileException() = default;
    DWORD m_lOsError = 0;  // the system's error code
    std::u16string m_strFileName;
};

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    ~CFile() override;  // closes, ignoring failures
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    BOOL Open(LPCWSTR path, UINT flags, CFileException* error = nullptr);
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG GetLength() const;
    void Close();
    const std::u16string& GetFilePath() const { return m_path; }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

private:
    [[noreturn]] void Fail() const;
    std::u16string m_path;
};
