// WMI queries on the local computer.
#include "registration/probes/WMIQuery.h"

#include "platform/process/WinLibrary.h"
#include "registration/channels/Displayer.h"

IWbemLocator* gWbemLocator = nullptr;

namespace {

void Trace(const WCHAR* what, HRESULT result) {
    if (gTraceDisplayer == nullptr) return;
    PmString line;
    line.Format(u"WMI: %s failed, 0x%08lX", what, static_cast<unsigned long>(result));
    gTraceDisplayer->WriteString(line, true);
}

void CreateLocator() {
    if (gWbemLocator != nullptr) {
        gWbemLocator->Release();
        gWbemLocator = nullptr;
    }
    HRESULT result = CoInitialize(nullptr);
    if (FAILED(result)) {
        Trace(u"CoInitialize", result);
        return;
    }
    result = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              reinterpret_cast<void**>(&gWbemLocator));
    if (FAILED(result)) {
        gWbemLocator = nullptr;
        Trace(u"CoCreateInstance", result);
    }
}

using SetProxyBlanket = HRESULT (*)(IUnknown*, DWORD, DWORD, WCHAR*, DWORD, DWORD, RPC_AUTH_IDENTITY_HANDLE, DWORD);

// Frees a BSTR at the end of its scope.
class Bstr {
public:
    explicit Bstr(const WCHAR* text) : m_text(SysAllocString(text != nullptr ? text : u"")) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(m_text); }
    BSTR Get() const { return m_text; }

private:
    BSTR m_text;
};

}  // namespace

void ForgetWbemLocator() {
    if (gWbemLocator != nullptr) gWbemLocator->Release();
    gWbemLocator = nullptr;
}

WMIQuery::WMIQuery() {
    try {
        if (gWbemLocator == nullptr) CreateLocator();
        if (gWbemLocator == nullptr) return;
        Bstr space(u"\\\\.\\root\\cimv2");
        HRESULT result =
            gWbemLocator->ConnectServer(space.Get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, &mWbemServices);
        if (FAILED(result)) {
            mWbemServices = nullptr;
            Trace(u"ConnectServer", result);
            return;
        }
        HMODULE ole = LoadLibraryW(u"OLE32");
        if (ole == nullptr) {
            Trace(u"LoadLibrary OLE32", HRESULT_FROM_WIN32(GetLastError()));
            return;
        }
        auto blanket = PlatformProcAs<SetProxyBlanket>(GetProcAddress(ole, "CoSetProxyBlanket"));
        if (blanket == nullptr) {
            FreeLibrary(ole);
            m_connected = true;
            return;
        }
        result = blanket(mWbemServices, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                         RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
        FreeLibrary(ole);
        if (FAILED(result)) {
            Trace(u"CoSetProxyBlanket", result);
            return;
        }
        m_connected = true;
    } catch (...) {
        m_connected = false;
    }
}

WMIQuery::~WMIQuery() {
    try {
        if (mWbemServices != nullptr) mWbemServices->Release();
    } catch (...) {
    }
}

IEnumWbemClassObject* WMIQuery::ExecQuery(const WCHAR* query, LONG flags, HRESULT* result) {
    if (!m_connected) return nullptr;
    try {
        Bstr language(u"WQL");
        Bstr text(query);
        IEnumWbemClassObject* enumerator = nullptr;
        HRESULT answer =
            mWbemServices->ExecQuery(language.Get(), text.Get(), flags | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                     &enumerator);
        if (result != nullptr) *result = answer;
        if (FAILED(answer)) {
            Trace(u"ExecQuery", answer);
            return nullptr;
        }
        return enumerator;
    } catch (...) {
        return nullptr;
    }
}

PmString WMIQuery::GetFirstValue(const WCHAR* query, const WCHAR* property) {
    PmString text;
    if (!m_connected) return text;
    IEnumWbemClassObject* enumerator = ExecQuery(query, WBEM_FLAG_FORWARD_ONLY);
    if (enumerator == nullptr) return text;
    IWbemClassObject* object = nullptr;
    ULONG returned = 0;
    HRESULT result = enumerator->Next(WBEM_INFINITE, 1, &object, &returned);
    if (FAILED(result) || returned == 0) {
        if (FAILED(result)) Trace(u"Next", result);
        enumerator->Release();
        return text;
    }
    VARIANT value;
    VariantInit(&value);
    result = object->Get(property, 0, &value, nullptr, nullptr);
    if (FAILED(result)) {
        Trace(u"Get", result);
    } else if (!VariantToText(value, text)) {
        if (gTraceDisplayer != nullptr)
            gTraceDisplayer->WriteString(PmString(u"WMI: no text of a ") + VarTypeName(value.vt), true);
    }
    VariantClear(&value);
    object->Release();
    enumerator->Release();
    return text;
}

void GetWmiProperty(IWbemClassObject* object, const WCHAR* name, VARIANT* value) {
    if (object == nullptr || name == nullptr || value == nullptr) throw WMIException(WBEM_E_INVALID_PARAMETER);
    HRESULT result = object->Get(name, 0, value, nullptr, nullptr);
    if (FAILED(result)) {
        Trace(u"Get", result);
        throw WMIException(result);
    }
}

unsigned short GetWmiPropertyUShort(IWbemClassObject* object, const WCHAR* name) {
    VARIANT value;
    VariantInit(&value);
    GetWmiProperty(object, name, &value);
    if (value.vt != VT_UI2 && FAILED(VariantChangeType(&value, &value, 0, VT_UI2))) {
        Trace(u"VariantChangeType", WBEM_E_TYPE_MISMATCH);
        VariantClear(&value);
        throw WMIException(WBEM_E_TYPE_MISMATCH);
    }
    const unsigned short number = value.uiVal;
    VariantClear(&value);
    return number;
}

PmString GetWmiPropertyText(IWbemClassObject* object, const WCHAR* name) {
    VARIANT value;
    VariantInit(&value);
    GetWmiProperty(object, name, &value);
    PmString text;
    VariantToText(value, text);
    VariantClear(&value);
    return text;
}

bool VariantToText(const VARIANT& value, PmString& text) {
    if (value.vt == VT_BSTR) {
        text = PmString(value.bstrVal != nullptr ? value.bstrVal : u"");
        return true;
    }
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_BSTR))) return false;
    text = PmString(converted.bstrVal != nullptr ? converted.bstrVal : u"");
    VariantClear(&converted);
    return true;
}

