#pragma once
// CLSID_ShellLink's object, for CoCreateInstance.
struct IUnknown;

namespace kqplatform {

IUnknown* NewShellLink();

}  // namespace kqplatform
