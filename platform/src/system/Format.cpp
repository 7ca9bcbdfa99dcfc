// The printf engine behind every wide and narrow formatting call, with the
// Windows conventions: string and character roles follow the width of the
// format (%s is the format's own width, %S the other), 'l' is 32-bit for
// integers, I64/I32/I size prefixes, %p as zero-padded upper-case hex, and
// '0' pads strings too. Numbers are converted by the C library from a
// rebuilt narrow conv; padding is done here so huge widths cost no memory.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>
#include <type_traits>

#include "platform/src/files/CodePage.h"
#include "platform/system/WinString.h"

namespace {

// Output with a hard capacity that keeps counting past it, so one pass both
// writes what fits and measures the whole text.
template <typename CharT>
class Output {
public:
    Output(CharT* buffer, size_t capacity) : m_buffer(buffer), m_capacity(buffer ? capacity : 0) {}

    void Put(const CharT* text, size_t n) {
        size_t fit = Room() < n ? Room() : n;
        if (fit > 0) std::memcpy(m_buffer + m_length, text, fit * sizeof(CharT));
        m_length += n;
    }
    void Repeat(CharT c, size_t n) {
        size_t fit = Room() < n ? Room() : n;
        for (size_t i = 0; i < fit; ++i) m_buffer[m_length + i] = c;
        m_length += n;
    }
    size_t Length() const { return m_length; }

private:
    size_t Room() const { return m_length < m_capacity ? m_capacity - m_length : 0; }

    CharT* m_buffer;
    size_t m_capacity;
    size_t m_length = 0;
};

enum class SizePrefix { None, Char, Short, Long, LongLong, LongDouble, Wide, Int32, Int64, PointerSize };

struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    size_t width = 0;
    int precision = -1;  // -1: none given
    SizePrefix size = SizePrefix::None;
    char conversion = 0;
};

// va_list cannot be passed on by address portably; the engine works on a
// copy held here.
struct Arguments {
    va_list list;
};

// The argument width an integer conversion reads, in bits.
int IntegerBits(SizePrefix size) {
    switch (size) {
    case SizePrefix::Char: return 8;
    case SizePrefix::Short: return 16;
    case SizePrefix::LongLong:
    case SizePrefix::LongDouble:
    case SizePrefix::Int64: return 64;
    case SizePrefix::PointerSize: return static_cast<int>(sizeof(void*) * 8);
    default: return 32;  // none, l (LONG/DWORD), I32, w
    }
}

long long ReadSigned(Arguments& args, SizePrefix size) {
    switch (IntegerBits(size)) {
    case 8: return static_cast<signed char>(va_arg(args.list, int));
    case 16: return static_cast<short>(va_arg(args.list, int));
    case 32: return va_arg(args.list, int);
    default: return va_arg(args.list, long long);
    }
}

unsigned long long ReadUnsigned(Arguments& args, SizePrefix size) {
    switch (IntegerBits(size)) {
    case 8: return static_cast<unsigned char>(va_arg(args.list, unsigned));
    case 16: return static_cast<unsigned short>(va_arg(args.list, unsigned));
    case 32: return va_arg(args.list, unsigned);
    default: return va_arg(args.list, unsigned long long);
    }
}

// A narrow C conv with the flags that shape the digits (never the width).
std::string NumberSpec(const Conversion& conv, const char* lengthModifier, char conversion) {
    std::string text = "%";
    if (conv.plus) text += '+';
    if (conv.space) text += ' ';
    if (conv.alternate) text += '#';
    if (conv.precision >= 0) text += '.' + std::to_string(conv.precision);
    text += lengthModifier;
    text += conversion;
    return text;
}

// The C library's number output in the "C" locale for this thread, whatever
// locale the process has set: a decimal point is always '.'.
class CNumericLocale {
public:
    CNumericLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c != static_cast<locale_t>(nullptr)) m_previous = uselocale(c);
    }
    ~CNumericLocale() {
        if (m_previous != static_cast<locale_t>(nullptr)) uselocale(m_previous);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

template <typename Value>
bool PrintNumber(std::string& out, const std::string& format, Value value) {
    CNumericLocale locale;
    char small[128];
    int n = std::snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0) return false;
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
        return true;
    }
    out.assign(static_cast<size_t>(n) + 1, '\0');
    if (std::snprintf(&out[0], out.size(), format.c_str(), value) != n) return false;
    out.resize(static_cast<size_t>(n));
    return true;
}

