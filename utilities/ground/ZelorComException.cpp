#include "utilities/ground/ZelorComException.h"

#include "platform/system/WinFormatMessage.h"
#include "platform/process/WinThread.h"

ZelorComException::ZelorComException(const CZString& message, const CZString& file, int line,
                                     const CZString& function, const ExecutionContextStack* stack, LONG hresult)
    : ZelorException(message, file, line, function, stack), m_hresult(hresult) {}

CZString ZelorComException::GetExceptionTypeByNumericCode() const { return CZString(u"071:000"); }

namespace {
// The system's text for an HRESULT, as the compiler's COM error class
// words it.
CZString ComErrorMessage(HRESULT hresult) {
    DWORD code = static_cast<DWORD>(hresult);
    if (code >= 0x80040200u && code <= 0x8004FFFFu) {
        CZString text;
        text.Format(u"IDispatch error #%d", static_cast<int>(code - 0x80040200u));
        return text;
    }
    WCHAR* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<WCHAR*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        CZString text;
        text.Format(u"Unknown error 0x%0lX", code);
        return text;
    }
    CZString text(buffer, static_cast<int>(length));
    LocalFree(buffer);
    text.TrimRight(u"\r\n");
    return text;
}
}  // namespace

CZString ZelorComException::GetAdditionalExceptionDescription(const ZelorComException* exception) {
    if (exception == nullptr) return CZString();
    CZString text;
    text.Format(u"COM Error HRESULT = 0x%x (%s).", static_cast<unsigned>(exception->m_hresult),
                ComErrorMessage(static_cast<HRESULT>(exception->m_hresult)).c_str());
    return text;
}

ZelorComException GetZelorComException(const CZString& message, const CZString& file, int line,
                                       const CZString& function, const ExecutionContextStack* stack, LONG hresult) {
    return ZelorComException(message, file, line, function, stack, hresult);
}
