#include "registration/wizard/FieldTest.h"

#include <memory>
#include <regex>

#include "registration/wizard/RegWind.h"
#include "registration/script/ScriptReader.h"
#include "registration/record/TextConversion.h"

namespace {

struct OperationWord {
    const char16_t* word;
    int operation;
    bool negated;
};

constexpr OperationWord kOperationWords[] = {
    {u"eq", FieldTest::kEqual, false},          {u"ne", FieldTest::kEqual, true},
    {u"contains", FieldTest::kContains, false}, {u"ncontains", FieldTest::kContains, true},
    {u"<", FieldTest::kLessThan, false},        {u">=", FieldTest::kLessThan, true},
    {u">", FieldTest::kGreaterThan, false},     {u"<=", FieldTest::kGreaterThan, true},
    {u"matches", FieldTest::kMatches, false},   {u"nmatches", FieldTest::kMatches, true},
};

// Leading blanks, a sign and decimal digits, as the C library reads them;
// 0 without digits. Saturates instead of overflowing.
long long DecimalOf(const PmString& text) {
    int i = 0;
    while (text.GetAt(i) == u' ' || (text.GetAt(i) >= 9 && text.GetAt(i) <= 13)) ++i;
    const bool negative = text.GetAt(i) == u'-';
    if (text.GetAt(i) == u'-' || text.GetAt(i) == u'+') ++i;
    long long value = 0;
    for (; text.GetAt(i) >= u'0' && text.GetAt(i) <= u'9'; ++i)
        if (value < 1000000000000000LL) value = value * 10 + (text.GetAt(i) - u'0');
    return negative ? -value : value;
}

std::string AnsiOf(const PmString& text) {
    std::unique_ptr<char[]> bytes(WideToAnsi(text.c_str()));
    return std::string(bytes.get());
}

}  // namespace

void FieldTest::Parse(PmStrStream& stream) {
    m_values.RemoveAll();
    m_subject = ReadWord(stream);
    PmString word = ReadWord(stream);
    word.MakeLower();
    m_operation = kEqual;
    m_negated = 0;
    for (const OperationWord& known : kOperationWords) {
        if (word == known.word) {
            m_operation = known.operation;
            m_negated = known.negated ? 1 : 0;
            break;
        }
    }
    m_values.AddItems(stream);
}

bool FieldTest::Holds(const PmString& subject, const PmString& value) const {
    switch (m_operation) {
    case kEqual: return subject == value;
    case kContains: return subject.Find(value.c_str()) >= 0;
    case kLessThan: return DecimalOf(subject) < DecimalOf(value);
    case kGreaterThan: return DecimalOf(subject) > DecimalOf(value);
    case kMatches:
        try {
            const std::regex expression(AnsiOf(value), std::regex::ECMAScript | std::regex::icase);
            return std::regex_search(AnsiOf(subject), expression);
        } catch (const std::regex_error&) {
            return false;
        }
    default: return false;
    }
}

bool FieldTest::Evaluate(RegWind& wizard) const {
    const PmString subject = m_subject.GetLength() == 4
                                 ? wizard.SubstituteText(PmString(u"<") + m_subject + PmString(u">"), false)
                                 : wizard.SubstituteText(m_subject, false);
    bool result = false;
    for (int i = 0; i < m_values.GetCount() && !result; ++i)
        result = Holds(subject, wizard.SubstituteText(*m_values.GetAt(i), false));
    return m_negated ? !result : result;
}
