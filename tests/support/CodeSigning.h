#pragma once
// Code-signing fixtures for WinVerifyTrust: a test authority and signers
// made with the openssl command, and files signed with "openssl cms" and
// given the platform's signature trailer (platform/security/WinTrust.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/registry/WinRegistry.h"
#include "tests/support/TestSupport.h"

namespace kqtest {

// An authority and two signers below it in folder: "code" may sign code,
// "server" only serve TLS; "stranger" is signed by an authority of its
// own. Each has <name>.pem and <name>.key.
class CodeSigners {
public:
    explicit CodeSigners(const std::string& where) : folder(where) {
        std::filesystem::create_directories(folder);
        ok = Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=KqTestAuthority -keyout '" + folder +
                 "/ca.key' -out '" + folder + "/ca.pem' -addext basicConstraints=critical,CA:TRUE "
                 "-addext keyUsage=critical,keyCertSign,cRLSign") &&
             Signer("code", "ca", "extendedKeyUsage=codeSigning\nkeyUsage=digitalSignature\n") &&
             Signer("server", "ca", "extendedKeyUsage=serverAuth\nkeyUsage=digitalSignature\n") &&
             Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=KqOtherAuthority -keyout '" + folder +
                 "/other.key' -out '" + folder + "/other.pem' -addext basicConstraints=critical,CA:TRUE") &&
             Signer("stranger", "other", "extendedKeyUsage=codeSigning\n");
    }
    bool Ready() const { return ok; }
    std::string Authority() const { return folder + "/ca.pem"; }

    // Appends to file the detached signature of its bytes by signer, its
    // length and the mark.
    bool Sign(const std::string& file, const std::string& signer) const {
        const std::string der = file + ".p7s";
        if (!Run("openssl cms -sign -binary -outform DER -in '" + file + "' -signer '" + folder + "/" + signer +
                 ".pem' -inkey '" + folder + "/" + signer + ".key' -out '" + der + "'"))
            return false;
        std::ifstream in(der, std::ios::binary);
        const std::string signature((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(der);
        const uint32_t size = static_cast<uint32_t>(signature.size());
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << signature;
        for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((size >> shift) & 0xFF));
        out << "KQCMSSIG";
        return static_cast<bool>(out);
    }

private:
    static bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
    bool Signer(const std::string& name, const std::string& authority, const std::string& extensions) const {
        const std::string base = folder + "/" + name;
        std::ofstream(base + ".ext") << extensions;
        return Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=" + name + " -keyout '" + base + ".key' -out '" +
                   base + ".csr'") &&
               Run("openssl x509 -req -in '" + base + ".csr' -CA '" + folder + "/" + authority + ".pem' -CAkey '" +
                   folder + "/" + authority + ".key' -CAcreateserial -days 2 -extfile '" + base + ".ext' -out '" +
                   base + ".pem'");
    }

    std::string folder;
    bool ok = false;
};

// A text value of the machine hive (made with its key when missing).
inline void SetMachineText(const WCHAR* keyPath, const WCHAR* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The machine value WinVerifyTrust takes its authorities from.
inline void TrustCodeAuthorities(const std::u16string& pemPath) {
    SetMachineText(u"Software\\Zelor\\Platform\\WinTrust", u"ExtraCAFile", pemPath);
}

}  // namespace kqtest
