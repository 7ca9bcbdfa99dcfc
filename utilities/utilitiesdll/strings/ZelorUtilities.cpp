#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

#include <string>
#include "platform/system/WinString.h"

namespace ZelorUtilities {

int WideCharStrToMultiByteStr(const WCHAR* text, char* buffer, int bufferSize) {
    if (text == nullptr) text = u"";
    if (buffer == nullptr) {
        return bufferSize == 0 ? WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr) : 0;
    }
    if (bufferSize <= 0) return 0;
    int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0 || needed > bufferSize) {
        buffer[0] = '\0';
        return 0;
    }
    int written = WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, bufferSize, nullptr, nullptr);
    if (written <= 0) {
        buffer[0] = '\0';
        return 0;
    }
    buffer[written - 1] = '\0';
    return written;
}

int MultiByteStrToWideCharStr(const char* text, WCHAR* buffer, int bufferSize) {
    if (text == nullptr) text = "";
    if (buffer == nullptr) {
        return bufferSize == 0 ? MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) : 0;
    }
    if (bufferSize <= 0) return 0;
    int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (needed <= 0 || needed > bufferSize) {
        buffer[0] = 0;
        return 0;
    }
    int written = MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, bufferSize);
    if (written <= 0) {
        buffer[0] = 0;
        return 0;
    }
    buffer[written - 1] = 0;
    return written;
}

CZString SafeFormatString(const WCHAR* format, va_list& args) {
    CZString result;
    try {
        result.FormatV(format, args);
    } catch (...) {
        return CZString();
    }
    return result;
}

CZString SafeFormatString(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    CZString result = SafeFormatString(format, args);
    va_end(args);
    return result;
}

CZString SafeFormatString(const char* format, ...) {
    CZString wideFormat(format);
    va_list args;
    va_start(args, format);
    CZString result = SafeFormatString(wideFormat.c_str(), args);
    va_end(args);
    return result;
}

}  // namespace ZelorUtilities
