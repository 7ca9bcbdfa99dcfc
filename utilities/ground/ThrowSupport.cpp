#include "utilities/ground/ThrowSupport.h"

#include <string>
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/process/WinThread.h"

namespace ZelorExceptionSupport {

namespace {
const WCHAR kFormattingCrashedText[] =
    u"A message argument was supplied, but the resulting string is empty. The argument list for this message "
    u"causes a crash. Some code that executes to marshal the arguments to pass to the format string method "
    u"causes a crash (e.g., a NULL pointer indirection). Look at the message arguments at the file and line "
    u"number indicated above.";
}  // namespace

CZString SourceFileName(const char* file) {
    CZString name(file != nullptr ? file : "");
    name.Replace(u'/', u'\\');
    // The build maps __FILE__ to the path below the source root; one given
    // relative to the build folder keeps no "..\" or ".\" in front.
    for (;;) {
        if (name.Left(3) == CZString(u"..\\")) {
            name = name.Mid(3);
        } else if (name.Left(2) == CZString(u".\\")) {
            name = name.Mid(2);
        } else {
            break;
        }
    }
    return name;
}

CZString QualifiedFunctionName(const char* prettyFunction) {
    std::string text(prettyFunction != nullptr ? prettyFunction : "");
    // One spelling whatever the compiler: clang writes "(anonymous namespace)"
    // where gcc writes "{anonymous}", and "T &Name()" where gcc writes "T& Name()".
    for (size_t at = text.find("(anonymous namespace)"); at != std::string::npos;
         at = text.find("(anonymous namespace)", at)) {
        text.replace(at, 21, "{anonymous}");
    }
    // The name ends at the parameter list: the first '(' outside template
    // brackets, unless it belongs to "operator()".
    int depth = 0;
    size_t end = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') ++depth;
        if (c == '>' && depth > 0) --depth;
        if (c == '(' && depth == 0) {
            if (i >= 8 && text.compare(i - 8, 8, "operator") == 0 && i + 1 < text.size() && text[i + 1] == ')') {
                ++i;
                continue;
            }
            end = i;
            break;
        }
    }
    // It begins after the last blank outside template brackets (return type,
    // "static", "virtual").
    size_t begin = 0;
    depth = 0;
    for (size_t i = 0; i < end; ++i) {
        char c = text[i];
        if (c == '<') ++depth;
        if (c == '>' && depth > 0) --depth;
        if (c == ' ' && depth == 0) begin = i + 1;
    }
    while (begin < end && (text[begin] == '&' || text[begin] == '*')) ++begin;
    // "operator new" and the like keep their blank.
    if (begin >= 9 && text.compare(begin - 9, 9, "operator ") == 0) {
        size_t previous = text.rfind(' ', begin - 10);
        begin = previous == std::string::npos ? 0 : previous + 1;
    }
    return CZString(text.substr(begin, end - begin).c_str());
}

CZString SystemErrorText(DWORD code) {
    const DWORD lastError = GetLastError();
    CZString text;
    try {
        WCHAR buffer[512] = {};
        DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 512, nullptr);
        CZString number;
        // HRESULTs read better in hexadecimal, Windows errors in decimal.
        if (code > 0xFFFFu) {
            number.Format(u"error 0x%08lX", code);
        } else {
            number.Format(u"error %lu", code);
        }
        if (length > 0) {
            text = CZString(buffer, static_cast<int>(length));
            text.TrimRight(u"\r\n ");
            text += u" (";
            text += number;
            text += u")";
        } else {
            text = number;
        }
    } catch (...) {
        text.Empty();
    }
    SetLastError(lastError);
    return text;
}

CZString CurrentExceptionText() {
    try {
        try {
            throw;
        } catch (const ZelorComException& e) {
            CZString text = ZelorComException::GetAdditionalExceptionDescription(&e);
            if (!e.GetExceptionMesage().IsEmpty()) text = e.GetExceptionMesage() + u": " + text;
            return text;
        } catch (const ZelorException& e) {
            return e.GetExceptionMesage().IsEmpty() ? e.GetExceptionType() : e.GetExceptionMesage();
        } catch (const std::exception& e) {
            return CZString(e.what());
        } catch (...) {
            return CZString(u"an exception of unknown type");
        }
    } catch (...) {
        return CZString(u"an exception whose text cannot be read");
    }
}

const ExecutionContextStack* CurrentStackOrNull() {
    try {
        return &UtilitiesDllPerThreadStorage::GetExecutionContextStack();
    } catch (...) {
        return nullptr;
    }
}

CZString FormatThrowMessage(const WCHAR* format, ...) {
    CZString message;
    va_list args;
    va_start(args, format);
    try {
        message.FormatV(format, args);
    } catch (...) {
        message = kFormattingCrashedText;
    }
    va_end(args);
    return message;
}

void OfferToDebugger(const WCHAR* className, const CZString& message, const CZString& file, int line,
                     const CZString& function, const ExecutionContextStack* stack) {
    CZString text(u"*Throwing* ");
    text += className;
    text += u": ";
    text += message;
    if (ZelorException::AllowForExceptionDebug(CZString(className), text, file, line, function, stack != nullptr,
                                               stack, DebugMessageCategories(0))) {
        DebugBreak();
    }
}

}  // namespace ZelorExceptionSupport
