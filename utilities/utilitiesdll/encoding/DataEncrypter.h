#pragma once
// DataEncrypter: values kept from being read at a glance.
//
// EncryptBytes/DecryptBytes (and the string forms) seal data for the calling
// user with the system's data protection and the library's fixed entropy;
// only the same user can open it again. EncryptBytesForMachine seals for
// machine-wide stores: only administrators and the spooler's identity can
// seal or open such data (DecryptBytes opens both kinds). Failures raise
// ExceptionDataEncrypterFailure.
//
// The simple-1 scramble is no protection: it XORs each character's low byte
// with a key byte, in the format the devices undo (the method keyword
// "zelor-simple-1"). The key table is the built-in default below unless the
// machine setting HKEY_LOCAL_MACHINE\Software\Zelor\PrinterDriver, binary
// value "ZelorSimple1Key" (non-empty), gives another one; it repeats for
// texts longer than the key.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/security/WinCrypt.h"

class KQUTIL_API DataEncrypter {
public:
    // Makes sure m_dbEntropy is set. The entropy is process-wide and outlives
    // every instance, so the static operations work with or without one.
    DataEncrypter();
    virtual ~DataEncrypter();

    static ByteBuffer EncryptBytes(const ByteBuffer& clear);
    static ByteBuffer EncryptBytesForMachine(const ByteBuffer& clear);
    static ByteBuffer DecryptBytes(const ByteBuffer& blob);
    static ByteBuffer EncryptString(const CZString& text);
    static CZString DecryptString(const ByteBuffer& blob);

    // One byte per character.
    static ByteBuffer EncryptStringWithZelorSimple1(const CZString& text);
    // scrambled holds one scrambled byte per character; zero characters count
    // (build it with an explicit length). Gives the clear bytes.
    static ByteBuffer DecryptStringWithZelorSimple1(const CZString& scrambled);

    // The setting that replaces the built-in key table.
    static const WCHAR* const kSimple1KeyPath;
    static const WCHAR* const kSimple1KeyValue;

private:
    static ByteBuffer Simple1(const CZString& text);
    static ByteBuffer Encrypt(const ByteBuffer& clear, DWORD flags);

    static DATA_BLOB m_dbEntropy;
};
