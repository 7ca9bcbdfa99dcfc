/*
 * Puts a list of modems into the registry for the life of a test and takes it away afterwards. The
 * scope's constructor passes its modems to SetMachineModems, which clears the key and writes them
 * anew, and the destructor deletes the whole key. The list belongs to the machine, not to the
 * scope object, so with two scopes alive the later one replaces the list and the end of either one
 * removes it.
 */
#pragma once
// The machine's modem list for a test: HKLM "Software\Zelor\Platform\Modems",
// one subkey a line device in the given order; removed again by the scope.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/network/WinTapi.h"

namespace kqtest {

struct MachineModem {
    // Not explicit, so a test can write {u"Name", 57600} in a list. A name alone gives a data
    // modem with rate 0 and an empty port.
    MachineModem(std::u16string name, DWORD maxRate = 0, DWORD mediaModes = LINEMEDIAMODE_DATAMODEM,
                 DWORD bearerModes = LINEBEARERMODE_VOICE, std::u16string port = std::u16string())
        : name(std::move(name)), maxRate(maxRate), mediaModes(mediaModes), bearerModes(bearerModes),
          port(std::move(port)) {}
    std::u16string name;
    DWORD maxRate;
    DWORD mediaModes;
    DWORD bearerModes;
    std::u16string port;
};

inline void SetMachineModems(const std::vector<MachineModem>& modems) {
    // Without this a shorter list would keep subkeys of a longer one: after three modems, a list
    // of one would still show "1" and "2".
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems");
    for (size_t i = 0; i < modems.size(); ++i) {
        const MachineModem& modem = modems[i];
        const std::string number = std::to_string(i);
        const std::u16string path =
            u"Software\\Zelor\\Platform\\Modems\\" + std::u16string(number.begin(), number.end());
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        auto text = [key](const WCHAR* name, const std::u16string& value) {
            // The size is in bytes and includes the closing zero, so a text of four characters is
            // stored as 10 bytes.
            RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
        };
        auto dword = [key](const WCHAR* name, DWORD value) {
            RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        };
        text(u"Name", modem.name);
        text(u"Port", modem.port);
        dword(u"MaxRate", modem.maxRate);
        dword(u"MediaModes", modem.mediaModes);
        dword(u"BearerModes", modem.bearerModes);
        RegCloseKey(key);
    }
}

class MachineModemScope {
public:
    explicit MachineModemScope(const std::vector<MachineModem>& modems = {}) { SetMachineModems(modems); }
    ~MachineModemScope() { SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems"); }
    // A copy would delete the key in its destructor while the first scope is still in use.
    MachineModemScope(const MachineModemScope&) = delete;
    MachineModemScope& operator=(const MachineModemScope&) = delete;
};

}  // namespace kqtest
