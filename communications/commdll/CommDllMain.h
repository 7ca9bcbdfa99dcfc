#pragma once
// The library's entry: the module handle recorded when the process loads
// the library, and the cryptographic library SNMPv3 needs, loaded once and
// unloaded when the process lets the library go.
#include "platform/system/WinTypes.h"

HMODULE CommDllModule();
// Loads the library named by the "CryptoLibrary" setting once per process,
// from this library's folder first; true when it is loaded.
bool CommDllLoadCryptoLibrary();
