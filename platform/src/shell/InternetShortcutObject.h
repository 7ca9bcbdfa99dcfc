#pragma once
// CLSID_InternetShortcut's object, for CoCreateInstance.
struct IUnknown;

namespace kqplatform {

IUnknown* NewInternetShortcut();

}  // namespace kqplatform
