#pragma once
// Seeds the run's machine with the "Office" queue of one driver and answers
// the queue's driver data files, for benchmarks that build its data model.
#include <string>
#include "environment/PrintDriver.h"
#include "platform/WinSpool.h"
#include "tests/support/SeededMachine.h"

namespace kqbench {

// False when the seed is refused or the queue cannot be opened.
inline bool SeedOfficeQueue(CZString& dataFiles) {
    const std::string machine =
        kqtest::SeededMachineText({kqtest::SeededQueue{"Office", "OBYC", "Zelor Velora 4500", ""}}, false);
    if (!kqtest::SeedMachine(machine).empty()) return false;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Office"), &printer, &defaults)) return false;
    dataFiles = PrintDriver::GetZelorDriverDataFilePathFromHandle(printer);
    ClosePrinter(printer);
    return true;
}

}  // namespace kqbench
