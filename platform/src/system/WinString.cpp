// C run-time style primitives on UTF-16 text, with the "C" locale's ASCII-only
// case rules and Windows' 32-bit long.
#include "platform/system/WinString.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

// Provides copying, searching, comparing, classifying and number parsing for zero-terminated
// strings of 16-bit units. The integer parsers share ParseInteger, with ToSigned and ToUnsigned
// fitting its magnitude to the result type, and wcstod hands a narrow copy of the text to the C
// library. Comparison and case mapping work unit by unit, so surrogate pairs get no special
// treatment. wcscpy and wcscat write without a bound, so the caller must provide the room.
int FoldLower(WCHAR c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

int DigitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Above the highest base, 36, so a character that is no digit ends the digit loop without a
    // test of its own.
    return 99;
}

// Parses an integer as the C run time does: leading white space, a sign, a
// "0x" prefix for base 16 or 0, "0" for octal under base 0. Overflow clamps
// to the limit of the type and sets ERANGE; for the unsigned forms a minus
// sign negates the value in the unsigned type. A magnitude above limit is
// an overflow.
struct ParsedInteger {
    unsigned long long magnitude = 0;
    bool negative = false;
    bool overflow = false;
};

ParsedInteger ParseInteger(const WCHAR* s, WCHAR** end, int base, unsigned long long limit) {
    ParsedInteger result;
    // Set first, so the early returns report that nothing was parsed.
    if (end != nullptr) *end = const_cast<WCHAR*>(s);
    if (s == nullptr) return result;
    if (base < 0 || base == 1 || base > 36) {
        errno = EINVAL;
        return result;
    }
    const WCHAR* p = s;
    while (iswspace(*p)) ++p;
    if (*p == u'+' || *p == u'-') {
        result.negative = *p == u'-';
        ++p;
    }
    // The prefix counts only when a hex digit follows: "0x1F" goes on at 1F, while "0xg" yields 0
    // with end at the x.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
        DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        // The leading 0 is not skipped, so a plain "0" still counts as a digit.
        base = p[0] == u'0' ? 8 : 10;
    }
    const WCHAR* digits = p;
    for (; DigitValue(*p) < base; ++p) {
        unsigned long long digit = static_cast<unsigned long long>(DigitValue(*p));
        // Keeps walking after an overflow so that end lands behind the last digit.
        if (result.overflow) continue;
        // Dividing avoids overflow in the test itself. With limit 4294967295 and base 10, a
        // magnitude of 429496729 accepts the digit 5 but not 6, where (limit - 6) / 10 is
        // 429496728.
        if (result.magnitude > (limit - digit) / static_cast<unsigned long long>(base)) {
            result.overflow = true;
        } else {
            result.magnitude = result.magnitude * static_cast<unsigned long long>(base) + digit;
        }
    }
    if (p == digits) {
        // A sign without digits is no number; end still points at s.
        result.negative = false;
        return result;
    }
    if (end != nullptr) *end = const_cast<WCHAR*>(p);
    if (result.overflow) errno = ERANGE;
    return result;
}

long long ToSigned(const WCHAR* s, WCHAR** end, int base, long long minimum, long long maximum) {
    // The negative limit's magnitude is one more than the positive one.
    ParsedInteger parsed = ParseInteger(s, end, base, static_cast<unsigned long long>(maximum) + 1);
    if (parsed.negative) {
        if (parsed.overflow) return minimum;
        // The minimum's magnitude may not fit in long long, so it is returned directly and not
        // negated.
        return parsed.magnitude == static_cast<unsigned long long>(maximum) + 1
                   ? minimum
                   : -static_cast<long long>(parsed.magnitude);
    }
    // A magnitude of maximum + 1, such as "2147483648" for 32 bits, passes ParseInteger without
    // ERANGE and is caught here.
    if (parsed.overflow || parsed.magnitude > static_cast<unsigned long long>(maximum)) {
        errno = ERANGE;
        return maximum;
    }
    return static_cast<long long>(parsed.magnitude);
}

unsigned long long ToUnsigned(const WCHAR* s, WCHAR** end, int base, unsigned long long maximum) {
    ParsedInteger parsed = ParseInteger(s, end, base, maximum);
    if (parsed.overflow) return maximum;
    // For "-1" the subtraction sets all 64 bits, and the mask leaves 4294967295 for 32 bits. The
    // mask works because maximum has all its bits set.
    unsigned long long value = parsed.negative ? 0 - parsed.magnitude : parsed.magnitude;
    return value & maximum;
}

// The "C" locale for strtod, whatever the process's locale says about the
// decimal point.
double StrtodC(const char* text, char** end) {
    // Created on the first call and kept for the life of the process.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale != static_cast<locale_t>(nullptr) ? strtod_l(text, end, locale) : std::strtod(text, end);
}

// Letters and brackets let exponents, hex floats, "inf" and "nan(...)" through; strtod decides
// where the number really ends.
bool MayBeInFloat(WCHAR c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'.' || c == u'+' || c == u'-' || c == u'(' || c == u')' || c == u'_';
}

}  // namespace

size_t wcslen(const WCHAR* s) {
    const WCHAR* p = s;
    while (*p != 0) ++p;
    return static_cast<size_t>(p - s);
}

