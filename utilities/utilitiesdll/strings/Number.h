#pragma once
// Number: the numeric value type of the data model. One double compared at a
// tolerance of 1e-6, rounded explicitly with a threshold, read from decimal
// or hexadecimal text and written with optional grouping and the language's
// separators.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

// The Windows colour value 0x00BBGGRR (identical to the platform's, should it
// declare one).
typedef DWORD COLORREF;

class KQUTIL_API Number {
public:
    Number() = default;
    Number(LONG value) : m_value(value) {}
    Number(double value) : m_value(value) {}
    // Reads the text as SetStringValue does.
    explicit Number(const CZString& text);
    Number(const Number&) = default;
    Number& operator=(const Number&) = default;

    Number& SetValue(LONG value);
    Number& SetValue(double value);
    // Never fails: text that is not a number gives 0. Decimal text takes the
    // language's decimal point, else "." or ","; a "," between groups of
    // three digits ("1,234,567.5") is a group separator, so grouped output
    // reads back as the same number. Text holding "0x" is hexadecimal
    // (ConvertHexStringToDecimalInt).
    Number& SetStringValue(const CZString& text);

    double GetDoubleValue() const { return m_value; }
    double GetDoubleValue(unsigned decimals, double threshold) const { return Round(m_value, decimals, threshold); }
    // Rounded to a whole number, limited to the 32-bit range.
    LONG GetLongValue(double threshold) const;
    int GetIntValue(double threshold) const { return GetLongValue(threshold); }
    Number GetValue(unsigned decimals, double threshold) const { return Number(GetDoubleValue(decimals, threshold)); }

    void ReverseSign() { m_value = -m_value; }

    // Tolerant comparisons: values closer than 1e-6 are equal.
    bool operator==(const Number& other) const;
    bool operator!=(const Number& other) const;
    bool operator<(const Number& other) const;
    bool operator>(const Number& other) const;
    bool operator<=(const Number& other) const;
    bool operator>=(const Number& other) const;

    // Rounds the magnitude to decimals places: it goes up by one unit when
    // the dropped fraction, counted in 1/100000, exceeds threshold counted the
    // same way (0.5 rounds halves down, 0.499999 up). The result carries a
    // bias of 1e-7 away from zero so a later truncation never falls short.
    static double Round(double value, unsigned decimals, double threshold);
    // Both rounded to decimals places and compared as whole multiples of the
    // last place.
    static bool IsEquivalent(const Number& a, const Number& b, unsigned decimals, double threshold);

    // The rounded value with exactly decimals fraction digits (trailing zeros
    // removed with trim, the separator too when none remain), "," between
    // groups of three integer digits with group. localised takes the
    // separators and integer forms from the language texts.
    CZString GetStringValue(unsigned decimals, double threshold, bool group, bool trim, bool localised) const;
    // Whether GetStringValue(0, threshold, false, trim, localised), threshold
    // below 1, gives text back for the value text reads as: an optional "-"
    // and at most 15 decimal digits without a leading zero ("0" alone), where
    // the integer form in use is the plain one.
    static bool IsOwnIntegerText(const CZString& text, bool localised);
    // value in decimal digits alone, "-" before a negative one: the plain
    // integer form.
    static CZString PlainIntegerText(LONGLONG value);
    CZString GetDumpDisplayString(unsigned decimals, double threshold) const {
        return GetStringValue(decimals, threshold, false, false, false);
    }

    // Optional "-" first, optional "0x"/"0X" next, then hexadecimal digits
    // accumulated in a 32-bit signed value; anything else gives 0.
    static int ConvertHexStringToDecimalInt(const CZString& text);
    // "#RRGGBB" in upper case.
    static CZString ConvertColorRefToHexString(const COLORREF& color);

    // The language's text of a number; the text loader installs it when
    // kqutil loads (texts/NumberTextInstallation.cpp). Without one every
    // text is missing and the plain separators and forms hold.
    typedef CZString (*TextSource)(UINT textNumber);
    static void InstallTextSource(TextSource source);

private:
    CZString GetStringValueHelper(unsigned decimals, double threshold, bool group, bool trim, bool localised) const;

    double m_value = 0.0;
};
