#include "registration/script/ScriptReader.h"

#include "registration/script/PmStringTable.h"

namespace {
int HexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool IsScriptBlank(int c) { return c == ' ' || (c >= 9 && c <= 13); }

void SkipBlanks(PmStrStream& stream) {
    while (IsScriptBlank(stream.Peek())) stream.Get();
}

void SkipLine(PmStrStream& stream) {
    for (int c = stream.Get(); c != PmStrStream::kEnd && c != '\n'; c = stream.Get()) {
    }
}

void SkipRestOfLine(PmStrStream& stream) {
    if (stream.Previous() != '\n') SkipLine(stream);
}

PmString ReadWord(PmStrStream& stream) {
    SkipBlanks(stream);
    std::u16string word;
    const bool quoted = stream.Peek() == '"';
    if (quoted) stream.Get();
    for (int c = stream.Get(); c != PmStrStream::kEnd; c = stream.Get()) {
        if (c == '\n' || (quoted ? c == '"' : IsScriptBlank(c))) break;
        if (c == '\\' && !stream.AtEnd()) {
            const int next = stream.Get();
            if (next == '"') word += u'"';
            else if (next == '\\') word += u'\\';
            else if (next == 'n') word += u'\n';
            else if (next == 'r') word += u'\r';
            else {
                word += u'\\';
                word += static_cast<WCHAR>(next);
            }
            continue;
        }
        word += static_cast<WCHAR>(c);
    }
    return PmString(word);
}

PmString ReadPlainWord(PmStrStream& stream) {
    SkipBlanks(stream);
    std::u16string word;
    while (!stream.AtEnd() && !IsScriptBlank(stream.Peek())) {
        const int c = stream.Get();
        if (static_cast<int>(word.size()) < kPlainWordLimit) word += static_cast<WCHAR>(c);
    }
    return PmString(word);
}

PmString ReadTrimmedLine(PmStrStream& stream, int maxKept) {
    std::u16string line;
    for (int c = stream.Get(); c != PmStrStream::kEnd && c != '\n'; c = stream.Get()) {
        if (static_cast<int>(line.size()) < maxKept) line += static_cast<WCHAR>(c);
    }
    PmString text(line);
    text.TrimRight();
    return text;
}

bool ReadNumber(PmStrStream& stream, long& value, bool hexadecimal) {
    SkipBlanks(stream);
    const size_t start = stream.Tell();
    bool negative = false;
    if (stream.Peek() == '-' || stream.Peek() == '+') negative = stream.Get() == '-';
    const int base = hexadecimal ? 16 : 10;
    if (hexadecimal && stream.Peek() == '0') {
        stream.Get();
        if (stream.Peek() == 'x' || stream.Peek() == 'X') {
            stream.Get();
            if (HexDigit(stream.Peek()) < 0) {  // "0x" without digits reads as 0
                stream.Unget();
                value = 0;
                return true;
            }
        } else {
            stream.Unget();
        }
    }
    unsigned long long number = 0;
    int digits = 0;
    for (int digit = HexDigit(stream.Peek()); digit >= 0 && digit < base; digit = HexDigit(stream.Peek())) {
        stream.Get();
        if (number < 0x100000000ull) number = number * base + digit;
        ++digits;
    }
    if (digits == 0) {
        while (stream.Tell() > start) stream.Unget();
        return false;
    }
    const long magnitude = static_cast<long>(number > 0xFFFFFFFFull ? 0xFFFFFFFFull : number);
    value = negative ? -magnitude : magnitude;
    return true;
}

PmString UnescapeText(const PmString& text) {
    std::u16string out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const WCHAR c = text.GetAt(i);
        if (c == u'\\' && i + 3 < length && (text.GetAt(i + 1) == u'x' || text.GetAt(i + 1) == u'X')) {
            const int high = HexDigit(text.GetAt(i + 2));
            const int low = HexDigit(text.GetAt(i + 3));
            if (high >= 0 && low >= 0) {
                out += static_cast<WCHAR>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return PmString(out);
}

PmString ReadTextArg(PmStrStream& stream) {
    SkipBlanks(stream);
    return ResolvedText(UnescapeText(ReadTrimmedLine(stream, kTextArgumentLimit)));
}
