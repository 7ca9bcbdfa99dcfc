#pragma once
// Seeds the run's machine with the "Office" queue of one driver and answers
// the queue's driver data files, for benchmarks that build its data model.
#include <functional>
#include <string>
#include "environment/PrintDriver.h"
#include "platform/system/HostContext.h"
#include "platform/spooler/WinSpool.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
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

// As the spooler: the queue seeded, then warm given the product strings of
// plain facts once, so the thread's dictionaries are built outside the
// measured cases.
inline bool SeedOfficeQueueAndWarm(CZString& dataFiles, const std::function<void(ProductStringLoader&)>& warm) {
    PlatformSetHostContext(PlatformHostContext::Spooler);
    if (!SeedOfficeQueue(dataFiles)) return false;
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings(facts);
    warm(strings);
    return true;
}

}  // namespace kqbench
