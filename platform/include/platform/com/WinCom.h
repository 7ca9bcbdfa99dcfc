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
#include "platform/system/WinTypes.h"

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
// CoInitializeEx with COINIT_APARTMENTTHREADED; pvReserved must be null.
KQPLATFORM_API HRESULT CoInitialize(void* pvReserved);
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
// length characters of psz (which may hold 0s), or uninitialised ones when psz is null.
KQPLATFORM_API BSTR SysAllocStringLen(const WCHAR* psz, UINT length);
KQPLATFORM_API void SysFreeString(BSTR bstrString);
KQPLATFORM_API UINT SysStringLen(BSTR pbstr);

// ---- Property values ------------------------------------------------------------
typedef unsigned short VARTYPE;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_LPWSTR = 31,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0xFFF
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

// ---- Safe arrays ---------------------------------------------------------------------
#define DISP_E_OVERFLOW (static_cast<HRESULT>(0x8002000AL))
#define DISP_E_BADINDEX (static_cast<HRESULT>(0x8002000BL))
#define DISP_E_ARRAYISLOCKED (static_cast<HRESULT>(0x8002000DL))
#define FADF_BSTR 0x0100u
#define FADF_HAVEVARTYPE 0x0080u
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};
// An array of VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT,
// VT_I8, VT_UI8, VT_R4, VT_R8, VT_BOOL or VT_BSTR (each element owned)
// elements; rgsabound holds cDims bounds, the rightmost dimension first.
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
// Null for another element type or no dimension.
KQPLATFORM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
KQPLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// DISP_E_ARRAYISLOCKED while SafeArrayAccessData holds it.
KQPLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
KQPLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* psa);
KQPLATFORM_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
KQPLATFORM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// nDim counts from 1, the leftmost dimension first; DISP_E_BADINDEX past them.
KQPLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
KQPLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
// rgIndices: one index per dimension, the leftmost first. A BSTR element
// comes out as a copy the caller frees; DISP_E_BADINDEX out of bounds.
KQPLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
KQPLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
KQPLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
KQPLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
KQPLATFORM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

struct IDispatch;
// A variant holds VT_EMPTY, VT_NULL, the numbers (VT_I1 ... VT_UINT, VT_R4,
// VT_R8, VT_ERROR), VT_BOOL, VT_BSTR (owned), VT_DISPATCH and VT_UNKNOWN
// (a reference), VT_ARRAY | an element type (owned) or VT_BYREF |
// VT_VARIANT (borrowed).
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        SHORT iVal;
        USHORT uiVal;
        signed char cVal;
        BYTE bVal;
        INT intVal;
        UINT uintVal;
        float fltVal;
        double dblVal;
        HRESULT scode;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IDispatch* pdispVal;
        IUnknown* punkVal;
        SAFEARRAY* parray;
        VARIANT* pvarVal;
    };
};
inline void VariantInit(VARIANT* value) {
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->llVal = 0;
}
// Frees a BSTR or an array, releases an interface and empties the variant;
// E_INVALIDARG for a type a variant does not hold.
KQPLATFORM_API HRESULT VariantClear(VARIANT* pvarg);
// A deep copy; the destination is cleared first.
KQPLATFORM_API HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
#define VARIANT_NOVALUEPROP 0x01u
#define VARIANT_ALPHABOOL 0x02u
// Converts between VT_EMPTY, the numbers, VT_BOOL and VT_BSTR (dest may be
// src). Numbers become decimal text ("C" locale: the user's default here);
// a VT_BOOL text is "True"/"False" with VARIANT_ALPHABOOL, else "-1"/"0".
// Text becomes a number when it is one after blanks are dropped, "True" and
// "False" included; VT_NULL, arrays and interfaces give DISP_E_TYPEMISMATCH,
// a value out of the target's range DISP_E_OVERFLOW. On failure dest is
// unchanged.
KQPLATFORM_API HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt);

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
