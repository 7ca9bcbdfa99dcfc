#pragma once
// Function discovery, built into the platform: the class
// CLSID_FunctionDiscovery (CoCreateInstance, WinCom.h) and the query,
// collection, instance and property-store objects it hands out.
//
// The category "Provider\Microsoft.Base.PnP" holds the WSD devices seeded
// with the machine ([wsddevice <device id>] in WinSpool.h's seed file). An
// instance's property store holds, in this order: the device id
// {A45C254E-DF1C-4EFD-8020-67D146A850E0},24 (VT_LPWSTR), and when seeded
// its IP address {656A3BB3-ECC0-43FD-8477-4AE0404A96CD},12297 and its
// transport URLs, same set, 4099 (both VT_VECTOR | VT_LPWSTR).
// A collection query takes equality constraints on VT_LPWSTR properties
// (compared ignoring case); Execute answers synchronously (S_OK), also
// with an empty collection. Another category gives an empty collection.
// The notification sink is kept referenced by the query and never called.
// Only the members below are offered.
#include "platform/com/WinCom.h"

typedef ULONGLONG FDQUERYCONTEXT;
enum QueryUpdateAction { QUA_ADD = 0, QUA_REMOVE = 1, QUA_CHANGE = 2 };
enum PropertyConstraint { QC_EQUALS = 0, QC_NOTEQUAL = 1 };

#define FCTN_CATEGORY_PNP u"Provider\\Microsoft.Base.PnP"

struct IFunctionInstance;
struct IFunctionDiscoveryNotification : IUnknown {
    virtual HRESULT OnUpdate(QueryUpdateAction enumQueryUpdateAction, FDQUERYCONTEXT fdqcQueryContext,
                             IFunctionInstance* pIFunctionInstance) = 0;
    virtual HRESULT OnError(FDQUERYCONTEXT fdqcQueryContext, HRESULT hr, const WCHAR* pszProvider) = 0;
    virtual HRESULT OnEvent(DWORD dwEventID, FDQUERYCONTEXT fdqcQueryContext, const WCHAR* pszProvider) = 0;

protected:
    ~IFunctionDiscoveryNotification() = default;
};

struct IFunctionInstance : IUnknown {
    // The instance's identity (task memory).
    virtual HRESULT GetID(WCHAR** ppszCoMemIdentity) = 0;
    virtual HRESULT OpenPropertyStore(DWORD dwStgAccess, IPropertyStore** ppIPropertyStore) = 0;

protected:
    ~IFunctionInstance() = default;
};

struct IFunctionInstanceCollection : IUnknown {
    virtual HRESULT GetCount(DWORD* pdwCount) = 0;
    virtual HRESULT Item(DWORD dwIndex, IFunctionInstance** ppIFunctionInstance) = 0;

protected:
    ~IFunctionInstanceCollection() = default;
};

struct IFunctionInstanceCollectionQuery : IUnknown {
    virtual HRESULT AddPropertyConstraint(REFPROPERTYKEY Key, const PROPVARIANT* pv,
                                          PropertyConstraint enumPropertyConstraint) = 0;
    virtual HRESULT Execute(IFunctionInstanceCollection** ppIFunctionInstanceCollection) = 0;

protected:
    ~IFunctionInstanceCollectionQuery() = default;
};

struct IFunctionDiscovery : IUnknown {
    virtual HRESULT CreateInstanceCollectionQuery(const WCHAR* pszCategory, const WCHAR* pszSubCategory,
                                                  BOOL fIncludeAllSubCategories,
                                                  IFunctionDiscoveryNotification* pIFunctionDiscoveryNotification,
                                                  FDQUERYCONTEXT* pfdqcQueryContext,
                                                  IFunctionInstanceCollectionQuery** ppIFunctionInstanceCollectionQuery) = 0;

protected:
    ~IFunctionDiscovery() = default;
};

extern KQPLATFORM_API const CLSID CLSID_FunctionDiscovery;
extern KQPLATFORM_API const IID IID_IFunctionDiscovery;
extern KQPLATFORM_API const IID IID_IFunctionDiscoveryNotification;
extern KQPLATFORM_API const IID IID_IFunctionInstance;
extern KQPLATFORM_API const IID IID_IFunctionInstanceCollection;
extern KQPLATFORM_API const IID IID_IFunctionInstanceCollectionQuery;
