/*
 * Turns a message code or a caller's own template into finished text, following the Win32 contract
 * of a length on success and zero plus a last error on failure. FormatMessageW picks one template,
 * from the caller's string, the platform module's texts or the system tables, and passes it to
 * Expand. Expand walks the template twice: the first walk learns the type of each numbered insert
 * so the arguments can be fetched in order, and the second writes the output through FormatOne.
 * Only then is the result copied, either to the caller's buffer or to a newly allocated block.
 */
#include "platform/system/WinFormatMessage.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/src/system/InternetMessages.h"
#include "platform/src/system/SocketMessages.h"
#include "platform/src/system/WbemMessages.h"

namespace {

// The system's texts for the codes this system reports.
const std::map<DWORD, const char16_t*>& SystemMessages() {
    // The map is built on first use and never freed, so the text pointers handed out stay valid
    // until the process ends, even while other statics are being destroyed.
    static const std::map<DWORD, const char16_t*>* messages = new std::map<DWORD, const char16_t*>{
        {ERROR_SUCCESS, u"The operation completed successfully.\r\n"},
        {ERROR_INVALID_FUNCTION, u"Incorrect function.\r\n"},
        {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n"},
        {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified.\r\n"},
        {ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
        {ERROR_INVALID_HANDLE, u"The handle is invalid.\r\n"},
        {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command.\r\n"},
        {ERROR_INVALID_DATA, u"The data is invalid.\r\n"},
        {ERROR_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation.\r\n"},
        {ERROR_NO_MORE_FILES, u"There are no more files.\r\n"},
        {ERROR_SHARING_VIOLATION, u"The process cannot access the file because it is being used by another process.\r\n"},
        {ERROR_HANDLE_EOF, u"Reached the end of the file.\r\n"},
        {ERROR_NOT_SUPPORTED, u"The request is not supported.\r\n"},
        {ERROR_FILE_EXISTS, u"The file exists.\r\n"},
        {ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n"},
        {ERROR_CALL_NOT_IMPLEMENTED, u"This function is not supported on this system.\r\n"},
        {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small.\r\n"},
        {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
        {ERROR_MOD_NOT_FOUND, u"The specified module could not be found.\r\n"},
        {ERROR_PROC_NOT_FOUND, u"The specified procedure could not be found.\r\n"},
        {ERROR_DIR_NOT_EMPTY, u"The directory is not empty.\r\n"},
        {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists.\r\n"},
        {ERROR_MORE_DATA, u"More data is available.\r\n"},
        {WAIT_TIMEOUT, u"The wait operation timed out.\r\n"},
        {ERROR_NO_MORE_ITEMS, u"No more data is available.\r\n"},
        {ERROR_NO_TOKEN, u"An attempt was made to reference a token that does not exist.\r\n"},
        {ERROR_INVALID_PRINTER_NAME, u"The printer name is invalid.\r\n"},
        {ERROR_NOT_FOUND, u"Element not found.\r\n"},
        {ERROR_INVALID_SPI_VALUE, u"Invalid system-wide (SPI_*) parameter.\r\n"},
        {ERROR_TIMEOUT, u"This operation returned because the timeout period expired.\r\n"},
        // Those the file, registry and printer calls report, for the
        // exceptions' messages.
        {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file.\r\n"},
        {ERROR_NOT_SAME_DEVICE, u"The system cannot move the file to a different disk drive.\r\n"},
        {ERROR_WRITE_PROTECT, u"The media is write protected.\r\n"},
        {ERROR_WRITE_FAULT, u"The system cannot write to the specified device.\r\n"},
        {ERROR_GEN_FAILURE, u"A device attached to the system is not functioning.\r\n"},
        {ERROR_BAD_NETPATH, u"The network path was not found.\r\n"},
        {ERROR_DISK_FULL, u"There is not enough space on the disk.\r\n"},
        {ERROR_BUSY, u"The requested resource is in use.\r\n"},
        {ERROR_CANTOPEN, u"The configuration registry key could not be opened.\r\n"},
        {ERROR_PRINTER_DRIVER_IN_USE, u"The specified printer driver is currently in use.\r\n"},
        {ERROR_INVALID_LEVEL, u"The system call level is not correct.\r\n"},
        {ERROR_BAD_PATHNAME, u"The specified path is invalid.\r\n"},
        {ERROR_DIRECTORY, u"The directory name is invalid.\r\n"},
        {ERROR_NOACCESS, u"Invalid access to memory location.\r\n"},
        {ERROR_CAN_NOT_COMPLETE, u"Cannot complete this function.\r\n"},
        {ERROR_REGISTRY_CORRUPT, u"The registry is corrupted.\r\n"},
        {ERROR_REGISTRY_IO_FAILED, u"An I/O operation initiated by the registry failed unrecoverably.\r\n"},
        {ERROR_KEY_DELETED, u"Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
        {ERROR_PRIVILEGE_NOT_HELD, u"A required privilege is not held by the client.\r\n"},
        {ERROR_INVALID_SID, u"The security ID structure is invalid.\r\n"},
        {ERROR_UNKNOWN_PORT, u"The specified port is unknown.\r\n"},
        {ERROR_UNKNOWN_PRINTER_DRIVER, u"The printer driver is unknown.\r\n"},
        {ERROR_UNKNOWN_PRINTPROCESSOR, u"The print processor is unknown.\r\n"},
        {ERROR_INVALID_ENVIRONMENT, u"The environment specified is invalid.\r\n"},
        {ERROR_INVALID_FORM_NAME, u"The specified form name is invalid.\r\n"},
        {static_cast<DWORD>(E_NOTIMPL), u"Not implemented\r\n"},
        {static_cast<DWORD>(E_NOINTERFACE), u"No such interface supported\r\n"},
        {static_cast<DWORD>(E_POINTER), u"Invalid pointer\r\n"},
        {static_cast<DWORD>(E_ABORT), u"Operation aborted\r\n"},
        {static_cast<DWORD>(E_FAIL), u"Unspecified error\r\n"},
        {static_cast<DWORD>(E_UNEXPECTED), u"Catastrophic failure\r\n"},
    };
    return *messages;
}

// Returns a pointer to static text, or null when no table knows the code. The order matters: an
// exact match in this file's table wins over the socket texts, and those over the internet texts.
const char16_t* LookupSystemMessage(DWORD code) {
    const auto& messages = SystemMessages();
    auto it = messages.find(code);
    if (it != messages.end()) return it->second;
    if (const char16_t* socketText = PlatformSocketMessage(code)) return socketText;
    if (const char16_t* internetText = PlatformInternetMessage(code)) return internetText;
    // HRESULTs that wrap a Windows error carry that error's text.
    if ((code & 0xFFFF0000u) == 0x80070000u) {
        // For example 0x80070005 has no entry of its own; its low word is 5, ERROR_ACCESS_DENIED,
        // so the result is "Access is denied." An HRESULT with an entry of its own never gets this
        // far.
        it = messages.find(code & 0xFFFFu);
        if (it != messages.end()) return it->second;
    }
    return nullptr;
}

// The C type an argument is fetched and printed as. It has to agree with the printf conversion,
// because va_arg and _snwprintf both trust the type they are given.
enum class ArgKind { Pointer, Int, Int64, Double };

struct Insert {
    int number = 0;
    std::u16string insertFormat;  // without the '!' marks, default "s"
};

// Decides by the last character, the printf conversion, after any flags, width and size prefix.
// "08lX" gives Int, since a Windows long has 32 bits, "I64u" gives Int64, and "s", "ls" or an
// empty format give Pointer.
ArgKind KindOfInsertFormat(const std::u16string& insertFormat) {
    if (insertFormat.empty()) return ArgKind::Pointer;
    WCHAR conversion = insertFormat.back();
    bool wide64 = insertFormat.find(u"I64") != std::u16string::npos || insertFormat.find(u"ll") != std::u16string::npos;
    switch (conversion) {
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': case u'c': case u'C':
            return wide64 ? ArgKind::Int64 : ArgKind::Int;
        case u'e': case u'E': case u'f': case u'g': case u'G':
            return ArgKind::Double;
        default:
            return ArgKind::Pointer;
    }
}

// One fetched argument. From a va_list only the member that matches kind is set; from an argument
// array both pointer and integer are set.
struct Arg {
    ArgKind kind = ArgKind::Pointer;
    ULONG_PTR pointer = 0;
    long long integer = 0;
    double real = 0;
};

// Prints one argument by putting "%" in front of the insert's format, so "s" becomes "%s" and
// "08X" becomes "%08X". The kind chooses which member is passed and with what C type.
std::u16string FormatOne(const std::u16string& insertFormat, const Arg& arg) {
    std::u16string format = u"%" + insertFormat;
    WCHAR buffer[512];
    // _snwprintf returns a negative count when the text does not fit, which leads to the measuring
    // branch below.
    int n = -1;
    switch (arg.kind) {
        case ArgKind::Pointer: n = _snwprintf(buffer, 511, format.c_str(), reinterpret_cast<void*>(arg.pointer)); break;
        case ArgKind::Int: n = _snwprintf(buffer, 511, format.c_str(), static_cast<int>(arg.integer)); break;
        case ArgKind::Int64: n = _snwprintf(buffer, 511, format.c_str(), arg.integer); break;
        case ArgKind::Double: n = _snwprintf(buffer, 511, format.c_str(), arg.real); break;
    }
    if (n < 0) {
        // Long texts: measure and print exactly.
        std::u16string out;
        if (arg.kind == ArgKind::Pointer) {
            int needed = _scwprintf(format.c_str(), reinterpret_cast<void*>(arg.pointer));
            if (needed < 0) return std::u16string();
            // _scwprintf does not count the terminator, so one extra character is reserved for
            // printing and cut off again afterwards.
            out.resize(static_cast<size_t>(needed) + 1);
            _snwprintf(out.data(), out.size(), format.c_str(), reinterpret_cast<void*>(arg.pointer));
            out.resize(static_cast<size_t>(needed));
        }
        return out;
    }
    // The string is built from the count and not from a terminator, since a text of exactly 511
    // characters may leave the buffer without one.
    return std::u16string(buffer, static_cast<size_t>(n));
}

// Splits the message into literal text and inserts; false for a malformed one.
bool Expand(const WCHAR* text, bool ignoreInserts, bool argumentArray, va_list* arguments, std::u16string& out) {
    // First pass: the insertFormat of every insert number.
    std::map<int, std::u16string> insertFormats;
    // The highest insert number decides how many arguments are fetched. A va_list can only be read
    // front to back and with the right types, while inserts may stand in any order: "%2!d! %1"
    // must fetch a pointer first and then an int.
    int highest = 0;
    for (const WCHAR* p = text; *p; ++p) {
        if (*p != u'%') continue;
        ++p;
        // A lone '%' at the end of the text: stopping here keeps the loop's ++p from stepping past
        // the terminator.
        if (*p == 0) break;
        if (*p >= u'1' && *p <= u'9') {
            int number = *p - u'0';
            // At most two digits belong to the number, so inserts run from 1 to 99 and "%123" is
            // insert 12 followed by the character '3'.
            if (p[1] >= u'0' && p[1] <= u'9') number = number * 10 + (*++p - u'0');
            std::u16string insertFormat = u"s";
            if (p[1] == u'!') {
                const WCHAR* close = wcschr(p + 2, u'!');
                // An opening '!' without a closing one makes the whole template malformed, also
                // when inserts are ignored. The second pass relies on this check.
                if (close == nullptr) return false;
                insertFormat.assign(p + 2, close);
                p = close;
            }
            // emplace keeps an existing entry, so the first occurrence of a number decides how its
            // argument is fetched.
            insertFormats.emplace(number, insertFormat);
            if (number > highest) highest = number;
        }
    }

    // Slot 0 stays unused so that insert numbers index the vector directly.
    std::vector<Arg> args(static_cast<size_t>(highest) + 1);
    // With inserts ignored the arguments are not touched at all, so the caller may pass null for
    // them.
    if (highest > 0 && !ignoreInserts) {
        if (arguments == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        for (int number = 1; number <= highest; ++number) {
            auto found = insertFormats.find(number);
            Arg& arg = args[static_cast<size_t>(number)];
            // A number the text skips, such as 2 in "%1 %3", is still fetched, as a pointer, so
            // that the later arguments keep their positions.
            arg.kind = found != insertFormats.end() ? KindOfInsertFormat(found->second) : ArgKind::Pointer;
            if (argumentArray) {
                // With FORMAT_MESSAGE_ARGUMENT_ARRAY the pointer does not lead to a va_list but to
                // an array of pointer-sized values, where insert 1 is element 0.
                ULONG_PTR value = reinterpret_cast<ULONG_PTR*>(arguments)[number - 1];
                arg.pointer = value;
                arg.integer = static_cast<long long>(value);
                // Keeps the low 32 bits and their sign, so an element holding 0xFFFFFFFF becomes
                // -1.
                if (arg.kind == ArgKind::Int) arg.integer = static_cast<int>(value);
                continue;
            }
            switch (arg.kind) {
                // The list is reached through the caller's pointer, so these reads advance the
                // caller's own va_list.
                case ArgKind::Pointer: arg.pointer = reinterpret_cast<ULONG_PTR>(va_arg(*arguments, void*)); break;
                case ArgKind::Int: arg.integer = va_arg(*arguments, int); break;
                case ArgKind::Int64: arg.integer = va_arg(*arguments, long long); break;
                case ArgKind::Double: arg.real = va_arg(*arguments, double); break;
            }
        }
    }

    // Second pass: the output.
    for (const WCHAR* p = text; *p; ++p) {
        if (*p != u'%') {
            out.push_back(*p);
            continue;
        }
        // Remembers the '%' so that an ignored insert can be copied out unchanged, format
        // included.
        const WCHAR* start = p;
        ++p;
        if (*p == 0) break;
        // "%0" ends the message at once and counts as success; nothing after it is written, not
        // even a line end.
        if (*p == u'0') return true;
        if (*p >= u'1' && *p <= u'9') {
            int number = *p - u'0';
            if (p[1] >= u'0' && p[1] <= u'9') number = number * 10 + (*++p - u'0');
            std::u16string insertFormat = u"s";
            if (p[1] == u'!') {
                const WCHAR* close = wcschr(p + 2, u'!');
                // close cannot be null here, because the first pass has already turned down a text
                // with an unclosed '!'.
                insertFormat.assign(p + 2, close);
                p = close;
            }
            if (ignoreInserts) {
                // p stands on the insert's last character, a digit or the closing '!', so p + 1
                // ends the range.
                out.append(start, p + 1);
            } else {
                out += FormatOne(insertFormat, args[static_cast<size_t>(number)]);
            }
            continue;
        }
        // These escapes are expanded whether or not inserts are ignored.
        switch (*p) {
            case u'n': out += u"\r\n"; break;
            case u't': out.push_back(u'\t'); break;
            case u'r': out.push_back(u'\r'); break;
            default: out.push_back(*p); break;  // %% %. %! and "% "
        }
    }
    return true;
}

}  // namespace

// The language parameter is unnamed and has no effect. size counts characters, not bytes. When
// several source flags are set, the string comes before the module and the module before the
// system; a module flag with a null source falls through to the system flag.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                     va_list* arguments) {
    // Needed in both output modes: with FORMAT_MESSAGE_ALLOCATE_BUFFER this is the place where the
    // new block's address is stored.
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WCHAR* text = nullptr;
    if (flags & FORMAT_MESSAGE_FROM_STRING) {
        text = static_cast<const WCHAR*>(source);
    } else if ((flags & FORMAT_MESSAGE_FROM_HMODULE) && source != nullptr) {
        // The platform library stands for "wbem\wmiutils.dll"; no other module holds texts.
        if (source == PlatformModuleFromAddress(reinterpret_cast<const void*>(&FormatMessageW)))
            text = PlatformWbemMessage(messageId);
        // A module without a text for the id ends the call here; the system tables are not tried,
        // even if their flag is set too.
        if (text == nullptr) {
            SetLastError(ERROR_MR_MID_NOT_FOUND);
            return 0;
        }
    } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
        text = LookupSystemMessage(messageId);
        if (text == nullptr) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return 0;
        }
    }
    // Reached with a null source string, or when no flag selected a usable source.
    if (text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string out;
    // Clearing the last error lets the check below tell whether Expand set a code of its own. It
    // also means that a caller must fetch its own last error before calling.
    SetLastError(ERROR_SUCCESS);
    if (!Expand(text, (flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0, (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) != 0,
                arguments, out)) {
        if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // size is a minimum here: a text of 10 characters gets 11 with a size of 0, and 64 with a
        // size of 64.
        size_t chars = out.size() + 1 > size ? out.size() + 1 : size;
        // The block passes to the caller, who releases it with LocalFree.
        WCHAR* block = static_cast<WCHAR*>(LocalAlloc(LMEM_ZEROINIT, chars * sizeof(WCHAR)));
        if (block == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(block, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
        *reinterpret_cast<WCHAR**>(buffer) = block;
        return static_cast<DWORD>(out.size());
    }
    // The terminator has to fit as well, so 5 characters need a size of 6. On failure nothing is
    // written to the buffer.
    if (out.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
    // The count leaves out the terminator. A template that expands to nothing therefore returns 0
    // as a failure does, but with the last error still ERROR_SUCCESS.
    return static_cast<DWORD>(out.size());
}
