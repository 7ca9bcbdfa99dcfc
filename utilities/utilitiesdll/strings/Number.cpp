#include "utilities/utilitiesdll/strings/Number.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include "utilities/ground/CriticalResource.h"
#include "platform/system/WinString.h"

namespace {

const UINT kTextDecimalPoint = 311;
const UINT kTextGroupSeparator = 10235;
const UINT kTextIntegerForm = 34606;
const UINT kTextNegativeZeroForm = 34607;

std::atomic<Number::TextSource> g_textSource{nullptr};

// An integer form from the text table is used as a format: it must hold
// exactly one "%I64d" and no other conversion ("%%" aside).
bool IsIntegerForm(const CZString& form) {
    int conversions = 0;
    for (int i = 0; i < form.GetLength(); ++i) {
        if (form[i] != u'%') continue;
        if (i + 1 < form.GetLength() && form[i + 1] == u'%') {
            ++i;
        } else if (form.Mid(i, 5) == u"%I64d") {
            ++conversions;
            i += 4;
        } else {
            return false;
        }
    }
    return conversions == 1;
}

// The number texts of the language text library: the decimal point (311),
// the group separator (10235) and the integer forms (34606, and 34607 for a
// negative value whose whole part is 0), which take a 64-bit integer. A
// missing text, or an integer form that is not one, gives the default: ".",
// ",", "%I64d" and "-%I64d".
CZString LanguageNumberText(UINT textNumber) {
    const Number::TextSource source = g_textSource.load();
    CZString text = source != nullptr ? source(textNumber) : CZString();
    switch (textNumber) {
        case kTextDecimalPoint: return text.IsEmpty() ? CZString(u".") : text;
        case kTextGroupSeparator: return text.IsEmpty() ? CZString(u",") : text;
        case kTextIntegerForm: return IsIntegerForm(text) ? text : CZString(u"%I64d");
        case kTextNegativeZeroForm: return IsIntegerForm(text) ? text : CZString(u"-%I64d");
        default: return text;
    }
}

// The process's decimal separator, fixed by its first use: the language's
// when that use is localised, else ".".
CZString DecimalPoint(bool localised) {
    static StaticLibCriticalResource* lock = new StaticLibCriticalResource();
    static CZString* decimalPoint = new CZString();
    StaticLibCriticalResource::Guard guard(*lock);
    if (decimalPoint->IsEmpty()) {
        *decimalPoint = localised ? LanguageNumberText(kTextDecimalPoint) : CZString(u".");
        if (decimalPoint->IsEmpty()) *decimalPoint = u".";
    }
    return *decimalPoint;
}

// 10^exponent in single precision by repeated squaring, as the rounding
// rule counts its places.
float SinglePower10(unsigned exponent) {
    float result = 1.0f;
    float base = 10.0f;
    while (exponent != 0) {
        if (exponent & 1u) result *= base;
        base *= base;
        exponent >>= 1;
    }
    return result;
}

double Power10(unsigned exponent) { return std::pow(10.0, static_cast<double>(exponent)); }

const double kInt64Limit = 9223372036854775807.0;  // rounds to 2^63

bool FitsInt64(double value) { return value > -kInt64Limit && value < kInt64Limit; }

LONGLONG TruncToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kInt64Limit) return LLONG_MAX;
    if (value <= -kInt64Limit) return LLONG_MIN;
    return static_cast<LONGLONG>(value);
}

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The form (an integer form: one "%I64d", "%%" for a percent sign) with the
// value in place of its conversion, as Format writes it, without the
// formatter's two passes.
CZString FormatInteger(const CZString& form, LONGLONG value) {
    const CZString digits = Number::PlainIntegerText(value);
    if (form.Compare(u"%I64d") == 0) return digits;
    const WCHAR* s = form.c_str();
    const int length = form.GetLength();
    std::u16string out;
    out.reserve(static_cast<size_t>(length) + 24);
    for (int i = 0; i < length; ++i) {
        if (s[i] != u'%') {
            out.push_back(s[i]);
        } else if (i + 1 < length && s[i + 1] == u'%') {
            out.push_back(u'%');
            ++i;
        } else {
            out.append(digits.c_str(), digits.c_str() + digits.GetLength());
            i += 4;
        }
    }
    return CZString(out.c_str(), static_cast<int>(out.size()));
}

