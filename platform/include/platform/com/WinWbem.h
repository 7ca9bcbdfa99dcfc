#pragma once
// Windows Management Instrumentation on the local computer, over the
// namespace "root\cimv2" (also written "\\.\root\cimv2"): the locator class
// that CoCreateInstance makes, the namespace's ExecQuery, the enumerator and
// the class objects, and CoSetProxyBlanket of the built-in "OLE32".
//
// Queries are WQL:
//   SELECT * | property[, property...] FROM class
//          [WHERE property = value [AND property = value ...]]
//   ASSOCIATORS OF {class.key="value"} [WHERE AssocClass = association]
// Keywords, class and property names compare without regard to case, and
// so do texts; a value is a quoted text ('...' or "...", a backslash
// escaping the next character), a decimal number, TRUE or FALSE. Another
// text is WBEM_E_INVALID_QUERY, an unknown class WBEM_E_INVALID_CLASS, a
// WHERE property the class lacks WBEM_E_INVALID_QUERY. An associators query
// answers the objects that the association class's objects join to the
// named one ("Antecedent" to "Dependent", both object paths
// class.key="value").
//
// The classes, from /proc, /sys, the DMI files readable here and pci.ids
// (a class with nothing readable has no objects): Win32_Processor,
// Win32_PhysicalMemory, Win32_ComputerSystem, Win32_LogicalDisk,
// Win32_DiskPartition and Win32_LogicalDiskToPartition, Win32_SystemEnclosure,
// Win32_VideoController, Win32_PNPEntity, Win32_OnBoardDevice and
// Win32_SystemSlot. As WMI does, 8-, 16- and 32-bit numbers are VT_I4,
// 64-bit numbers decimal VT_BSTR texts, arrays VT_ARRAY of their element's
// variant type, and a property without a value VT_NULL.
//
// The texts of the codes 0x80041000 to 0x80044000 come from FormatMessageW
// with FORMAT_MESSAGE_FROM_HMODULE of the built-in "wbem\wmiutils.dll".
#include <string>
#include <utility>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinTypes.h"

typedef LONG CIMTYPE;
#define CIM_EMPTY 0
#define CIM_SINT16 2
#define CIM_SINT32 3
#define CIM_STRING 8
#define CIM_BOOLEAN 11
#define CIM_UINT8 17
#define CIM_UINT16 18
#define CIM_UINT32 19
#define CIM_SINT64 20
#define CIM_UINT64 21
#define CIM_FLAG_ARRAY 0x2000

#define WBEM_FLAG_RETURN_WBEM_COMPLETE 0x0
#define WBEM_FLAG_RETURN_IMMEDIATELY 0x10
#define WBEM_FLAG_FORWARD_ONLY 0x20
#define WBEM_INFINITE (static_cast<LONG>(0xFFFFFFFF))

#define WBEM_S_NO_ERROR (static_cast<HRESULT>(0x0L))
#define WBEM_S_FALSE (static_cast<HRESULT>(0x1L))
#define WBEM_S_TIMEDOUT (static_cast<HRESULT>(0x40004L))
#define WBEM_E_FAILED (static_cast<HRESULT>(0x80041001L))
#define WBEM_E_NOT_FOUND (static_cast<HRESULT>(0x80041002L))
#define WBEM_E_ACCESS_DENIED (static_cast<HRESULT>(0x80041003L))
#define WBEM_E_PROVIDER_FAILURE (static_cast<HRESULT>(0x80041004L))
#define WBEM_E_TYPE_MISMATCH (static_cast<HRESULT>(0x80041005L))
#define WBEM_E_OUT_OF_MEMORY (static_cast<HRESULT>(0x80041006L))
#define WBEM_E_INVALID_CONTEXT (static_cast<HRESULT>(0x80041007L))
#define WBEM_E_INVALID_PARAMETER (static_cast<HRESULT>(0x80041008L))
#define WBEM_E_NOT_AVAILABLE (static_cast<HRESULT>(0x80041009L))
#define WBEM_E_CRITICAL_ERROR (static_cast<HRESULT>(0x8004100AL))
#define WBEM_E_NOT_SUPPORTED (static_cast<HRESULT>(0x8004100CL))
#define WBEM_E_INVALID_NAMESPACE (static_cast<HRESULT>(0x8004100EL))
#define WBEM_E_INVALID_OBJECT (static_cast<HRESULT>(0x8004100FL))
#define WBEM_E_INVALID_CLASS (static_cast<HRESULT>(0x80041010L))
#define WBEM_E_INVALID_OPERATION (static_cast<HRESULT>(0x80041016L))
#define WBEM_E_INVALID_QUERY (static_cast<HRESULT>(0x80041017L))
#define WBEM_E_INVALID_QUERY_TYPE (static_cast<HRESULT>(0x80041018L))

