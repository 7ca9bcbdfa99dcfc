// CryptProtectData / CryptUnprotectData: AES-256-GCM under a per-user key, or
// the machine key for CRYPTPROTECT_LOCAL_MACHINE.
//
// Blob:       "KQDP" | version | 12-byte nonce | ciphertext | 16-byte tag
//             (version 1: user scope; version 2: machine scope)
// Sealed:     32-bit description length in UTF-16 units | description | data
// Associated: "KQDP" | version | 32-bit SID length | SID text | entropy
//             (machine scope: the SID text is empty)
//
// Keys live in <machine root>/Protect/<SID>.key, the machine key in
// <machine root>/Protect/Machine.key (folder 0700, file 0600, 32 random
// bytes). A key file that is not a regular file owned by this process's Linux
// user, readable by others, or of the wrong size is refused. Only an
// administrator or the local system account (the spooler) may use the
// machine key.
#include "platform/security/WinCrypt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/src/security/CryptoLibrary.h"
#include "platform/src/security/Identity.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace {

constexpr unsigned char kMagic[] = {'K', 'Q', 'D', 'P', 1};
constexpr size_t kHeaderSize = sizeof(kMagic);
constexpr unsigned char kUserScope = 1;
constexpr unsigned char kMachineScope = 2;
constexpr DWORD kKnownFlags = CRYPTPROTECT_UI_FORBIDDEN | CRYPTPROTECT_LOCAL_MACHINE;
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

typedef std::vector<unsigned char> Bytes;

// Callers have loaded libcrypto (kqcrypto::Load) before any key or text exists.
void Wipe(void* bytes, size_t length) { kqcrypto::Crypto().cleanse(bytes, length); }

// Wipes the key when it leaves scope.
struct Key {
    unsigned char bytes[kKeySize];
    ~Key() { Wipe(bytes, sizeof(bytes)); }
};

