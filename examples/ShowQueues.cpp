// Lists the print queues of the machine (KQ_MACHINE_ROOT): name, driver and
// port of each, as the print system reports them.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/WinSpool.h"

namespace {

std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

}  // namespace

int main() {
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> bytes(needed);
    if (needed == 0 || !EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, bytes.data(), needed, &needed, &count)) {
        std::printf("no print queues\n");
        return 1;
    }
    const auto* queues = reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data());
    for (DWORD i = 0; i < count; ++i)
        std::printf("queue \"%s\": driver \"%s\", port \"%s\"\n", Narrow(queues[i].pPrinterName).c_str(),
                    Narrow(queues[i].pDriverName).c_str(), Narrow(queues[i].pPortName).c_str());
    return 0;
}
