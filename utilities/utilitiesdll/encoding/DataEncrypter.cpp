#include "utilities/utilitiesdll/encoding/DataEncrypter.h"

#include <memory>
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/MachineRegistry.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

const WCHAR* const DataEncrypter::kSimple1KeyPath = u"Software\\Zelor\\PrinterDriver";
const WCHAR* const DataEncrypter::kSimple1KeyValue = u"ZelorSimple1Key";

DATA_BLOB DataEncrypter::m_dbEntropy = {0, nullptr};

namespace {

// Shared with the devices that undo the scramble: changing it breaks them.
const unsigned char kDefaultSimple1Key[30] = {0x5A, 0x3C, 0x96, 0x21, 0xE7, 0x48, 0xB3, 0x0F, 0x6D, 0xC2,
                                              0x19, 0x84, 0xF5, 0x2E, 0x7B, 0xA0, 0x53, 0xD9, 0x36, 0x8E,
                                              0x41, 0xBC, 0x07, 0x6A, 0xE3, 0x95, 0x28, 0xCF, 0x74, 0x1D};

// Built once and kept for the life of the process, so no blob ever points
// at a destroyed buffer.
const ByteBuffer& Entropy() {
    static const ByteBuffer entropy = [] {
        ByteBuffer bytes;
        bytes.append(ByteBuffer::createCountedStringFormatFromString(u"PrinterDriver"));
        bytes.append(ByteBuffer::createFromByteValue(0x5C));
        bytes.append(ByteBuffer::createCountedStringFormatFromString(u"UserValues"));
        bytes.append(ByteBuffer::createFromByteValue(0xA3));
        bytes.append(ByteBuffer::createCountedStringFormatFromString(u"V5.0"));
        return bytes;
    }();
    return entropy;
}

ByteBuffer Simple1Key() {
    ByteBuffer key;
    try {
        if (const MachineRegistryAccess* registry = MachineRegistry())
            key = registry->machineBytes(DataEncrypter::kSimple1KeyPath, DataEncrypter::kSimple1KeyValue);
    } catch (...) {
        key.clear();
    }
    if (key.empty()) key.setWithLpbyte(kDefaultSimple1Key, sizeof(kDefaultSimple1Key));
    return key;
}

// Copies the system's output block and releases it.
ByteBuffer TakeOutput(DATA_BLOB& out) {
    ByteBuffer result(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

DATA_BLOB BlobOf(const ByteBuffer& bytes) {
    return DATA_BLOB{static_cast<DWORD>(bytes.size()), const_cast<BYTE*>(bytes.data())};
}

}  // namespace

DataEncrypter::DataEncrypter() {
    // Set once, so constructors on several threads do not race on the blob.
    static const bool entropySet = (m_dbEntropy = BlobOf(Entropy()), true);
    (void)entropySet;
}

DataEncrypter::~DataEncrypter() = default;

ByteBuffer DataEncrypter::Encrypt(const ByteBuffer& clear, DWORD flags) {
    DataEncrypter ensureEntropy;
    DATA_BLOB in = BlobOf(clear);
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, u"Zelor user value", &m_dbEntropy, nullptr, nullptr, flags, &out))
        ZLR_THROW(ExceptionDataEncrypterFailure, u"cannot protect a value: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    return TakeOutput(out);
}

ByteBuffer DataEncrypter::EncryptBytes(const ByteBuffer& clear) { return Encrypt(clear, 0); }

ByteBuffer DataEncrypter::EncryptBytesForMachine(const ByteBuffer& clear) {
    return Encrypt(clear, CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_UI_FORBIDDEN);
}

ByteBuffer DataEncrypter::DecryptBytes(const ByteBuffer& blob) {
    DataEncrypter ensureEntropy;
    DATA_BLOB in = BlobOf(blob);
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, &m_dbEntropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        ZLR_THROW(ExceptionDataEncrypterFailure, u"cannot unprotect a value: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    return TakeOutput(out);
}

ByteBuffer DataEncrypter::EncryptString(const CZString& text) {
    ByteBuffer bytes;
    bytes.append(text);
    return EncryptBytes(bytes);
}

CZString DataEncrypter::DecryptString(const ByteBuffer& blob) { return DecryptBytes(blob).getAsStringValue(); }

ByteBuffer DataEncrypter::Simple1(const CZString& text) {
    ByteBuffer key = Simple1Key();
    ByteBuffer result;
    int length = text.GetLength();
    result.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        result.push_back(static_cast<unsigned char>((text[i] & 0xFF) ^ key[static_cast<size_t>(i) % key.size()]));
    return result;
}

ByteBuffer DataEncrypter::EncryptStringWithZelorSimple1(const CZString& text) { return Simple1(text); }

ByteBuffer DataEncrypter::DecryptStringWithZelorSimple1(const CZString& scrambled) { return Simple1(scrambled); }