void AppendDword(Bytes& out, DWORD value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void AppendUtf16(Bytes& out, const std::u16string& text) {
    for (char16_t unit : text) {
        out.push_back(static_cast<unsigned char>(unit & 0xFF));
        out.push_back(static_cast<unsigned char>(unit >> 8));
    }
}

bool ReadAll(int fd, unsigned char* buffer, size_t length) {
    while (length > 0) {
        ssize_t got = read(fd, buffer, length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        buffer += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* buffer, size_t length) {
    while (length > 0) {
        ssize_t put = write(fd, buffer, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        buffer += put;
        length -= static_cast<size_t>(put);
    }
    return true;
}

// 1: key read; 0: no key file; -1: unusable key file (last error set).
int ReadKeyFile(const std::string& path, Key& key) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return 0;
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
              (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(kKeySize) &&
              ReadAll(fd, key.bytes, kKeySize);
    close(fd);
    if (!ok) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return 1;
}

// Writes a new key beside path and links it into place, so a reader never
// sees a partial key and two creators agree on the first one linked.
bool CreateKeyFile(const std::string& path) {
    Key fresh;
    if (kqcrypto::Crypto().rand_bytes(fresh.bytes, kKeySize) != 1) return false;
    static std::atomic<unsigned> counter{0};
    std::string temporary = path + ".new." + std::to_string(getpid()) + "." + std::to_string(++counter);
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, fresh.bytes, kKeySize) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    bool linked = ok && link(temporary.c_str(), path.c_str()) == 0;
    bool raced = ok && !linked && errno == EEXIST;
    unlink(temporary.c_str());
    return linked || raced;
}

// The key kept in <root>/Protect/<name>.key, created on first use.
bool NamedKey(const std::string& name, Key& key) {
    std::string folder = PlatformMachineRoot() + "/Protect";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::string path = folder + "/" + name + ".key";
    int state = ReadKeyFile(path, key);
    if (state == 0) {
        if (!CreateKeyFile(path)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        state = ReadKeyFile(path, key);
    }
    if (state == 0) SetLastError(ERROR_ACCESS_DENIED);
    return state == 1;
}

// The key of the user with the SID sid, created on first use.
bool UserKey(const std::u16string& sid, Key& key) {
    std::string name;
    for (char16_t unit : sid) {
        // SID text is "S-" followed by digits and dashes.
        if (!(unit == u'S' || unit == u'-' || (unit >= u'0' && unit <= u'9'))) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        name.push_back(static_cast<char>(unit));
    }
    return NamedKey(name, key);
}

// The machine key, for administrators and the local system account only.
bool MachineKey(Key& key) {
    try {
        auto identity = kqplatform::EffectiveIdentity();
        if (identity && !identity->refused && (identity->admin || identity->localSystem))
            return NamedKey("Machine", key);
    } catch (...) {
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}


bool CallerSid(std::u16string& sid) {
    try {
        auto identity = kqplatform::EffectiveIdentity();
        if (identity && !identity->sid.empty()) {
            sid = identity->sid;
            return true;
        }
    } catch (...) {
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

// The key and associated SID text of a scope: the caller's for user scope.
bool ScopeKey(unsigned char scope, std::u16string& sid, Key& key) {
    if (scope == kMachineScope) {
        sid.clear();
        return MachineKey(key);
    }
    return CallerSid(sid) && UserKey(sid, key);
}

bool ValidBlob(const DATA_BLOB* blob) { return blob && (blob->cbData == 0 || blob->pbData); }

Bytes AssociatedData(unsigned char scope, const std::u16string& sid, const DATA_BLOB* entropy) {
    Bytes aad(kMagic, kMagic + kHeaderSize);
    aad[kHeaderSize - 1] = scope;
    AppendDword(aad, static_cast<DWORD>(sid.size()));
    AppendUtf16(aad, sid);
    if (entropy && entropy->cbData > 0) aad.insert(aad.end(), entropy->pbData, entropy->pbData + entropy->cbData);
    return aad;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { kqcrypto::Crypto().cipher_ctx_free(context); }
};
typedef std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> Cipher;

int AsInt(size_t length) { return static_cast<int>(length); }

bool Seal(unsigned char scope, const Key& key, const Bytes& aad, const Bytes& clear, Bytes& blob) {
    const kqcrypto::Entries& crypto = kqcrypto::Crypto();
    blob.assign(kMagic, kMagic + kHeaderSize);
    blob[kHeaderSize - 1] = scope;
    blob.resize(kHeaderSize + kNonceSize + clear.size() + kTagSize);
    unsigned char* nonce = blob.data() + kHeaderSize;
    unsigned char* sealed = nonce + kNonceSize;
    if (crypto.rand_bytes(nonce, kNonceSize) != 1) return false;
    Cipher context(crypto.cipher_ctx_new());
    int length = 0;
    if (!context || crypto.encrypt_init(context.get(), crypto.aes_256_gcm(), nullptr, key.bytes, nonce) != 1 ||
        crypto.encrypt_update(context.get(), nullptr, &length, aad.data(), AsInt(aad.size())) != 1)
        return false;
    if (!clear.empty() && crypto.encrypt_update(context.get(), sealed, &length, clear.data(), AsInt(clear.size())) != 1)
        return false;
    if (crypto.encrypt_final(context.get(), sealed + clear.size(), &length) != 1) return false;
    return crypto.cipher_ctx_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, AsInt(kTagSize), sealed + clear.size()) == 1;
}

// The scope a blob was sealed in; 0 when it is no blob of ours.
unsigned char ScopeOf(const DATA_BLOB& blob) {
    if (blob.cbData < kHeaderSize + kNonceSize + kTagSize || std::memcmp(blob.pbData, kMagic, kHeaderSize - 1) != 0)
        return 0;
    const unsigned char scope = blob.pbData[kHeaderSize - 1];
    return scope == kUserScope || scope == kMachineScope ? scope : 0;
}

bool Open(const Key& key, const Bytes& aad, const DATA_BLOB& blob, Bytes& clear) {
    const kqcrypto::Entries& crypto = kqcrypto::Crypto();
    const unsigned char* nonce = blob.pbData + kHeaderSize;
    const unsigned char* sealed = nonce + kNonceSize;
    size_t sealedSize = blob.cbData - kHeaderSize - kNonceSize - kTagSize;
    Bytes tag(sealed + sealedSize, sealed + sealedSize + kTagSize);
    clear.assign(sealedSize, 0);
    Cipher context(crypto.cipher_ctx_new());
    int length = 0;
    if (!context || crypto.decrypt_init(context.get(), crypto.aes_256_gcm(), nullptr, key.bytes, nonce) != 1 ||
        crypto.decrypt_update(context.get(), nullptr, &length, aad.data(), AsInt(aad.size())) != 1)
        return false;
    if (sealedSize > 0 && crypto.decrypt_update(context.get(), clear.data(), &length, sealed, AsInt(sealedSize)) != 1)
        return false;
    if (crypto.cipher_ctx_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, AsInt(kTagSize), tag.data()) != 1) return false;
    unsigned char last[16];
    bool ok = crypto.decrypt_final(context.get(), last, &length) == 1;
    if (!ok) Wipe(clear.data(), clear.size());
    return ok;
}

// libcrypto, loaded by the first call that needs it; false (last error set)
// when it cannot be.
bool CryptoLoaded() {
    if (kqcrypto::Load() != nullptr) return true;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
}

// A LocalAlloc copy (at least one byte, so an empty result still has a block).
bool HandOut(const unsigned char* bytes, size_t length, DATA_BLOB* out) {
    auto* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, length > 0 ? length : 1));
    if (!block) return false;
    if (length > 0) std::memcpy(block, bytes, length);
    out->pbData = block;
    out->cbData = static_cast<DWORD>(length);
    return true;
}

}  // namespace

KQPLATFORM_API BOOL CryptProtectData(DATA_BLOB* dataIn, LPCWSTR description, DATA_BLOB* optionalEntropy,
                                     PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD flags, DATA_BLOB* dataOut) {
    if (!ValidBlob(dataIn) || !dataOut || (optionalEntropy && !ValidBlob(optionalEntropy)) ||
        (flags & ~kKnownFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const unsigned char scope = (flags & CRYPTPROTECT_LOCAL_MACHINE) ? kMachineScope : kUserScope;
    if (!CryptoLoaded()) return FALSE;
    std::u16string sid;
    Key key;
    if (!ScopeKey(scope, sid, key)) return FALSE;
    std::u16string text = description ? std::u16string(description) : std::u16string();
    Bytes clear;
    AppendDword(clear, static_cast<DWORD>(text.size()));
    AppendUtf16(clear, text);
    if (dataIn->cbData > 0) clear.insert(clear.end(), dataIn->pbData, dataIn->pbData + dataIn->cbData);
    Bytes blob;
    bool sealed = Seal(scope, key, AssociatedData(scope, sid, optionalEntropy), clear, blob);
    Wipe(clear.data(), clear.size());
    if (!sealed) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    if (!HandOut(blob.data(), blob.size(), dataOut)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    return TRUE;
}

KQPLATFORM_API BOOL CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* optionalEntropy,
                                       PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD flags, DATA_BLOB* dataOut) {
    if (description) *description = nullptr;
    if (!ValidBlob(dataIn) || !dataOut || (optionalEntropy && !ValidBlob(optionalEntropy)) ||
        (flags & ~kKnownFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The blob names its scope; the flag is not needed to open it.
    const unsigned char scope = ScopeOf(*dataIn);
    if (scope == 0) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    if (!CryptoLoaded()) return FALSE;
    std::u16string sid;
    Key key;
    if (!ScopeKey(scope, sid, key)) return FALSE;
    Bytes clear;
    if (!Open(key, AssociatedData(scope, sid, optionalEntropy), *dataIn, clear) || clear.size() < 4) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    DWORD units = static_cast<DWORD>(clear[0]) | static_cast<DWORD>(clear[1]) << 8 |
                  static_cast<DWORD>(clear[2]) << 16 | static_cast<DWORD>(clear[3]) << 24;
    if (units > (clear.size() - 4) / 2) {
        Wipe(clear.data(), clear.size());
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    size_t dataStart = 4 + 2 * static_cast<size_t>(units);
    LPWSTR text = nullptr;
    if (description) {
        text = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, (static_cast<size_t>(units) + 1) * sizeof(WCHAR)));
        if (!text) {
            Wipe(clear.data(), clear.size());
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        for (DWORD i = 0; i < units; ++i)
            text[i] = static_cast<WCHAR>(clear[4 + 2 * i] | clear[5 + 2 * i] << 8);
        text[units] = 0;
    }
    bool handed = HandOut(clear.data() + dataStart, clear.size() - dataStart, dataOut);
    Wipe(clear.data(), clear.size());
    if (!handed) {
        if (text) LocalFree(text);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (description) *description = text;
    return TRUE;
}