// The length of a grouped integer at the start of text: optional sign,
// 1-3 digits not starting with 0, then one or more times the separator and
// three digits, ending at the end of text or at the decimal point. 0 when
// text does not start that way.
int GroupedIntegerLength(const CZString& text, const CZString& group, const CZString& decimalPoint) {
    const WCHAR* s = text.c_str();
    int length = text.GetLength();
    int groupLength = group.GetLength();
    int i = 0;
    if (i < length && (s[i] == u'-' || s[i] == u'+')) ++i;
    int leading = 0;
    while (i < length && IsDigit(s[i]) && leading < 4) ++i, ++leading;
    if (leading < 1 || leading > 3 || s[i - leading] == u'0') return 0;
    int groups = 0;
    while (i + groupLength + 3 <= length && wcsncmp(s + i, group.c_str(), groupLength) == 0 &&
           IsDigit(s[i + groupLength]) && IsDigit(s[i + groupLength + 1]) && IsDigit(s[i + groupLength + 2])) {
        i += groupLength + 3;
        ++groups;
    }
    if (groups == 0) return 0;
    bool atEnd = i == length;
    bool atPoint = !decimalPoint.IsEmpty() && wcsncmp(s + i, decimalPoint.c_str(), decimalPoint.GetLength()) == 0;
    return atEnd || atPoint ? i : 0;
}

// Takes out the group separators of a grouped integer part, so that the
// output of GetStringValue with grouping reads back as the same number.
void RemoveGroupSeparators(CZString& text, const CZString& decimalPoint) {
    const CZString candidates[] = {CZString(u","), LanguageNumberText(kTextGroupSeparator)};
    for (const CZString& group : candidates) {
        if (group.IsEmpty() || group == decimalPoint) continue;
        int length = GroupedIntegerLength(text, group, decimalPoint);
        if (length == 0) continue;
        CZString integerPart = text.Left(length);
        integerPart.Replace(group.c_str(), u"");
        text = integerPart + text.Mid(length);
        return;
    }
}

// The leading decimal integer of text (optional blanks and sign, digits up
// to the first non-digit; none gives 0) divided by 10^scale, without the
// overflow of a fixed-width integer.
double ParseScaledDecimal(const CZString& text, int scale) {
    const WCHAR* s = text.c_str();
    while (iswspace(*s)) ++s;
    std::string digits;
    if (*s == u'-' || *s == u'+') digits.push_back(static_cast<char>(*s++));
    bool any = false;
    for (; IsDigit(*s); ++s) {
        digits.push_back(static_cast<char>(*s));
        any = true;
    }
    if (!any) return 0.0;
    digits += "e-" + std::to_string(scale);
    return std::strtod(digits.c_str(), nullptr);
}

// Puts separator before every further group of three digits of the last
// run of digits, counted from its right end.
void InsertGroupSeparators(CZString& integerPart, const CZString& separator) {
    int end = integerPart.GetLength();
    while (end > 0 && !IsDigit(integerPart[end - 1])) --end;
    int start = end;
    while (start > 0 && IsDigit(integerPart[start - 1])) --start;
    for (int at = end - 3; at > start; at -= 3) integerPart.Insert(at, separator.c_str());
}

}  // namespace

Number::Number(const CZString& text) { SetStringValue(text); }

Number& Number::SetValue(LONG value) {
    m_value = value;
    return *this;
}

Number& Number::SetValue(double value) {
    m_value = value;
    return *this;
}

Number& Number::SetStringValue(const CZString& source) {
    CZString text(source);
    text.TrimLeft();
    text.TrimRight();
    bool hex = text.Find(u"0x") >= 0 || text.Find(u"0X") >= 0;
    CZString decimalPoint;
    if (!text.IsContainNumericCharsOnly()) decimalPoint = DecimalPoint(true);
    if (!hex && !decimalPoint.IsEmpty()) RemoveGroupSeparators(text, decimalPoint);

    int scale = 0;
    const WCHAR* separators[] = {decimalPoint.c_str(), u".", u","};
    for (const WCHAR* separator : separators) {
        if (*separator == 0) continue;
        int at = text.Find(separator);
        if (at < 0) continue;
        if (hex) {
            text = u"0";
        } else {
            int separatorLength = static_cast<int>(wcslen(separator));
            scale = text.GetLength() - at - separatorLength;
            text.Delete(at, separatorLength);
        }
        break;
    }
    m_value = hex ? static_cast<double>(ConvertHexStringToDecimalInt(text)) : ParseScaledDecimal(text, scale);
    return *this;
}

LONG Number::GetLongValue(double threshold) const {
    double rounded = Round(m_value, 0, threshold);
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483647.0) return INT_MAX;
    if (rounded <= -2147483648.0) return INT_MIN;
    return static_cast<LONG>(rounded);
}

bool Number::operator==(const Number& other) const {
    double d = m_value - other.m_value;
    return d > -1e-6 && d < 1e-6;
}
bool Number::operator!=(const Number& other) const {
    double d = m_value - other.m_value;
    return d > 1e-6 || d < -1e-6;
}
bool Number::operator<(const Number& other) const { return m_value - other.m_value < -1e-6; }
bool Number::operator>(const Number& other) const { return m_value - other.m_value > 1e-6; }
bool Number::operator<=(const Number& other) const { return m_value - other.m_value < 1e-6; }
bool Number::operator>=(const Number& other) const { return m_value - other.m_value > -1e-6; }

