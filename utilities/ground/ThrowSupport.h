#pragma once
// The throwing convention of every throw site: format the message, offer
// "*Throwing* <class>: <message>" to the debugger hook, build the exception
// with its factory (file, line, qualified function, the thread's context
// stack) and throw it by value.
//
//   DWORD error = GetLastError();
//   ZLR_THROW(ExceptionReadFile, u"cannot read %s: %s", name.c_str(), SystemErrorText(error).c_str());
//   ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
//
// A failure with an outside cause (a file, a registry key or value, a
// dictionary key, a queue, a document) names it in the message, with the
// system's error text where the system gave one; the empty form is for
// faults of the calling code alone.
#include <utility>
#include "utilities/ground/CZString.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/KqUtilApi.h"

namespace ZelorExceptionSupport {

// __FILE__ in the Windows form the location texts split ('\' separators):
// the build gives the path below the source root
// ("utilities\utilitiesdll\files\SimpleFile.cpp"); leading "..\" and ".\" of a
// path relative to the build folder are dropped.
KQUTIL_API CZString SourceFileName(const char* file);
// "Class::Method" from the compiler's pretty function text.
KQUTIL_API CZString QualifiedFunctionName(const char* prettyFunction);
// The calling thread's context stack, or null when there is none to attach.
KQUTIL_API const ExecutionContextStack* CurrentStackOrNull();
// The system's text of a Windows error code (or HRESULT) on one line, with
// the code: "Access is denied. (error 5)"; "error 1234" when the system has
// no text for it. Never throws, keeps the thread's last error.
KQUTIL_API CZString SystemErrorText(DWORD code);
// Inside a catch block: what the exception being handled says, for the
// message of the exception that replaces it (a ZelorException's message, or
// its class when it has none; a COM exception's HRESULT text; what()).
// Never throws.
KQUTIL_API CZString CurrentExceptionText();
// Message of the throw site: any exception while formatting gives the fixed
// text that points the reader at the arguments.
KQUTIL_API CZString FormatThrowMessage(const WCHAR* format, ...);
// Steps 2 of the convention: the debug text offered to the hook.
KQUTIL_API void OfferToDebugger(const WCHAR* className, const CZString& message, const CZString& file, int line,
                                const CZString& function, const ExecutionContextStack* stack);

template <class Factory, class... Extra>
auto Build(const WCHAR* className, Factory factory, const char* file, int line, const char* prettyFunction,
           bool attachStack, const CZString& message, Extra&&... extra) {
    CZString fileName = SourceFileName(file);
    CZString function = QualifiedFunctionName(prettyFunction);
    const ExecutionContextStack* stack = attachStack ? CurrentStackOrNull() : nullptr;
    OfferToDebugger(className, message, fileName, line, function, stack);
    return factory(message, fileName, line, function, stack, std::forward<Extra>(extra)...);
}

}  // namespace ZelorExceptionSupport

#define ZLR_THROW(ExceptionClass, ...)                                                                  \
    throw ::ZelorExceptionSupport::Build(u"" #ExceptionClass, &Get##ExceptionClass, __FILE__, __LINE__,  \
                                         __PRETTY_FUNCTION__, true,                                     \
                                         ::ZelorExceptionSupport::FormatThrowMessage(__VA_ARGS__))
#define ZLR_THROW_EMPTY(ExceptionClass)                                                                 \
    throw ::ZelorExceptionSupport::Build(u"" #ExceptionClass, &Get##ExceptionClass, __FILE__, __LINE__,  \
                                         __PRETTY_FUNCTION__, true, CZString())
// For code that must not touch per-thread storage (the storage itself).
#define ZLR_THROW_EMPTY_NO_STACK(ExceptionClass)                                                        \
    throw ::ZelorExceptionSupport::Build(u"" #ExceptionClass, &Get##ExceptionClass, __FILE__, __LINE__,  \
                                         __PRETTY_FUNCTION__, false, CZString())
#define ZLR_THROW_COM(hresult, ...)                                                                     \
    throw ::ZelorExceptionSupport::Build(u"ZelorComException", &GetZelorComException, __FILE__, __LINE__, \
                                         __PRETTY_FUNCTION__, true,                                     \
                                         ::ZelorExceptionSupport::FormatThrowMessage(__VA_ARGS__),      \
                                         static_cast<LONG>(hresult))
#define ZLR_THROW_ZPIF(code, ...)                                                                       \
    throw ::ZelorExceptionSupport::Build(u"ZpifParseException", &GetZpifParseException, __FILE__,       \
                                         __LINE__, __PRETTY_FUNCTION__, true,                           \
                                         ::ZelorExceptionSupport::FormatThrowMessage(__VA_ARGS__),      \
                                         static_cast<short>(code))
