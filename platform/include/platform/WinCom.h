#pragma once
// COM as the platform's objects use it: GUIDs, IUnknown, the per-thread
// initialisation, object creation by class id, task memory, and the
// property values and stores of the shell's property system.
//
// CoInitializeEx counts per thread: S_OK the first time, S_FALSE after,
// RPC_E_CHANGED_MODE for another concurrency model (not counted); every
// successful call is matched by CoUninitialize. CoCreateInstance needs an
// initialised thread (CO_E_NOTINITIALIZED) and knows the classes built into
// the platform (WinFunctionDiscovery.h); others give REGDB_E_CLASSNOTREG.
#include <cstdint>
#include "platform/PlatformApi.h"
#include "platform/WinTypes.h"

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
}
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }

#define RPC_E_CHANGED_MODE (static_cast<HRESULT>(0x80010106L))
#define CO_E_NOTINITIALIZED (static_cast<HRESULT>(0x800401F0L))
#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154L))
#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110L))

#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u
#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_ALL 0x17u

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
extern KQPLATFORM_API const IID IID_IUnknown;

KQPLATFORM_API HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);
KQPLATFORM_API void CoUninitialize();
KQPLATFORM_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                                        void** ppv);
KQPLATFORM_API void* CoTaskMemAlloc(size_t cb);
KQPLATFORM_API void CoTaskMemFree(void* pv);

// ---- Automation strings and variants ----------------------------------------------
// A BSTR is task memory: its byte length (32-bit) before the text, a
// terminator after it.
typedef WCHAR* BSTR;
KQPLATFORM_API BSTR SysAllocString(const WCHAR* psz);
KQPLATFORM_API void SysFreeString(BSTR bstrString);
KQPLATFORM_API UINT SysStringLen(BSTR pbstr);

// ---- Property values ------------------------------------------------------------
typedef unsigned short VARTYPE;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UI4 = 19,
    VT_LPWSTR = 31,
    VT_VECTOR = 0x1000,
    VT_BYREF = 0x4000
};
typedef short VARIANT_BOOL;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

struct CALPWSTR {
    ULONG cElems;
    LPWSTR* pElems;
};
struct PROPVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        ULONG ulVal;
        LPWSTR pwszVal;
        CALPWSTR calpwstr;
    };
};
typedef const PROPVARIANT& REFPROPVARIANT;

struct PROPERTYKEY {
    GUID fmtid;
    DWORD pid;
};
typedef const PROPERTYKEY& REFPROPERTYKEY;
inline bool operator==(REFPROPERTYKEY a, REFPROPERTYKEY b) { return a.fmtid == b.fmtid && a.pid == b.pid; }

inline void PropVariantInit(PROPVARIANT* value) {
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->calpwstr = CALPWSTR{0, nullptr};
}
// Frees what the value owns (task memory) and empties it; E_INVALIDARG for a
// type this layer does not hold.
KQPLATFORM_API HRESULT PropVariantClear(PROPVARIANT* pvar);
// A deep copy into an uninitialised destination.
KQPLATFORM_API HRESULT PropVariantCopy(PROPVARIANT* pvarDest, const PROPVARIANT* pvarSrc);

struct IDispatch;
// A variant holds VT_EMPTY, VT_I4, VT_UI4, VT_BOOL, VT_BSTR (owned),
// VT_DISPATCH (a reference) or VT_BYREF | VT_VARIANT (borrowed).
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        ULONG ulVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
        VARIANT* pvarVal;
    };
};
inline void VariantInit(VARIANT* value) {
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->bstrVal = nullptr;
}
// Frees a BSTR, releases a VT_DISPATCH and empties the variant; E_INVALIDARG
// for another type.
KQPLATFORM_API HRESULT VariantClear(VARIANT* pvarg);

#define STGM_READ 0x0u

struct IPropertyStore : IUnknown {
    virtual HRESULT GetCount(DWORD* cProps) = 0;
    virtual HRESULT GetAt(DWORD iProp, PROPERTYKEY* pkey) = 0;
    virtual HRESULT GetValue(REFPROPERTYKEY key, PROPVARIANT* pv) = 0;
    virtual HRESULT SetValue(REFPROPERTYKEY key, REFPROPVARIANT propvar) = 0;
    virtual HRESULT Commit() = 0;

protected:
    ~IPropertyStore() = default;
};
extern KQPLATFORM_API const IID IID_IPropertyStore;
