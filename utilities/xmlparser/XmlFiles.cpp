/*
 * Checks for and loads whole files through Win32 calls, reporting failures as exceptions that
 * carry the path and, for a failed call, the system's error text. ReadXmlFile sizes its buffer
 * from the file size, then fills it in a loop, while FileHandle closes the handle on return and on
 * each throw.
 */
#include "utilities/xmlparser/XmlFiles.h"

#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

}  // namespace

bool XmlFileExists(const CZString& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A path whose attributes cannot be read, for whatever reason, also counts as not existing.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ByteBuffer ReadXmlFile(const CZString& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        ZLR_THROW(ExceptionCreateFileForReading, u"cannot open %s for reading: %s", path.c_str(),
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size)) {
        ZLR_THROW(ExceptionReadFile, u"cannot read the size of %s: %s", path.c_str(),
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    // 2147483647 bytes still pass and one more throws, which keeps the sizes below within a DWORD.
    if (size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) {
        ZLR_THROW(ExceptionReadFile, u"cannot read %s: its %I64d bytes are more than an XML file may hold",
                  path.c_str(), static_cast<long long>(size.QuadPart));
    }
    ByteBuffer bytes(static_cast<size_t>(size.QuadPart), 0);
    DWORD done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr)) {
            ZLR_THROW(ExceptionReadFile, u"cannot read %s after %lu bytes: %s", path.c_str(), done,
                      ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
        }
        // End of file before the expected size: with 100 bytes expected and 60 read, the resize
        // drops the 40 zero bytes left over.
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}