template <typename CharT>
class Formatter {
public:
    Formatter(Output<CharT>& out, va_list args) : m_out(out) { va_copy(m_args.list, args); }
    ~Formatter() { va_end(m_args.list); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    // False for a malformed format (unknown conversion, %n, unfinished conv,
    // out-of-range width) or a conversion the C library refused.
    bool Run(const CharT* format) {
        const CharT* p = format;
        while (*p != 0) {
            const CharT* literal = p;
            while (*p != 0 && *p != '%') ++p;
            m_out.Put(literal, static_cast<size_t>(p - literal));
            if (*p == 0) break;
            ++p;
            if (*p == '%') {
                m_out.Put(p, 1);
                ++p;
                continue;
            }
            Conversion conv;
            if (!ParseSpec(p, conv) || !Convert(conv)) return false;
        }
        return true;
    }

private:
    static constexpr bool kWide = sizeof(CharT) == sizeof(WCHAR);

    static bool ParseNumber(const CharT*& p, size_t& value) {
        value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<size_t>(*p - '0');
            if (value > INT_MAX) return false;
            ++p;
        }
        return true;
    }

    bool ParseSpec(const CharT*& p, Conversion& conv) {
        for (;; ++p) {
            if (*p == '-') conv.left = true;
            else if (*p == '+') conv.plus = true;
            else if (*p == ' ') conv.space = true;
            else if (*p == '0') conv.zero = true;
            else if (*p == '#') conv.alternate = true;
            else break;
        }
        if (*p == '*') {
            ++p;
            long long width = va_arg(m_args.list, int);
            if (width < 0) {
                conv.left = true;
                width = -width;
            }
            if (width > INT_MAX) return false;
            conv.width = static_cast<size_t>(width);
        } else if (!ParseNumber(p, conv.width)) {
            return false;
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                int precision = va_arg(m_args.list, int);
                conv.precision = precision < 0 ? -1 : precision;
            } else {
                size_t precision = 0;
                if (!ParseNumber(p, precision)) return false;
                conv.precision = static_cast<int>(precision);
            }
        }
        switch (*p) {
        case 'h':
            ++p;
            conv.size = SizePrefix::Short;
            if (*p == 'h') {
                ++p;
                conv.size = SizePrefix::Char;
            }
            break;
        case 'l':
            ++p;
            conv.size = SizePrefix::Long;
            if (*p == 'l') {
                ++p;
                conv.size = SizePrefix::LongLong;
            }
            break;
        case 'L': ++p; conv.size = SizePrefix::LongDouble; break;
        case 'w': ++p; conv.size = SizePrefix::Wide; break;
        case 'j': ++p; conv.size = SizePrefix::Int64; break;
        case 'z':
        case 't': ++p; conv.size = SizePrefix::PointerSize; break;
        case 'I':
            ++p;
            if (p[0] == '6' && p[1] == '4') {
                p += 2;
                conv.size = SizePrefix::Int64;
            } else if (p[0] == '3' && p[1] == '2') {
                p += 2;
                conv.size = SizePrefix::Int32;
            } else {
                conv.size = SizePrefix::PointerSize;
            }
            break;
        default: break;
        }
        if (*p == 0 || *p > 0x7F) return false;
        conv.conversion = static_cast<char>(*p);
        ++p;
        return true;
    }

    bool Convert(const Conversion& conv) {
        switch (conv.conversion) {
        case 'c':
        case 'C': return Character(conv);
        case 's':
        case 'S': return String(conv);
        case 'd':
        case 'i': return SignedInteger(conv);
        case 'u':
        case 'o':
        case 'x':
        case 'X': return UnsignedInteger(conv);
        case 'p': return Pointer(conv);
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A': return Floating(conv);
        default: return false;  // %n writes to memory and is refused like any unknown conversion
        }
    }

    // Whether a %c/%s argument is narrow: 'h' says narrow and 'l'/'w' wide;
    // otherwise the lower-case letter is the format's own width, the upper-case
    // one the other.
    static bool NarrowArgument(const Conversion& conv) {
        if (conv.size == SizePrefix::Short || conv.size == SizePrefix::Char) return true;
        if (conv.size == SizePrefix::Long || conv.size == SizePrefix::Wide) return false;
        bool own = conv.conversion == 'c' || conv.conversion == 's';
        return own != kWide;
    }

    void Padded(const Conversion& conv, const CharT* body, size_t n, size_t prefix, bool zeroPad) {
        size_t pad = conv.width > n ? conv.width - n : 0;
        if (conv.left) {
            m_out.Put(body, n);
            m_out.Repeat(' ', pad);
        } else if (zeroPad) {
            m_out.Put(body, prefix);
            m_out.Repeat('0', pad);
            m_out.Put(body + prefix, n - prefix);
        } else {
            m_out.Repeat(' ', pad);
            m_out.Put(body, n);
        }
    }

    // Text of either width, converted through the ANSI page when it is not
    // the format's own.
    template <typename SourceT>
    void Text(const Conversion& conv, const SourceT* text, size_t n) {
        if constexpr (std::is_same_v<SourceT, CharT>) {
            Padded(conv, text, n, 0, conv.zero);
        } else if constexpr (kWide) {
            std::u16string converted = kqplatform::AnsiToWide(text, n);
            Padded(conv, converted.data(), converted.size(), 0, conv.zero);
        } else {
            std::string converted = kqplatform::WideToAnsi(text, n);
            Padded(conv, converted.data(), converted.size(), 0, conv.zero);
        }
    }

    bool Character(const Conversion& conv) {
        unsigned value = va_arg(m_args.list, unsigned);
        if (NarrowArgument(conv)) {
            char c = static_cast<char>(value);
            Text(conv, &c, 1);
        } else {
            WCHAR c = static_cast<WCHAR>(value);
            Text(conv, &c, 1);
        }
        return true;
    }

    bool String(const Conversion& conv) {
        const void* argument = va_arg(m_args.list, const void*);
        size_t limit = conv.precision >= 0 ? static_cast<size_t>(conv.precision) : SIZE_MAX;
        if (argument == nullptr) {
            static const char kNull[] = "(null)";
            size_t n = sizeof kNull - 1 < limit ? sizeof kNull - 1 : limit;
            std::basic_string<CharT> text = Ascii(std::string(kNull, n));
            Text(conv, text.data(), text.size());
        } else if (NarrowArgument(conv)) {
            const char* text = static_cast<const char*>(argument);
            Text(conv, text, strnlen(text, limit));
        } else {
            const WCHAR* text = static_cast<const WCHAR*>(argument);
            Text(conv, text, wcsnlen(text, limit));
        }
        return true;
    }

    static std::basic_string<CharT> Ascii(const std::string& text) {
        return std::basic_string<CharT>(text.begin(), text.end());
    }

    // Emits converted digits with the width applied; zeros go after the sign
    // and any 0x prefix.
    void Number(const Conversion& conv, const std::string& digits, bool zeroAllowed) {
        size_t prefix = 0;
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+' || digits[0] == ' ')) prefix = 1;
        if (digits.size() >= prefix + 2 && digits[prefix] == '0' &&
            (digits[prefix + 1] == 'x' || digits[prefix + 1] == 'X')) {
            prefix += 2;
        }
        std::basic_string<CharT> text = Ascii(digits);
        Padded(conv, text.data(), text.size(), prefix, conv.zero && !conv.left && zeroAllowed);
    }

    bool SignedInteger(const Conversion& conv) {
        long long value = ReadSigned(m_args, conv.size);
        std::string digits;
        if (!PrintNumber(digits, NumberSpec(conv, "ll", 'd'), value)) return false;
        Number(conv, digits, conv.precision < 0);
        return true;
    }

    bool UnsignedInteger(const Conversion& conv) {
        unsigned long long value = ReadUnsigned(m_args, conv.size);
        std::string digits;
        if (!PrintNumber(digits, NumberSpec(conv, "ll", conv.conversion), value)) return false;
        Number(conv, digits, conv.precision < 0);
        return true;
    }

    bool Pointer(const Conversion& conv) {
        auto value = reinterpret_cast<std::uintptr_t>(va_arg(m_args.list, const void*));
        Conversion digitsSpec;
        digitsSpec.alternate = conv.alternate;
        digitsSpec.precision = static_cast<int>(sizeof(void*) * 2);
        std::string digits;
        if (!PrintNumber(digits, NumberSpec(digitsSpec, "ll", 'X'),
                         static_cast<unsigned long long>(value))) {
            return false;
        }
        Number(conv, digits, false);
        return true;
    }

    bool Floating(const Conversion& conv) {
        Conversion digitsSpec = conv;
        // Windows prints 13 hex digits (a double's whole fraction) by default.
        if ((conv.conversion == 'a' || conv.conversion == 'A') && conv.precision < 0) {
            digitsSpec.precision = 13;
        }
        std::string digits;
        bool finite;
        if (conv.size == SizePrefix::LongDouble) {
            long double value = va_arg(m_args.list, long double);
            finite = std::isfinite(value);
            if (!PrintNumber(digits, NumberSpec(digitsSpec, "L", conv.conversion), value)) return false;
        } else {
            double value = va_arg(m_args.list, double);
            finite = std::isfinite(value);
            if (!PrintNumber(digits, NumberSpec(digitsSpec, "", conv.conversion), value)) return false;
        }
        Number(conv, digits, finite);
        return true;
    }

    Output<CharT>& m_out;
    Arguments m_args;
};

