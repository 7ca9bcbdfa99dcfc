// The extra authorities of the HTTP clients.
#include "platform/src/network/HttpAuthorities.h"
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <vector>
#include "platform/src/network/CurlLibrary.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"

namespace kqplatform {
namespace {

// Reads one REG_SZ of the machine hive; empty when absent.
std::u16string MachineString(const WCHAR* keyPath, const WCHAR* valueName) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::u16string();
    std::u16string value;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks for type and size alone. Values that are not strings, or are too short
    // for one character, read as absent.
    if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(WCHAR)) {
        // Size counts bytes, and stored strings may lack a terminator. Ten bytes give six
        // elements, of which the last stays zero and ends the text.
        std::vector<WCHAR> data(size / sizeof(WCHAR) + 1, 0);
        if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS)
            value = data.data();
    }
    RegCloseKey(key);
    return value;
}

}  // namespace

std::string ExtraCaFile() {
    std::u16string setting = MachineString(u"Software\\Zelor\\Platform\\WinHttp", u"ExtraCAFile");
    if (setting.empty()) return std::string();
    std::string path;
    // A path that cannot be translated to a Linux one counts as no setting.
    if (!PlatformWindowsPathToLinux(setting.c_str(), path)) return std::string();
    return path;
}

CURLcode AddExtraAuthorities(CURL*, void* sslContext, void* userData) {
    // The string is borrowed, so it must outlive every transfer it is set on.
    const std::string* file = static_cast<const std::string*>(userData);
    // Called by libcurl, so its entries are bound.
    X509_STORE* store = kqcurl::Curl().ssl_ctx_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (store != nullptr && !file->empty()) kqcurl::Curl().x509_store_load_locations(store, file->c_str(), nullptr);
    // Success is returned even when the file did not load, because any other code makes libcurl
    // fail the connection.
    return CURLE_OK;
}

}  // namespace kqplatform
