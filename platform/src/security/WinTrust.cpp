// WinVerifyTrust: a detached CMS signature in the file's trailer, verified
// with libcrypto (bound on the first check) against the authorities of the machine's "ExtraCAFile".
#include "platform/security/WinTrust.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/src/security/CryptoLibrary.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"

namespace {

// Checks a file whose end carries its own signature: content first, then the DER signature, its
// length in four bytes and this mark. WinVerifyTrust screens the request, reads the whole file and
// loads libcrypto before VerifySignedBytes splits the bytes and verifies them. The authorities
// come from a registry setting read anew for each signature that parses. A file without a
// well-formed signature gets a different verdict from one whose signature or signer is not
// accepted.
constexpr char kMark[] = "KQCMSSIG";
// Leaves out the literal's terminating null, which is not in the file.
constexpr size_t kMarkSize = 8;
constexpr size_t kTrailerSize = kMarkSize + 4;
// A file larger than this is not read whole (no package is).
constexpr std::streamoff kLargestFile = std::streamoff(1) << 31;

// Returns an empty string when the key or value is absent, has another type or cannot be read.
std::u16string ExtraCaSetting() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\WinTrust", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::u16string();
    std::u16string value;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only fetches type and size; at least one character must be there.
    if (RegQueryValueExW(key, u"ExtraCAFile", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(WCHAR)) {
        // The extra zeroed character ends the string even if the stored value has no terminator:
        // 10 bytes get 6 characters of room.
        std::vector<WCHAR> data(size / sizeof(WCHAR) + 1, 0);
        if (RegQueryValueExW(key, u"ExtraCAFile", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS)
            value = data.data();
    }
    RegCloseKey(key);
    return value;
}

// The deleters call through the loaded library's entries, so their pointers may exist only after
// Load has succeeded.
struct StoreFree {
    void operator()(X509_STORE* store) const { kqcrypto::Crypto().store_free(store); }
};
struct CmsFree {
    void operator()(CMS_ContentInfo* cms) const { kqcrypto::Crypto().cms_free(cms); }
};
struct BioFree {
    void operator()(BIO* bio) const { kqcrypto::Crypto().bio_free(bio); }
};
// The signers as the untyped stack libcrypto's stack calls take.
const OPENSSL_STACK* Stack(const STACK_OF(X509) * signers) { return reinterpret_cast<const OPENSSL_STACK*>(signers); }
// Frees the stack alone; the certificates in it still belong to the CMS structure.
struct SignersFree {
    void operator()(STACK_OF(X509) * signers) const {
        kqcrypto::Crypto().sk_free(const_cast<OPENSSL_STACK*>(Stack(signers)));
    }
};

// The authorities of the setting's file; null when none is set or loads.
std::unique_ptr<X509_STORE, StoreFree> Authorities() {
    const kqcrypto::Entries& crypto = kqcrypto::Crypto();
    const std::u16string setting = ExtraCaSetting();
    std::string file;
    // An unset setting yields no store, and the caller then trusts no signer.
    if (setting.empty() || !PlatformWindowsPathToLinux(setting.c_str(), file)) return nullptr;
    std::unique_ptr<X509_STORE, StoreFree> store(crypto.store_new());
    if (!store || crypto.store_load_file(store.get(), file.c_str()) != 1) return nullptr;
    // The chain is checked for any purpose; code signing is checked below.
    crypto.store_set_purpose(store.get(), X509_PURPOSE_ANY);
    return store;
}

// The extended usage must be present and name code signing, while plain key usage counts only if
// the certificate has it. A certificate with code signing and no key usage passes; one with no
// extended usage fails.
bool MaySignCode(X509* certificate) {
    const kqcrypto::Entries& crypto = kqcrypto::Crypto();
    const uint32_t flags = crypto.get_extension_flags(certificate);
    if ((flags & EXFLAG_XKUSAGE) == 0 || (crypto.get_extended_key_usage(certificate) & XKU_CODE_SIGN) == 0) return false;
    return (flags & EXFLAG_KUSAGE) == 0 || (crypto.get_key_usage(certificate) & KU_DIGITAL_SIGNATURE) != 0;
}

}  // namespace

// The bytes' verdict, as WinVerifyTrust answers for a file holding them.
static LONG VerifySignedBytes(const std::vector<unsigned char>& bytes) {
    const kqcrypto::Entries& crypto = kqcrypto::Crypto();
    if (bytes.size() < kTrailerSize || std::memcmp(bytes.data() + bytes.size() - kMarkSize, kMark, kMarkSize) != 0)
        return TRUST_E_NOSIGNATURE;
    // The length is little-endian: bytes 00 10 00 00 mean 4096. In a file of 10000 bytes the
    // content is then 10000 - 12 - 4096 = 5892 bytes.
    const unsigned char* length = bytes.data() + bytes.size() - kTrailerSize;
    const size_t derSize = static_cast<size_t>(length[0]) | static_cast<size_t>(length[1]) << 8 |
                           static_cast<size_t>(length[2]) << 16 | static_cast<size_t>(length[3]) << 24;
    // Must come before the subtraction below, which would wrap for a length larger than the file.
    if (derSize == 0 || derSize > bytes.size() - kTrailerSize) return TRUST_E_NOSIGNATURE;
    const size_t contentSize = bytes.size() - kTrailerSize - derSize;
    const unsigned char* der = bytes.data() + contentSize;
    std::unique_ptr<CMS_ContentInfo, CmsFree> cms(crypto.d2i_cms(nullptr, &der, static_cast<long>(derSize)));
    // Parsing advances der, so comparing it with the signature's end rejects stray bytes after the
    // structure.
    if (!cms || der != bytes.data() + contentSize + derSize || crypto.obj2nid(crypto.cms_get0_type(cms.get())) != NID_pkcs7_signed ||
        crypto.cms_is_detached(cms.get()) != 1)
        return TRUST_E_NOSIGNATURE;
    // Looked up only once a signature has parsed, so an unsigned file is reported as such even
    // where no authorities are set.
    std::unique_ptr<X509_STORE, StoreFree> store = Authorities();
    if (!store) return TRUST_E_SUBJECT_NOT_TRUSTED;
    // The size fits an int: the file is at most 2^31 bytes, and the trailer and a signature of at
    // least one byte come off that. The buffer is not copied, so bytes must outlive it.
    std::unique_ptr<BIO, BioFree> content(crypto.bio_new_mem_buf(bytes.data(), static_cast<int>(contentSize)));
    // The binary flag keeps line endings from being translated, which would change the digest.
    if (!content || crypto.cms_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1)
        return TRUST_E_SUBJECT_NOT_TRUSTED;
    // Signers are known only after a successful verification, hence the order.
    std::unique_ptr<STACK_OF(X509), SignersFree> signers(crypto.cms_get0_signers(cms.get()));
    if (!signers || crypto.sk_num(Stack(signers.get())) == 0) return TRUST_E_SUBJECT_NOT_TRUSTED;
    // One signer without the code signing right fails the whole file.
    for (int i = 0; i < crypto.sk_num(Stack(signers.get())); ++i)
        if (!MaySignCode(static_cast<X509*>(crypto.sk_value(Stack(signers.get()), i)))) return TRUST_E_SUBJECT_NOT_TRUSTED;
    return 0;
}

LONG WinVerifyTrust(HWND, GUID* action, LPVOID data) {
    if (action == nullptr || !IsEqualGUID(*action, WINTRUST_ACTION_GENERIC_VERIFY_V2)) return TRUST_E_PROVIDER_UNKNOWN;
    auto* trust = static_cast<WINTRUST_DATA*>(data);
    if (trust == nullptr) return HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER);
    // Nothing is kept between calls for a close request to release.
    if (trust->dwStateAction == WTD_STATEACTION_CLOSE) return 0;
    if (trust->dwUnionChoice != WTD_CHOICE_FILE || trust->pFile == nullptr || trust->pFile->pcwszFilePath == nullptr)
        return TRUST_E_SUBJECT_FORM_UNKNOWN;
    std::string path;
    if (!PlatformWindowsPathToLinux(trust->pFile->pcwszFilePath, path)) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    // Opening at the end makes tellg give the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kLargestFile) return TRUST_E_NOSIGNATURE;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and is then found too short for a trailer.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    // Without libcrypto no signature can be checked.
    if (kqcrypto::Load() == nullptr) return TRUST_E_PROVIDER_UNKNOWN;
    return VerifySignedBytes(bytes);
}
