// Lists the print queues of the machine (KQ_MACHINE_ROOT): name, driver and
// port of each, as the print system reports them, and the model the queue's
// product data names (its driver's product cabinet): model name, product id
// and controller family, or why there is none.
#include <cstdio>
#include <string>
#include <vector>

#include "environment/ProductData.h"
#include "platform/spooler/WinSpool.h"
#include "utilities/ground/CZString.h"

namespace {

std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// "model ..." of the queue's product data, or why it names none.
std::string Model(const WCHAR* queue) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(queue), &printer, nullptr)) return "the queue cannot be opened";
    std::string said;
    {
        ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
        if (product.IsValidated()) {
            said = "model \"" + Narrow(product.GetModelName().c_str()) + "\" (product " +
                   Narrow(product.GetPrinterProductUniqueId().c_str()) + ", controller family " +
                   std::to_string(product.GetControllerFamily()) + ")";
        } else {
            said = "no model in its driver's product data";
        }
    }
    ClosePrinter(printer);
    return said;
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
        std::printf("queue \"%s\": driver \"%s\", port \"%s\", %s\n", Narrow(queues[i].pPrinterName).c_str(),
                    Narrow(queues[i].pDriverName).c_str(), Narrow(queues[i].pPortName).c_str(),
                    Model(queues[i].pPrinterName).c_str());
    return 0;
}