double Number::Round(double value, unsigned decimals, double threshold) {
    double sign = value < 0 ? -1.0 : 1.0;
    float places = SinglePower10(decimals);
    double scaled = std::fabs(value) * places;
    // Beyond 64 bits a double has no fraction left to round (and NaN stays).
    if (!FitsInt64(scaled)) return value;
    LONGLONG whole = static_cast<LONGLONG>(scaled);
    double unit = SinglePower10(5);
    double fraction = std::trunc(scaled * unit) - std::trunc(static_cast<double>(whole) * unit);
    double limit = std::trunc(threshold * unit);
    if (fraction > limit) ++whole;
    if (decimals == 0) return sign * (static_cast<double>(whole) + 0.0000001);
    return sign * (static_cast<double>(whole) / static_cast<double>(places) + 0.0000001);
}

bool Number::IsEquivalent(const Number& a, const Number& b, unsigned decimals, double threshold) {
    double scale = decimals == 0 ? 1.0 : Power10(decimals);
    return TruncToInt64(a.GetDoubleValue(decimals, threshold) * scale) ==
           TruncToInt64(b.GetDoubleValue(decimals, threshold) * scale);
}

CZString Number::GetStringValue(unsigned decimals, double threshold, bool group, bool trim, bool localised) const {
    return GetStringValueHelper(decimals, threshold, group, trim, localised);
}

CZString Number::GetStringValueHelper(unsigned decimals, double threshold, bool group, bool trim,
                                      bool localised) const {
    double value = GetDoubleValue(decimals, threshold);
    LONGLONG whole = TruncToInt64(value);
    CZString form;
    if (value < 0 && whole == 0) {
        form = localised ? LanguageNumberText(kTextNegativeZeroForm) : CZString(u"-%I64d");
    } else {
        form = localised ? LanguageNumberText(kTextIntegerForm) : CZString(u"%I64d");
    }
    CZString text = FormatInteger(form, whole);

    CZString fractionPart;
    if (decimals > 0) {
        CZString decimalPoint = DecimalPoint(localised);
        double places = Power10(decimals);
        double difference = std::fabs(std::trunc(value * places) - std::trunc(static_cast<double>(whole) * places));
        LONGLONG fraction = FitsInt64(difference) ? static_cast<LONGLONG>(difference) : 2147483647;
        CZString digits = FormatInteger(CZString(u"%I64d"), fraction);
        if (digits.GetLength() < static_cast<int>(decimals)) {
            digits = CZString(u'0', static_cast<int>(decimals) - digits.GetLength()) + digits;
        }
        if (trim) digits.TrimRight(u'0');
        if (!digits.IsEmpty()) fractionPart = decimalPoint + digits;
    }
    if (group) InsertGroupSeparators(text, localised ? LanguageNumberText(kTextGroupSeparator) : CZString(u","));
    return text + fractionPart;
}

bool Number::IsOwnIntegerText(const CZString& text, bool localised) {
    const WCHAR* s = text.c_str();
    int length = text.GetLength();
    int start = length > 0 && s[0] == u'-' ? 1 : 0;
    int digits = length - start;
    if (digits < 1 || digits > 15) return false;
    // "0" alone; "-0" reads as 0 and is written "0".
    if (s[start] == u'0' && (digits > 1 || start == 1)) return false;
    for (int i = start; i < length; ++i)
        if (!IsDigit(s[i])) return false;
    return !localised || LanguageNumberText(kTextIntegerForm) == u"%I64d";
}

CZString Number::PlainIntegerText(LONGLONG value) {
    WCHAR digits[24];
    int at = 24;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        digits[--at] = static_cast<WCHAR>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--at] = u'-';
    return CZString(digits + at, 24 - at);
}

int Number::ConvertHexStringToDecimalInt(const CZString& source) {
    CZString text(source);
    text.TrimLeft();
    text.TrimRight();
    bool negative = false;
    if (text.Find(u'-') >= 0) {
        if (text[0] != u'-' || text.Find(u'-', 1) >= 0) return 0;
        negative = true;
        text.Delete(0, 1);
    }
    if (text.Left(2) == u"0x" || text.Left(2) == u"0X") text.Delete(0, 2);
    if (text.IsEmpty()) return 0;
    // Accumulated as the 32-bit register would: it wraps, and a value that
    // wrapped negative is no longer shifted.
    int value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        WCHAR c = text[i];
        unsigned digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return 0;
        }
        unsigned bits = static_cast<unsigned>(value);
        if (value > 0) bits <<= 4;
        value = static_cast<int>(bits + digit);
    }
    return negative ? static_cast<int>(0u - static_cast<unsigned>(value)) : value;
}

CZString Number::ConvertColorRefToHexString(const COLORREF& color) {
    CZString text;
    text.Format(u"#%02X%02X%02X", static_cast<unsigned>(color & 0xFF), static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
    return text;
}

void Number::InstallTextSource(TextSource source) { g_textSource.store(source); }
