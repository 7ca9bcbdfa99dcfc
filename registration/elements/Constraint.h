#pragma once
// The rules a page element's value must meet before the wizard leaves the
// page: lengths, a required flag, character classes, an e-mail rule and an
// allowed-character list (Constraint); an input mask (MaskConstraint); or
// anything at all (MFGRConstraint, a combo box taking free text). The
// constraints live in one process-wide list, found by name.
#include <cstdint>

#include "registration/script/FieldTag.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmString.h"

// Flag bits of a constraint.
enum ConstraintFlag : uint32_t {
    kConstraintRequired = 0x1,
    kConstraintLetters = 0x2,   // with kConstraintDigits: letters and digits
    kConstraintDigits = 0x4,
    kConstraintEmail = 0x8,
    kConstraintNumbers = 0x10,  // "0" to "9"
    kConstraintNoFutureDate = 0x20,
    kConstraintAllowedList = 0x40,
    kConstraintMask = 0x10000,
    kConstraintBlankFormEmpty = 0x20000,  // mask: the blank form counts as empty
    kConstraintKeepBlanks = 0x40000,      // no trimming before required and minimum
};

// While bit 0x1 is set no constraint or element check shows a message (the
// checks still fail); bit 0x2 keeps a failed element's text unselected.
int& ValidationQuiet();

class Constraint {
public:
    Constraint() { Reset(); }
    // After the directive name of a CONSTRAINT line: name, hexadecimal
    // flags, minimum, maximum and, with 0x40, the allowed characters.
    explicit Constraint(PmStrStream& line);
    Constraint(const Constraint&) = delete;
    Constraint& operator=(const Constraint&) = delete;
    virtual ~Constraint() = default;

    // True when the value is acceptable; otherwise one message is shown
    // (unless quiet) and false returned. displayName may be null.
    virtual bool Validate(const WCHAR* value, const WCHAR* displayName);
    virtual uint32_t GetFlags() const { return m_flags; }
    // Plain constraints leave both unchanged.
    virtual void GetMaskTexts(PmString& mask, PmString& blankForm) const;
    virtual bool RemoveFromList();
    // Words cut at blanks: "\" allows the blank, "a-z" a range, any other
    // word each of its characters.
    virtual void SetAllowedChars(const WCHAR* list);
    virtual void AllowRange(unsigned first, unsigned last);
    virtual bool IsAllowed(WCHAR c) const { return m_allowed[c & 0xFF] != 0; }
    // Stores the limit and the too-many-errors message; the error count
    // starts again at 0.
    virtual void SetTries(int limit, const FieldTag& table, int entry);

    void Reset();
    void ChangeFlags(uint32_t set, uint32_t clear) { m_flags = (m_flags | set) & ~clear; }
    const PmString& GetName() const { return m_name; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    int GetErrorCount() const { return m_errorCount; }
    // Counts the error and shows the message (the tries message once past
    // the limit) in the constraint-message box; nothing while quiet.
    void ReportError(const WCHAR* message, const WCHAR* caption);
    // Kind 32: a future date (CNST 16); kind 64: a character off the
    // allowed list (CNST 17); other kinds nothing.
    void ReportKindError(int kind, WCHAR c, const WCHAR* displayName);

protected:
    PmString m_name;
    uint32_t m_flags = 0;

private:
    bool CheckCharacters(const PmString& value, const WCHAR* displayName);

    int32_t m_maximum = 32767;
    int32_t m_minimum = 0;
    unsigned char m_allowed[256] = {};
    int32_t m_triesLimit = 0;
    FieldTag m_triesTable;
    int32_t m_triesEntry = 0;
    int32_t m_errorCount = 0;
};

// One position of an input mask.
class CharClass {
public:
    CharClass() = default;
    CharClass(WCHAR kind, PmString set = PmString()) : m_kind(kind), m_set(std::move(set)) {}
    // 'A' a letter, '&' a letter or digit, 'N' a digit, 'D' the dash, ' '
    // the blank, 'S' a character of the set; the default class nothing.
    bool Matches(WCHAR c) const;
    WCHAR GetKind() const { return m_kind; }

private:
    WCHAR m_kind = 0;
    PmString m_set;
};

// The positions of an input mask ("A0A 0A0", "{ABC}00"), at most 50.
class KeyFilter {
public:
    static constexpr int kMaxPositions = 50;

    KeyFilter(const WCHAR* mask, const WCHAR* blankForm);
    virtual ~KeyFilter() = default;

    // True when every character up to the shorter of the value and the mask
    // fits its position; firstFailure (when given) gets the failing
    // position, or -1.
    bool Matches(const WCHAR* value, int* firstFailure = nullptr) const;
    // The text holds the typed character at position; true when it is
    // taken (a dash or blank position typed over moves the character past
    // it, restoring the separator), false when refused.
    bool ApplyKey(PmString& text, int position, int positionCount, int& caret) const;
    PmString GetBlankText() const { return m_blankForm; }
    int GetPositionCount() const { return m_count; }
    // The class at the position; the default class outside the mask.
    const CharClass& At(int position) const;

private:
    CharClass m_positions[kMaxPositions];
    int32_t m_count = 0;
    PmString m_blankForm;
};

// The value must fill an input mask; its lengths are not checked.
class MaskConstraint : public Constraint {
public:
    // After the directive name of a MASK line: name, hexadecimal flags, the
    // mask and the blank form (an uppercase "S" standing for a blank).
    explicit MaskConstraint(PmStrStream& line);
    bool Validate(const WCHAR* value, const WCHAR* displayName) override;
    void GetMaskTexts(PmString& mask, PmString& blankForm) const override;

private:
    PmString m_mask;
    PmString m_blankForm;
};

// Nameless; accepts every value.
class MFGRConstraint : public Constraint {
public:
    MFGRConstraint() = default;
    bool Validate(const WCHAR*, const WCHAR*) override { return true; }
};

// Appends to the process-wide list, which owns it.
void AddConstraint(Constraint* constraint);
// The first constraint of exactly that name, or null.
Constraint* FindConstraint(const WCHAR* name);
// Destroys every listed constraint and the list.
void DeleteAllConstraints();
// Letters as the constraints and masks see them: Latin-1 by the 8-bit
// classification, the alphabets above code 255 by their letter blocks.
bool IsConstraintLetter(WCHAR c);