size_t wcsnlen(const WCHAR* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n] != 0) ++n;
    return n;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    // Both units are 16 bits wide, so the difference fits an int; callers should rely on its sign
    // only.
    return static_cast<int>(*a) - static_cast<int>(*b);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (; n > 0; --n, ++a, ++b) {
        if (*a != *b || *a == 0) return static_cast<int>(*a) - static_cast<int>(*b);
    }
    return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return _wcsnicmp(a, b, SIZE_MAX); }

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
    for (; n > 0; --n, ++a, ++b) {
        // Folding to lower case puts '_' (95) before the letters, since 'A' compares as 97.
        int ca = FoldLower(*a), cb = FoldLower(*b);
        if (ca != cb || ca == 0) return ca - cb;
    }
    return 0;
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
    WCHAR* d = dst;
    while ((*d++ = *src++) != 0) {
    }
    return dst;
}

WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
    // Fills the rest with zeros. A source of n or more units leaves dst without a terminator.
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
    for (;; ++s) {
        // Tested before the terminator, so searching for 0 returns the end of the string, not
        // null.
        if (*s == c) return s;
        if (*s == 0) return nullptr;
    }
}

WCHAR* wcschr(WCHAR* s, WCHAR c) {
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c));
}

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (*s == 0) return found;
    }
}

WCHAR* wcsrchr(WCHAR* s, WCHAR c) {
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c));
}

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
    if (*find == 0) return s;
    size_t n = wcslen(find);
    for (; *s != 0; ++s) {
        // wcsncmp stops at a difference, so it does not read beyond the terminator of s.
        if (*s == *find && wcsncmp(s, find, n) == 0) return s;
    }
    return nullptr;
}

WCHAR* wcsstr(WCHAR* s, const WCHAR* find) {
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), find));
}

// The test for 0 must come first, because wcschr finds the terminator of set and the count would
// run past the end of s.
size_t wcsspn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    while (s[n] != 0 && wcschr(set, s[n]) != nullptr) ++n;
    return n;
}

size_t wcscspn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    while (s[n] != 0 && wcschr(set, s[n]) == nullptr) ++n;
    return n;
}

const WCHAR* wcspbrk(const WCHAR* s, const WCHAR* set) {
    s += wcscspn(s, set);
    return *s != 0 ? s : nullptr;
}

WCHAR* _wcsupr(WCHAR* s) {
    for (WCHAR* p = s; *p != 0; ++p) *p = towupper(*p);
    return s;
}

WCHAR* _wcslwr(WCHAR* s) {
    for (WCHAR* p = s; *p != 0; ++p) *p = towlower(*p);
    return s;
}

WCHAR* _wcsrev(WCHAR* s) {
    size_t n = wcslen(s);
    for (size_t i = 0; i < n / 2; ++i) {
        WCHAR t = s[i];
        s[i] = s[n - 1 - i];
        s[n - 1 - i] = t;
    }
    return s;
}

// The copy comes from malloc, so the caller releases it with free; null means null input or no
// memory.
WCHAR* _wcsdup(const WCHAR* s) {
    if (s == nullptr) return nullptr;
    size_t bytes = (wcslen(s) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(std::malloc(bytes));
    if (copy != nullptr) std::memcpy(copy, s, bytes);
    return copy;
}

WCHAR towupper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - (u'a' - u'A')) : c; }

WCHAR towlower(WCHAR c) { return static_cast<WCHAR>(FoldLower(c)); }

int iswspace(WCHAR c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

int iswdigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

int iswalpha(WCHAR c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return 1;
    // Latin-1 letters: feminine/masculine ordinals, micro sign, and the
    // accented block except the multiplication and division signs.
    return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

int iswalnum(WCHAR c) { return iswalpha(c) || iswdigit(c); }

int iswxdigit(WCHAR c) { return DigitValue(c) < 16; }

// Clamps to 32 bits even where the platform's long has 64.
long wcstol(const WCHAR* s, WCHAR** end, int base) {
    return static_cast<long>(ToSigned(s, end, base, INT32_MIN, INT32_MAX));
}

unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base) {
    return static_cast<unsigned long>(ToUnsigned(s, end, base, UINT32_MAX));
}

long long _wcstoi64(const WCHAR* s, WCHAR** end, int base) {
    return ToSigned(s, end, base, INT64_MIN, INT64_MAX);
}

unsigned long long _wcstoui64(const WCHAR* s, WCHAR** end, int base) {
    return ToUnsigned(s, end, base, UINT64_MAX);
}

double wcstod(const WCHAR* s, WCHAR** end) {
    if (end != nullptr) *end = const_cast<WCHAR*>(s);
    if (s == nullptr) return 0.0;
    const WCHAR* start = s;
    while (iswspace(*start)) ++start;
    std::string text;
    // The accepted characters are ASCII and take one char each, so an offset in text is also an
    // offset from start.
    for (const WCHAR* p = start; MayBeInFloat(*p); ++p) text.push_back(static_cast<char>(*p));
    char* parsedEnd = nullptr;
    double value = StrtodC(text.c_str(), &parsedEnd);
    // When nothing parses, end stays at s, before any white space that was skipped.
    if (parsedEnd != text.c_str() && end != nullptr) {
        *end = const_cast<WCHAR*>(start + (parsedEnd - text.c_str()));
    }
    return value;
}

// Out-of-range text clamps: "99999999999" gives 2147483647.
int _wtoi(const WCHAR* s) { return static_cast<int>(wcstol(s, nullptr, 10)); }

long _wtol(const WCHAR* s) { return wcstol(s, nullptr, 10); }

double _wtof(const WCHAR* s) { return wcstod(s, nullptr); }
