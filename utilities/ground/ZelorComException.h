#pragma once
// An exception carrying the HRESULT of a failed COM call.
#include "utilities/ground/ZelorException.h"

class KQUTIL_API ZelorComException : public ZelorException {
public:
    ZelorComException(const CZString& message, const CZString& file, int line, const CZString& function,
                      const ExecutionContextStack* stack, LONG hresult);
    ZelorComException(const ZelorComException&) = default;
    CZString GetExceptionTypeByNumericCode() const override;
    LONG GetHresult() const { return m_hresult; }
    // "COM Error HRESULT = 0x%x (<system text>)."
    static CZString GetAdditionalExceptionDescription(const ZelorComException* exception);

private:
    LONG m_hresult;
};

KQUTIL_API ZelorComException GetZelorComException(const CZString& message, const CZString& file, int line,
                                                  const CZString& function, const ExecutionContextStack* stack,
                                                  LONG hresult);
