#pragma once
// The exception family. Every class has a factory Get<ClassName> with the
// same five arguments; code outside kqutil throws what the factory returns
// (ZLR_THROW in ThrowSupport.h), never constructing a class itself.
#include "utilities/ground/ZelorComException.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/ground/ZpifParseException.h"

// Base of the four file classes; abstract, no factory.
class KQUTIL_API ExceptionFile : public ZelorException {
public:
    ExceptionFile(const CZString& message, const CZString& file, int line, const CZString& function,
                  const ExecutionContextStack* stack)
        : ZelorException(message, file, line, function, stack) {}
    ExceptionFile(const ExceptionFile&) = default;
};

#define ZLR_EXCEPTION(Name, Base, Code)                                                                    \
    class KQUTIL_API Name : public Base {                                                                  \
    public:                                                                                                \
        Name(const CZString& message, const CZString& file, int line, const CZString& function,            \
             const ExecutionContextStack* stack);                                                          \
        Name(const Name&) = default;                                                                       \
        CZString GetExceptionTypeByNumericCode() const override;                                           \
    };                                                                                                     \
    KQUTIL_API Name Get##Name(const CZString& message, const CZString& file, int line,                     \
                              const CZString& function, const ExecutionContextStack* stack);
#include "utilities/ground/ExceptionFamily.def"
#undef ZLR_EXCEPTION
