// The texts of the WMI codes.
#include "platform/src/system/WbemMessages.h"

#include "platform/com/WinWbem.h"

// Looks up the fixed UTF-16 text of a WMI code and returns a string literal, which the caller must
// not free or change. Codes outside the range are turned away before the switch.
const char16_t* PlatformWbemMessage(DWORD code) {
    if (code < 0x80041000u || code > 0x80044000u) return nullptr;
    // HRESULT is signed while the code arrives unsigned, so the cast brings it to the type of the
    // case constants.
    switch (static_cast<HRESULT>(code)) {
        case WBEM_E_FAILED: return u"Generic failure \r\n";
        case WBEM_E_NOT_FOUND: return u"Not found \r\n";
        case WBEM_E_ACCESS_DENIED: return u"Access denied \r\n";
        case WBEM_E_PROVIDER_FAILURE: return u"Provider failure \r\n";
        case WBEM_E_TYPE_MISMATCH: return u"Type mismatch \r\n";
        case WBEM_E_OUT_OF_MEMORY: return u"Out of memory \r\n";
        case WBEM_E_INVALID_CONTEXT: return u"Invalid context \r\n";
        case WBEM_E_INVALID_PARAMETER: return u"Invalid parameter \r\n";
        case WBEM_E_NOT_AVAILABLE: return u"Not available \r\n";
        case WBEM_E_CRITICAL_ERROR: return u"Critical error \r\n";
        case WBEM_E_NOT_SUPPORTED: return u"Not supported \r\n";
        case WBEM_E_INVALID_NAMESPACE: return u"Invalid namespace \r\n";
        case WBEM_E_INVALID_OBJECT: return u"Invalid object \r\n";
        case WBEM_E_INVALID_CLASS: return u"Invalid class \r\n";
        case WBEM_E_INVALID_OPERATION: return u"Invalid operation \r\n";
        case WBEM_E_INVALID_QUERY: return u"Invalid query \r\n";
        case WBEM_E_INVALID_QUERY_TYPE: return u"Invalid query language \r\n";
        // A code within the range but without a text gives null too, so callers cannot tell the
        // two cases apart.
        default: return nullptr;
    }
}
