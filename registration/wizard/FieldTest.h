#pragma once
// The test every attachment kind runs: a subject (a field tag, or a text
// with substitution references) compared with a list of values; the first
// value that holds makes it true, then a negation may invert it.
#include "registration/script/PmString.h"
#include "registration/script/PmStringList.h"

class PmStrStream;
class RegWind;

class FieldTest {
public:
    enum Operation : int { kEqual = 0, kContains = 1, kLessThan = 2, kGreaterThan = 3, kMatches = 4 };

    // Subject word, operation word (case-insensitive; an unknown word is
    // equality) and a value list: one word or ("a","b",...).
    void Parse(PmStrStream& stream);
    // A four-character subject is the field's value ("<TAG>" substituted),
    // any other is substituted as a text; so are the values. "matches" is an
    // ECMAScript expression searched case-insensitively (in the ANSI code
    // page); one that does not compile holds for nothing.
    bool Evaluate(RegWind& wizard) const;

    int GetOperation() const { return m_operation; }
    bool IsNegated() const { return m_negated != 0; }
    const PmString& GetSubject() const { return m_subject; }
    const PmStringList& GetValues() const { return m_values; }

private:
    bool Holds(const PmString& subject, const PmString& value) const;

    int m_operation = kEqual;
    int m_negated = 0;
    PmString m_subject;
    PmStringList m_values;
};