PmString VarTypeName(VARTYPE type) {
    static const struct {
        VARTYPE type;
        const WCHAR* name;
    } kNames[] = {
        {0, u"EMPTY"},     {1, u"NULL"},       {2, u"I2"},          {3, u"I4"},        {4, u"R4"},
        {5, u"R8"},        {6, u"CY"},         {7, u"DATE"},        {8, u"BSTR"},      {9, u"DISPATCH"},
        {10, u"ERROR"},    {11, u"BOOL"},      {12, u"VARIANT"},    {13, u"UNKNOWN"},  {14, u"DECIMAL"},
        {16, u"I1"},       {17, u"UI1"},       {18, u"UI2"},        {19, u"UI4"},      {20, u"I8"},
        {21, u"UI8"},      {22, u"INT"},       {23, u"UINT"},       {24, u"VOID"},     {25, u"HRESULT"},
        {26, u"PTR"},      {27, u"SAFEARRAY"}, {28, u"CARRAY"},     {29, u"USERDEFINED"}, {30, u"LPSTR"},
        {31, u"LPWSTR"},   {36, u"RECORD"},    {37, u"INT_PTR"},    {38, u"UINT_PTR"}, {64, u"FILETIME"},
        {65, u"BLOB"},     {66, u"STREAM"},    {67, u"STORAGE"},    {68, u"STREAMED_OBJECT"},
        {69, u"STORED_OBJECT"}, {70, u"BLOB_OBJECT"}, {71, u"CF"}, {72, u"CLSID"}, {73, u"VERSIONED_STREAM"},
        {0xFFF, u"BSTR_BLOB"},
    };
    for (const auto& entry : kNames)
        if (entry.type == type) return PmString(entry.name);
    PmString number;
    number.Format(u"%u", static_cast<unsigned>(type));
    return number;
}