// CoSetProxyBlanket's settings.
#define RPC_C_AUTHN_NONE 0
#define RPC_C_AUTHN_WINNT 10
#define RPC_C_AUTHN_DEFAULT (-1)
#define RPC_C_AUTHZ_NONE 0
#define RPC_C_AUTHN_LEVEL_DEFAULT 0
#define RPC_C_AUTHN_LEVEL_CALL 3
#define RPC_C_IMP_LEVEL_IMPERSONATE 3
#define EOAC_NONE 0
typedef void* RPC_AUTH_IDENTITY_HANDLE;

struct IWbemContext;
struct IWbemServices;

struct IWbemClassObject : IUnknown {
    // A property by name (or "__CLASS"): its value (a copy the caller
    // clears; pVal may be null) and CIM type. WBEM_E_NOT_FOUND for a name
    // the object lacks, WBEM_E_INVALID_PARAMETER for a null name.
    virtual HRESULT Get(LPCWSTR wszName, LONG lFlags, VARIANT* pVal, CIMTYPE* pType, LONG* plFlavor) = 0;

protected:
    ~IWbemClassObject() = default;
};

struct IEnumWbemClassObject : IUnknown {
    // WBEM_E_INVALID_OPERATION on a forward-only enumerator.
    virtual HRESULT Reset() = 0;
    // Up to uCount objects (the caller releases each): WBEM_S_NO_ERROR when
    // all came, WBEM_S_FALSE when fewer (the result is complete at once, so
    // the time-out never passes).
    virtual HRESULT Next(LONG lTimeout, ULONG uCount, IWbemClassObject** apObjects, ULONG* puReturned) = 0;
    virtual HRESULT Skip(LONG lTimeout, ULONG nCount) = 0;

protected:
    ~IEnumWbemClassObject() = default;
};

struct IWbemServices : IUnknown {
    // strQueryLanguage "WQL" (else WBEM_E_INVALID_QUERY_TYPE); the context
    // must be null. The whole result is made before the call returns.
    virtual HRESULT ExecQuery(const BSTR strQueryLanguage, const BSTR strQuery, LONG lFlags, IWbemContext* pCtx,
                              IEnumWbemClassObject** ppEnum) = 0;

protected:
    ~IWbemServices() = default;
};

struct IWbemLocator : IUnknown {
    // The local namespace only, without user, password or authority
    // (WBEM_E_ACCESS_DENIED with them); another namespace
    // WBEM_E_INVALID_NAMESPACE.
    virtual HRESULT ConnectServer(const BSTR strNetworkResource, const BSTR strUser, const BSTR strPassword,
                                  const BSTR strLocale, LONG lSecurityFlags, const BSTR strAuthority,
                                  IWbemContext* pCtx, IWbemServices** ppNamespace) = 0;

protected:
    ~IWbemLocator() = default;
};

extern KQPLATFORM_API const CLSID CLSID_WbemLocator;  // {4590F811-1D3A-11D0-891F-00AA004B2E24}
extern KQPLATFORM_API const IID IID_IWbemLocator;
extern KQPLATFORM_API const IID IID_IWbemServices;
extern KQPLATFORM_API const IID IID_IEnumWbemClassObject;
extern KQPLATFORM_API const IID IID_IWbemClassObject;

// S_OK for an interface of the WMI objects (their calls need no security
// here), E_INVALIDARG for a null proxy, E_NOINTERFACE for another object.
KQPLATFORM_API HRESULT CoSetProxyBlanket(IUnknown* pProxy, DWORD dwAuthnSvc, DWORD dwAuthzSvc,
                                         WCHAR* pServerPrincName, DWORD dwAuthnLevel, DWORD dwImpLevel,
                                         RPC_AUTH_IDENTITY_HANDLE pAuthInfo, DWORD dwCapabilities);

// ---- Tests ----------------------------------------------------------------------------
// One object of a fed class: its properties by name (the values are copied).
struct PlatformWmiObject {
    std::vector<std::pair<std::u16string, VARIANT>> properties;
};
// The objects of the class, in place of what the machine answers (also for
// an association class, whose objects name "Antecedent" and "Dependent").
KQPLATFORM_API void PlatformFeedWmiClass(LPCWSTR className, const std::vector<PlatformWmiObject>& objects);
KQPLATFORM_API void PlatformClearWmiFeeds();
// False: the locator class is not registered (a machine without WMI).
KQPLATFORM_API void PlatformSetWmiAvailable(bool available);
