#pragma once
// One connection to the local WMI namespace "\\.\root\cimv2": WQL queries
// as the named property of the first result, or as an enumerator the caller
// walks with the property readers below. Failures go to the trace only.
#include "platform/com/WinWbem.h"
#include "registration/script/PmString.h"

// The failing HRESULT of a property reader.
class WMIException {
public:
    explicit WMIException(HRESULT result) : m_result(result) {}
    HRESULT Result() const { return m_result; }

private:
    HRESULT m_result;
};

// The process-wide locator: made by the first WMIQuery, kept to the end.
extern IWbemLocator* gWbemLocator;
// Releases and forgets the locator, so the next WMIQuery makes it again (tests).
void ForgetWbemLocator();

class WMIQuery {
public:
    // Connects; never throws. A failure leaves the object unconnected.
    WMIQuery();
    WMIQuery(const WMIQuery&) = delete;
    WMIQuery& operator=(const WMIQuery&) = delete;
    virtual ~WMIQuery();

    bool IsConnected() const { return m_connected; }
    // The property of the first object of the query's result as text; an
    // empty text on any failure. Never throws.
    PmString GetFirstValue(const WCHAR* query, const WCHAR* property);
    // The enumerator of the query's result, which the caller releases; null
    // on failure. WBEM_FLAG_RETURN_IMMEDIATELY is added to flags; the HRESULT
    // goes to result when given.
    IEnumWbemClassObject* ExecQuery(const WCHAR* query, LONG flags, HRESULT* result = nullptr);

private:
    IWbemServices* mWbemServices = nullptr;
    bool m_connected = false;
};

// The property into value (cleared by the caller). Throws WMIException with
// Get's HRESULT, or WBEM_E_INVALID_PARAMETER for a missing object or name.
void GetWmiProperty(IWbemClassObject* object, const WCHAR* name, VARIANT* value);
// As an unsigned 16-bit number; WBEM_E_TYPE_MISMATCH when it does not convert.
unsigned short GetWmiPropertyUShort(IWbemClassObject* object, const WCHAR* name);
// As text; an empty text when it does not convert.
PmString GetWmiPropertyText(IWbemClassObject* object, const WCHAR* name);
// The text of a variant: a BSTR as it is, another type through
// VariantChangeType; false for VT_NULL, arrays and objects.
bool VariantToText(const VARIANT& value, PmString& text);
// The VARENUM name without "VT_", or the number of an unnamed type.
PmString VarTypeName(VARTYPE type);
