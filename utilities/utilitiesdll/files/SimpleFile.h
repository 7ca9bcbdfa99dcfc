#pragma once
// Whole-file and ranged file access by name. Every operation opens the file,
// does its work and closes it again; no handle is kept between calls.
// Failures raise ExceptionCreateFileForReading/-Writing, ExceptionReadFile
// or ExceptionWriteFile, whose message names the file (its Windows path) and
// the system's error text.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API SimpleFile {
public:
    enum _CharacterEncodingMode : int {
        RawBytes = 0,
        // Whole-file reads drop one leading byte-order mark (UTF-32 BE/LE,
        // UTF-16 BE/LE, UTF-8, tested in that order).
        SkipByteOrderMark = 1
    };

    SimpleFile(const CZString& fullFileName, _CharacterEncodingMode mode);
    ~SimpleFile();
    SimpleFile(const SimpleFile&) = delete;
    SimpleFile& operator=(const SimpleFile&) = delete;

    CZString GetFullFileName() const { return m_fullFileName; }
    // True when the file opens for reading, or is held by another open
    // without read sharing. Never raises.
    bool FileExists() const;
    static bool DoesFileExist(const CZString& fileName);

    // Replaces the whole file. The bytes go to a temporary file in the same
    // folder that then replaces the old one, so a failure leaves the old
    // content (and no temporary file) behind. The replacement fails, with
    // ExceptionCreateFileForWriting, for a read-only file and while another
    // handle holds the file without FILE_SHARE_DELETE.
    void WriteTheFile(const ByteBuffer& bytes);
    // Writes count bytes at offset into an existing or new file, keeping the
    // rest; shareMode goes unchanged to CreateFileW.
    void WriteToTheFile(DWORD shareMode, DWORD offset, DWORD count, const BYTE* bytes);
    // The whole file; in SkipByteOrderMark mode without its byte-order mark.
    void ReadTheFile(ByteBuffer& bytes);
    // Exactly count bytes from offset; a range past the end raises
    // ExceptionReadFile. The encoding mode does not apply.
    void ReadFromTheFile(DWORD shareMode, DWORD offset, DWORD count, ByteBuffer& bytes);

private:
    CZString m_fullFileName;
    _CharacterEncodingMode m_mode;
};
