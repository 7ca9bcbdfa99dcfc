#include "utilities/ground/Exceptions.h"

#define ZLR_EXCEPTION(Name, Base, Code)                                                                    \
    Name::Name(const CZString& message, const CZString& file, int line, const CZString& function,          \
               const ExecutionContextStack* stack)                                                         \
        : Base(message, file, line, function, stack) {}                                                    \
    CZString Name::GetExceptionTypeByNumericCode() const { return CZString(Code); }                        \
    Name Get##Name(const CZString& message, const CZString& file, int line, const CZString& function,      \
                   const ExecutionContextStack* stack) {                                                   \
        return Name(message, file, line, function, stack);                                                 \
    }
#include "utilities/ground/ExceptionFamily.def"
#undef ZLR_EXCEPTION
