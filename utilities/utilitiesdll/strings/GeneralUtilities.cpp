// ZelorUtilities: UTF-8 conversion, formatting, text, file names and modules.
#include <algorithm>
#include <climits>
#include <cstring>
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

namespace ZelorUtilities {

namespace {
// Counted in WCHARs, including the terminating zero.
const int kFormatBufferLength = 2048;
const DWORD kModuleNameLength = MAX_PATH + 1;
}  // namespace

// ---- UTF-8 ------------------------------------------------------------------------------------

ByteBuffer UTF8_Encode(const WCHAR* text, int count) {
    ByteBuffer bytes;
    if (text == nullptr) return bytes;
    // The first call only measures. A count of -1 means zero-terminated text, and the terminator
    // is then encoded and returned too; a count of 0 makes the call fail and gives an empty
    // buffer.
    int needed = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return bytes;
    std::vector<char> out(static_cast<size_t>(needed));
    int written = WideCharToMultiByte(CP_UTF8, 0, text, count, out.data(), needed, nullptr, nullptr);
    if (written <= 0) return bytes;
    bytes.assign(out.begin(), out.begin() + written);
    return bytes;
}

ByteBuffer UTF8_Decode(const char* text, int count) {
    ByteBuffer bytes;
    if (text == nullptr) return bytes;
    // The second byte is read only where it belongs to the input.
    bool secondIsInput = count >= 2 || (count < 0 && text[0] != 0);
    // A zero second byte marks the input as a single character, which takes this route instead of
    // the UTF-16 one below: "A" is passed on as the value 65.
    if (secondIsInput && text[1] == 0) {
        bytes = ByteBuffer::createFromLongValue(static_cast<unsigned char>(text[0]));
        return bytes;
    }
    int needed = MultiByteToWideChar(CP_UTF8, 0, text, count, nullptr, 0);
    if (needed <= 0) return bytes;
    std::vector<WCHAR> out(static_cast<size_t>(needed));
    int written = MultiByteToWideChar(CP_UTF8, 0, text, count, out.data(), needed);
    if (written <= 0) return bytes;
    bytes.reserve(static_cast<size_t>(written) * 2);
    // Each UTF-16 unit is stored low byte first, whatever the byte order of the machine. The bytes
    // C3 A9 decode to U+00E9 and come out as E9 00; with a negative count the terminator adds 00
    // 00.
    for (int i = 0; i < written; ++i) {
        bytes.push_back(static_cast<unsigned char>(out[i] & 0xFF));
        bytes.push_back(static_cast<unsigned char>(out[i] >> 8));
    }
    return bytes;
}

// ---- Formatting ---------------------------------------------------------------------------------

CZString formatString(const WCHAR* format, va_list& args) {
    if (format == nullptr) return CZString();
    try {
        WCHAR buffer[kFormatBufferLength];
        // Formatting uses up a va_list, so the first try and the measuring each work on a copy and
        // args is still unread for FormatV.
        va_list first;
        va_copy(first, args);
        int written = _vsnwprintf(buffer, kFormatBufferLength, format, first);
        va_end(first);
        // A result of 2048 characters or more does not fit with its terminator. It comes back as a
        // negative number or as the full length, and both go on to the slower path.
        if (written >= 0 && written < kFormatBufferLength) return CZString(buffer);
        va_list measure;
        va_copy(measure, args);
        int needed = _vscwprintf(format, measure);
        va_end(measure);
        // Still negative here means the format itself cannot be processed, not that the text is
        // long.
        if (needed < 0) return CZString();
        CZString result;
        result.FormatV(format, args);
        return result;
    } catch (...) {
        return CZString();
    }
}

CZString formatString(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    // Passing args as a va_list selects the overload above, not this variadic one.
    CZString result = formatString(format, args);
    va_end(args);
    return result;
}

CZString formatString(const char* format, ...) {
    if (format == nullptr) return CZString();
    CZString result;
    try {
        WCHAR wide[kFormatBufferLength];
        // Only the format is widened; the arguments go through as they are, so %s expects a WCHAR
        // string here too. A format too long for the buffer makes the conversion return 0, and
        // CZString then converts it.
        int converted = MultiByteToWideChar(CP_ACP, 0, format, -1, wide, kFormatBufferLength);
        CZString wideFormat = converted > 0 ? CZString(wide) : CZString(format);
        va_list args;
        va_start(args, format);
        result = formatString(wideFormat.c_str(), args);
        va_end(args);
    } catch (...) {
        return CZString();
    }
    return result;
}

// Returns the format text itself and never reads the further arguments; a null format or an
// exception gives "!".
CZString GetFormatStringSpecificationFromVariableArgList(const char* format, ...) {
    if (format == nullptr) return CZString(u"!");
    try {
        return CZString(format);
    } catch (...) {
        return CZString(u"!");
    }
}

CZString GetFormatStringSpecificationFromVariableArgList(const WCHAR* format, ...) {
    if (format == nullptr) return CZString(u"!");
    try {
        return CZString(format);
    } catch (...) {
        return CZString(u"!");
    }
}

CZString FormatLastErrorDisplayString(DWORD error) {
    WCHAR buffer[kFormatBufferLength] = {};
    // System messages can hold inserts such as %1. No arguments are supplied for them, so they
    // must be left unexpanded.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, kFormatBufferLength, nullptr);
    CZString text;
    if (length > 0) {
        text = buffer;
    } else {
        text = u"Unknown value";
        // The failed FormatMessageW has replaced the thread's last error; this puts the caller's
        // code back.
        SetLastError(error);
    }
    if (error != 0) return formatString(u"GetLastError() = %lu/0x%lx: %s", error, error, text.c_str());
    return formatString(u"GetLastError(): %s", text.c_str());
}

CZString GetDisplayableFileVersion(ULONGLONG version) {
    return formatString(u"%ld.%ld.%ld.%ld", static_cast<LONG>((version >> 48) & 0xFFFF),
                        static_cast<LONG>((version >> 32) & 0xFFFF), static_cast<LONG>((version >> 16) & 0xFFFF),
                        static_cast<LONG>(version & 0xFFFF));
}

// ---- Text ------------------------------------------------------------------------------------------

const char* SafeStrStrA(const char* text, const char* pattern, size_t limit) {
    if (text == nullptr || pattern == nullptr) return nullptr;
    size_t patternLength = std::strlen(pattern);
    if (patternLength == 0) return text;
    // The length test comes first because limit - patternLength would wrap round for a pattern
    // longer than limit. With limit 5 and a pattern of 3, the starts tried are 0 to 2. All limit
    // bytes must be readable: zeros inside text do not end the search.
    for (size_t at = 0; patternLength <= limit && at <= limit - patternLength; ++at) {
        if (std::memcmp(text + at, pattern, patternLength) == 0) return text + at;
    }
    return nullptr;
}

WCHAR* getCharPtr(const CZString& text) { return const_cast<CZString&>(text).GetBuffer(0); }

CZString replaceSubString(const CZString& source, const CZString& find, const CZString& replace) {
    // A replacement that contains find would be found again on every pass and the loop would never
    // end, so source is returned unchanged, as when replacing "a" by "aa".
    if (find.IsEmpty() || replace.Find(find.c_str()) >= 0) return source;
    CZString result(source);
    // Each search starts again from the beginning, so matches formed by an earlier replacement are
    // replaced too: taking "ab" out of "aabb" leaves "ab" and then nothing.
    for (int at = result.Find(find.c_str()); at >= 0; at = result.Find(find.c_str())) {
        result = result.Left(at) + replace + result.Mid(at + find.GetLength());
    }
    return result;
}

int ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(const BYTE* bytes, unsigned long length,
                                                           const char* find, const char* replace,
                                                           ByteBuffer& out) {
    if (bytes == nullptr) return 0;
    size_t findLength = find != nullptr ? std::strlen(find) : 0;
    size_t replaceLength = replace != nullptr ? std::strlen(replace) : 0;
    int replacements = 0;
    ByteBuffer replaced;
    if (findLength > 0) {
        unsigned long at = 0;
        // One pass from left to right that does not look at replaced text again: "aaa" with "aa"
        // replaced by "b" gives "ba" and a count of 1. Comparing length - at with findLength keeps
        // memcmp inside the input.
        while (at < length) {
            if (length - at >= findLength && std::memcmp(bytes + at, find, findLength) == 0) {
                replaced.appendLpbyte(reinterpret_cast<const BYTE*>(replace), static_cast<unsigned long>(replaceLength));
                at += static_cast<unsigned long>(findLength);
                ++replacements;
            } else {
                replaced.push_back(bytes[at++]);
            }
        }
    }
    // Without a match, or with a null or empty find, the input is appended as it is. Either way
    // out keeps what it already held.
    if (replacements == 0) {
        out.appendLpbyte(bytes, length);
    } else {
        out.append(replaced);
    }
    return replacements;
}

void parseCharacterSeparatedStrings(std::vector<CZString>& out, const CZString& text, WCHAR separator,
                                    bool keepOrder, bool trim) {
    // Remembers where the new pieces begin, so that the reversal at the end leaves the caller's
    // earlier entries in place.
    size_t firstNew = out.size();
    int end = text.GetLength();
    // Runs from the end to the front, with position -1 acting as a separator before the first
    // character. For "a,b" it meets the comma at 1 and takes "b", then reaches -1 and takes "a".
    for (int at = end - 1; at >= -1; --at) {
        if (at >= 0 && text[at] != separator) continue;
        CZString piece = text.Mid(at + 1, end - at - 1);
        if (trim) {
            piece.TrimLeft(u' ');
            piece.TrimRight(u' ');
        }
        // Tested after trimming, so a piece of spaces alone is dropped when trim is set.
        if (!piece.IsEmpty()) out.push_back(piece);
        end = at;
    }
    // The pieces were collected last to first; without keepOrder they stay that way.
    if (keepOrder) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(firstNew), out.end());
}

