// COM's per-thread initialisation, class creation, task memory and property values.
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "platform/src/com/Com.h"
#include "platform/src/shell/InternetShortcutObject.h"
#include "platform/src/shell/ShellLinkObject.h"
#include "platform/src/com/TaskStore.h"
#include "platform/src/com/WbemObjects.h"
#include "platform/shell/WinInternetShortcut.h"
#include "platform/shell/WinShellLink.h"
#include "platform/com/WinTaskScheduler.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/com/WinOle.h"
#include "platform/com/WinWbem.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPropertyStore = {0x886d8eeb, 0x8cf2, 0x4446, {0x8d, 0x02, 0xcd, 0xba, 0x1d, 0xbd, 0xcf, 0x99}};

namespace {

struct ThreadCom {
    unsigned count = 0;
    DWORD model = 0;
};
thread_local ThreadCom t_com;

LPWSTR CopyText(const WCHAR* text) {
    if (text == nullptr) return nullptr;
    size_t bytes = (std::char_traits<WCHAR>::length(text) + 1) * sizeof(WCHAR);
    LPWSTR copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (copy != nullptr) std::memcpy(copy, text, bytes);
    return copy;
}

using ClassMaker = IUnknown* (*)();

std::vector<std::pair<CLSID, ClassMaker>>& InstalledClasses() {
    static std::vector<std::pair<CLSID, ClassMaker>>* classes = new std::vector<std::pair<CLSID, ClassMaker>>;
    return *classes;
}

ClassMaker InstalledClass(REFCLSID clsid) {
    for (const auto& installed : InstalledClasses()) {
        if (installed.first == clsid) return installed.second;
    }
    return nullptr;
}

}  // namespace

namespace kqplatform {
bool IsComInitialized() { return t_com.count > 0; }

void InstallComClass(const CLSID& clsid, IUnknown* (*make)()) { InstalledClasses().emplace_back(clsid, make); }
}  // namespace kqplatform

HRESULT CoInitializeEx(void*, DWORD dwCoInit) {
    DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
    if (t_com.count > 0) {
        if (t_com.model != model) return RPC_E_CHANGED_MODE;
        ++t_com.count;
        return S_FALSE;
    }
    t_com.count = 1;
    t_com.model = model;
    return S_OK;
}

HRESULT CoInitialize(void* pvReserved) {
    if (pvReserved != nullptr) return E_INVALIDARG;
    return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (t_com.count > 0) --t_com.count;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!kqplatform::IsComInitialized()) return CO_E_NOTINITIALIZED;
    if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
    if (ClassMaker make = InstalledClass(rclsid)) {
        IUnknown* object = make();
        HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    IUnknown* object = nullptr;
    if (rclsid == CLSID_TaskScheduler) object = kqplatform::NewTaskService();
    if (rclsid == CLSID_ShellLink) object = kqplatform::NewShellLink();
    if (rclsid == CLSID_WbemLocator) {
        object = kqplatform::NewWbemLocator();
        if (object == nullptr) return REGDB_E_CLASSNOTREG;
    }
    if (rclsid == CLSID_InternetShortcut) object = kqplatform::NewInternetShortcut();
    if (object != nullptr) {
        HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    return REGDB_E_CLASSNOTREG;
}

void* CoTaskMemAlloc(size_t cb) { return std::malloc(cb == 0 ? 1 : cb); }

void CoTaskMemFree(void* pv) { std::free(pv); }

HRESULT PropVariantClear(PROPVARIANT* pvar) {
    if (pvar == nullptr) return S_OK;
    switch (pvar->vt) {
    case VT_EMPTY:
    case VT_I4:
    case VT_UI4:
        break;
    case VT_LPWSTR:
        CoTaskMemFree(pvar->pwszVal);
        break;
    case VT_VECTOR | VT_LPWSTR:
        for (ULONG i = 0; i < pvar->calpwstr.cElems; ++i) CoTaskMemFree(pvar->calpwstr.pElems[i]);
        CoTaskMemFree(pvar->calpwstr.pElems);
        break;
    default:
        return E_INVALIDARG;
    }
    PropVariantInit(pvar);
    return S_OK;
}

HRESULT PropVariantCopy(PROPVARIANT* pvarDest, const PROPVARIANT* pvarSrc) {
    if (pvarDest == nullptr || pvarSrc == nullptr) return E_POINTER;
    PropVariantInit(pvarDest);
    switch (pvarSrc->vt) {
    case VT_EMPTY:
        return S_OK;
    case VT_I4:
    case VT_UI4:
        *pvarDest = *pvarSrc;
        return S_OK;
    case VT_LPWSTR:
        pvarDest->pwszVal = CopyText(pvarSrc->pwszVal);
        if (pvarSrc->pwszVal != nullptr && pvarDest->pwszVal == nullptr) return E_OUTOFMEMORY;
        pvarDest->vt = VT_LPWSTR;
        return S_OK;
    case VT_VECTOR | VT_LPWSTR: {
        ULONG count = pvarSrc->calpwstr.cElems;
        LPWSTR* elements = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR) * (count == 0 ? 1 : count)));
        if (elements == nullptr) return E_OUTOFMEMORY;
        pvarDest->vt = VT_VECTOR | VT_LPWSTR;
        pvarDest->calpwstr.pElems = elements;
        for (ULONG i = 0; i < count; ++i) {
            elements[i] = CopyText(pvarSrc->calpwstr.pElems[i]);
            pvarDest->calpwstr.cElems = i + 1;
            if (elements[i] == nullptr && pvarSrc->calpwstr.pElems[i] != nullptr) {
                PropVariantClear(pvarDest);
                return E_OUTOFMEMORY;
            }
        }
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

BSTR SysAllocString(const WCHAR* psz) {
    if (psz == nullptr) return nullptr;
    std::uint32_t bytes = static_cast<std::uint32_t>(std::char_traits<WCHAR>::length(psz) * sizeof(WCHAR));
    BYTE* block = static_cast<BYTE*>(CoTaskMemAlloc(sizeof(bytes) + bytes + sizeof(WCHAR)));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &bytes, sizeof(bytes));
    std::memcpy(block + sizeof(bytes), psz, bytes + sizeof(WCHAR));
    return reinterpret_cast<BSTR>(block + sizeof(bytes));
}

BSTR SysAllocStringLen(const WCHAR* psz, UINT length) {
    std::uint32_t bytes = static_cast<std::uint32_t>(length * sizeof(WCHAR));
    BYTE* block = static_cast<BYTE*>(CoTaskMemAlloc(sizeof(bytes) + bytes + sizeof(WCHAR)));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &bytes, sizeof(bytes));
    if (psz != nullptr) std::memcpy(block + sizeof(bytes), psz, bytes);
    std::memset(block + sizeof(bytes) + bytes, 0, sizeof(WCHAR));
    return reinterpret_cast<BSTR>(block + sizeof(bytes));
}

void SysFreeString(BSTR bstrString) {
    if (bstrString != nullptr) CoTaskMemFree(reinterpret_cast<BYTE*>(bstrString) - sizeof(std::uint32_t));
}

UINT SysStringLen(BSTR pbstr) {
    if (pbstr == nullptr) return 0;
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<BYTE*>(pbstr) - sizeof(bytes), sizeof(bytes));
    return bytes / sizeof(WCHAR);
}