// Formats into buffer (capacity units, nothing is written past them) and
// measures the whole text. Returns false for a malformed format or a text
// longer than an int can count.
template <typename CharT>
bool FormatText(CharT* buffer, size_t capacity, const CharT* format, va_list args, size_t& length) {
    Output<CharT> out(buffer, capacity);
    Formatter<CharT> formatter(out, args);
    bool ok = formatter.Run(format);
    length = out.Length();
    if (!ok || length > INT_MAX) {
        errno = EINVAL;
        return false;
    }
    return true;
}

// _vsnwprintf / _vsnprintf: see WinString.h.
template <typename CharT>
int BoundedPrint(CharT* buffer, size_t count, const CharT* format, va_list args) {
    if (format == nullptr || (buffer == nullptr && count > 0)) {
        errno = EINVAL;
        return -1;
    }
    size_t length = 0;
    if (!FormatText(buffer, count, format, args, length)) {
        if (count > 0) buffer[0] = 0;
        return -1;
    }
    if (buffer == nullptr) return static_cast<int>(length);  // measuring
    if (length < count) buffer[length] = 0;
    return length <= count ? static_cast<int>(length) : -1;
}

template <typename CharT>
int MeasurePrint(const CharT* format, va_list args) {
    if (format == nullptr) {
        errno = EINVAL;
        return -1;
    }
    size_t length = 0;
    return FormatText<CharT>(nullptr, 0, format, args, length) ? static_cast<int>(length) : -1;
}

}  // namespace

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    return BoundedPrint(buffer, count, format, args);
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = BoundedPrint(buffer, count, format, args);
    va_end(args);
    return result;
}

int vswprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
    if (buffer == nullptr || count == 0 || format == nullptr) {
        errno = EINVAL;
        return -1;
    }
    size_t length = 0;
    if (!FormatText(buffer, count, format, args, length) || length >= count) {
        buffer[0] = 0;
        return -1;
    }
    buffer[length] = 0;
    return static_cast<int>(length);
}

int swprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = vswprintf_s(buffer, count, format, args);
    va_end(args);
    return result;
}

int _vscwprintf(const WCHAR* format, va_list args) { return MeasurePrint(format, args); }

int _scwprintf(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int result = MeasurePrint(format, args);
    va_end(args);
    return result;
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
    return BoundedPrint(buffer, count, format, args);
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = BoundedPrint(buffer, count, format, args);
    va_end(args);
    return result;
}

int _vscprintf(const char* format, va_list args) { return MeasurePrint(format, args); }