bool WalkBufferToGetNextCharacter(const WCHAR*& cursor, unsigned int& remaining, WCHAR& out) {
    // On false, cursor, remaining and out are left untouched.
    if (remaining == 0 || cursor == nullptr) return false;
    out = *cursor++;
    --remaining;
    return true;
}

bool WalkBufferToParseWholeDecimalNumber(const WCHAR*& cursor, unsigned int& remaining,
                                         NegativeNumAllowedEnum negativeAllowed, int& out) {
    if (remaining == 0 || cursor == nullptr) return false;
    bool negative = false;
    if (*cursor == u'+' || *cursor == u'-') {
        // A minus sign is consumed even where negative numbers are not allowed; "-5" then gives 5.
        negative = *cursor == u'-' && negativeAllowed == NEGATIVE_NUMBER_ALLOWED;
        ++cursor;
        --remaining;
        if (remaining == 0) return false;
    }
    const long long limit = 2147483648LL;
    long long value = 0;
    bool anyDigit = false;
    while (remaining > 0 && *cursor >= u'0' && *cursor <= u'9') {
        // Capping at 2^31 on each step keeps the next multiplication by ten far inside 64 bits,
        // however many digits follow.
        value = std::min(value * 10 + (*cursor - u'0'), limit);
        ++cursor;
        --remaining;
        anyDigit = true;
    }
    // A sign without digits fails with the cursor already past the sign; out is not written.
    if (!anyDigit) return false;
    // The negative range reaches one further: "-2147483648" is kept exactly, while "2147483648"
    // becomes 2147483647. The cursor stops at the first character that is not a digit, so "12,7"
    // gives 12 and leaves it on the comma.
    out = negative ? static_cast<int>(-value) : static_cast<int>(std::min(value, limit - 1));
    return true;
}

