// Loads kqgui by path and unloads it again, as a host process does, and
// says which thread-local slots were free before, while and after it was
// loaded: "<before> <while> <after>", each the two lowest free slots.
// Linking kqcore keeps kqgui's own libraries loaded throughout, so only
// kqgui's slots come and go.
#include <cstdio>
#include <string>
#include "datamodel/datamodeldll/manager/CoreDllMain.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"

namespace {

std::string LowestFreeSlots() {
    const DWORD first = TlsAlloc();
    const DWORD second = TlsAlloc();
    TlsFree(second);
    TlsFree(first);
    return std::to_string(first) + "," + std::to_string(second);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || GetCoreDllModuleHandle() == nullptr) return 2;
    const std::string path = argv[1];
    const std::u16string library(path.begin(), path.end());
    const std::string before = LowestFreeSlots();
    HMODULE module = LoadLibraryW(library.c_str());
    if (module == nullptr) return 3;
    const std::string loaded = LowestFreeSlots();
    if (!FreeLibrary(module)) return 4;
    std::printf("%s %s %s\n", before.c_str(), loaded.c_str(), LowestFreeSlots().c_str());
    return 0;
}
