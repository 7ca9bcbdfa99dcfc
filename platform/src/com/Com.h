#pragma once
// The COM run time as the layer's own code sees it: the calling thread's
// initialization, and the classes of the areas above com/, which install
// themselves by CLSID when the library loads for CoCreateInstance to make.
#include "platform/com/WinCom.h"

namespace kqplatform {

bool IsComInitialized();
// make answers a new object with one reference. Called while the library
// loads, before any thread asks.
void InstallComClass(const CLSID& clsid, IUnknown* (*make)());

}  // namespace kqplatform