// ---- File names and modules ------------------------------------------------------------------------

CZString GetNameWithoutExtension(const CZString& name) {
    // The last dot counts, so "a.b.txt" gives "a.b". Pass a bare file name, since a dot in a
    // folder name is not told apart.
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

CZString GetNameWithoutExtensionOrSpaces(const CZString& name) {
    CZString result = GetNameWithoutExtension(name);
    result.Remove(u' ');
    return result;
}

// The dot belongs to the extension (".txt"), so GetNameWithoutExtension plus this result is the
// full name again.
CZString GetExtensionFromFileName(const CZString& name) {
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? CZString() : name.Mid(dot);
}

CZString getModuleName(HMODULE module) {
    // Starts zeroed, so a call that writes nothing gives an empty string. A null module stands for
    // the executable of the process.
    WCHAR buffer[kModuleNameLength] = {};
    GetModuleFileNameW(module, buffer, kModuleNameLength);
    return CZString(buffer);
}

// Without an argument the name is that of the module whose handle GetUtilitiesDllModuleHandle
// returns; getModulePath below follows the same choice.
CZString getModuleName() { return getModuleName(GetUtilitiesDllModuleHandle()); }

CZString getModulePath(HMODULE module) { return getPathFromFileName(getModuleName(module)); }

CZString getModulePath() { return getPathFromFileName(getModuleName()); }

}  // namespace ZelorUtilities
