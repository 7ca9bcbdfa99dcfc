#include "registration/elements/Constraint.h"

#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinString.h"
#include "registration/script/PmList.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/ScriptReader.h"

namespace {

const FieldTag& MessageTable() {
    static const FieldTag tag("CNST");
    return tag;
}

PmString ConstraintText(long n, const WCHAR* builtIn) { return GetTableText(builtIn, n, MessageTable()); }

PmList*& ConstraintList() {
    static PmList* list = nullptr;
    return list;
}

PmString WordOfAtMost(PmStrStream& line, int limit) {
    PmString word = ReadWord(line);
    return word.GetLength() > limit ? word.Left(limit) : word;
}

void ShowConstraintBox(const WCHAR* message, const WCHAR* caption) {
    MessageBoxW(nullptr, message, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
}

bool IsConstraintDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

bool IsConstraintWhiteSpace(WCHAR c) { return iswspace(c) != 0; }

// The letter blocks of the alphabets the page scripts are written in.
struct LetterBlock {
    char16_t first, last;
};
constexpr LetterBlock kLetterBlocks[] = {
    {0x0100, 0x024F},  // Latin Extended-A and -B
    {0x0386, 0x0386}, {0x0388, 0x03FF},  // Greek
    {0x0400, 0x0481}, {0x048A, 0x052F},  // Cyrillic
    {0x05D0, 0x05EA},                    // Hebrew
    {0x0620, 0x064A},                    // Arabic
    {0x0E01, 0x0E30},                    // Thai
    {0x1E00, 0x1FFF},                    // Latin and Greek extended
    {0x3041, 0x3096}, {0x30A1, 0x30FA},  // kana
    {0x3105, 0x312F},                    // bopomofo
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},  // CJK ideographs
    {0xAC00, 0xD7A3},                    // Hangul syllables
    {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},  // full-width Latin
};

}  // namespace

int& ValidationQuiet() {
    static int quiet = 0;
    return quiet;
}

bool IsConstraintLetter(WCHAR c) {
    if (c < 0x100) return iswalpha(c) != 0;
    for (const LetterBlock& block : kLetterBlocks)
        if (c >= block.first && c <= block.last) return true;
    return false;
}

// ---- Constraint --------------------------------------------------------------

void Constraint::Reset() {
    m_flags = 0;
    m_minimum = 0;
    m_maximum = 32767;
    m_errorCount = 0;
    m_triesLimit = 0;
    for (unsigned char& entry : m_allowed) entry = 0;
}

Constraint::Constraint(PmStrStream& line) {
    Reset();
    m_name = WordOfAtMost(line, 49);
    long number = 0;
    if (ReadNumber(line, number, true)) m_flags = static_cast<uint32_t>(number);
    if (ReadNumber(line, number)) m_minimum = static_cast<int32_t>(number);
    if (ReadNumber(line, number) && number > 0) m_maximum = static_cast<int32_t>(number);
    if (m_flags & kConstraintAllowedList) {
        SkipBlanks(line);
        SetAllowedChars(ReadTrimmedLine(line, 255).c_str());
    }
}

void Constraint::GetMaskTexts(PmString&, PmString&) const {}

bool Constraint::RemoveFromList() {
    PmList* list = ConstraintList();
    if (list == nullptr) return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        Constraint* listed = nullptr;
        list->GetAt(i, &listed);
        if (listed == this) {
            list->RemoveAt(i, 1);
            return true;
        }
    }
    return false;
}

void Constraint::SetAllowedChars(const WCHAR* list) {
    PmString text(list);
    if (text.GetLength() > 511) text = text.Left(511);
    int from = 0;
    while (from < text.GetLength()) {
        if (text.GetAt(from) == u' ') {
            ++from;
            continue;
        }
        int to = text.Find(u' ', from);
        if (to < 0) to = text.GetLength();
        const PmString word = text.Mid(from, to - from);
        from = to;
        if (word.GetLength() == 1) {
            const WCHAR c = word.GetAt(0) == u'\\' ? u' ' : word.GetAt(0);
            m_allowed[c & 0xFF] = 1;
        } else if (word.GetLength() == 3 && word.GetAt(1) == u'-') {
            AllowRange(word.GetAt(0) & 0xFF, word.GetAt(2) & 0xFF);
        } else {
            for (int i = 0; i < word.GetLength(); ++i) m_allowed[word.GetAt(i) & 0xFF] = 1;
        }
    }
}

void Constraint::AllowRange(unsigned first, unsigned last) {
    for (unsigned c = first; c <= last && c < 256; ++c) m_allowed[c] = 1;
}

void Constraint::SetTries(int limit, const FieldTag& table, int entry) {
    m_triesLimit = limit;
    m_triesTable = table;
    m_triesEntry = entry;
    m_errorCount = 0;
}

void Constraint::ReportError(const WCHAR* message, const WCHAR* caption) {
    if (ValidationQuiet() & 1) return;
    ++m_errorCount;
    if (m_triesLimit > 0 && m_errorCount > m_triesLimit) {
        const PmString tries = GetTableText(u"Too many errors validating constraints.", m_triesEntry, m_triesTable);
        ShowConstraintBox(tries.c_str(), ConstraintText(2, u"Required").c_str());
        return;
    }
    ShowConstraintBox(message, caption);
}

void Constraint::ReportKindError(int kind, WCHAR c, const WCHAR* displayName) {
    PmString message;
    if (kind == 32) {
        message.Format(ConstraintText(16, u"You may not use a future date for %s.").c_str(), PmString(displayName).c_str());
    } else if (kind == 64) {
        message.Format(ConstraintText(17, u"The character '%c' is not allowable in %s").c_str(), c,
                       PmString(displayName).c_str());
    } else {
        return;
    }
    ReportError(message.c_str(), ConstraintText(2, u"Required").c_str());
}

namespace {

// An address with one "@" not first, a "." after it that is not last, no
// "." first, after "@" or after another ".", and no white space.
bool IsEmailAddress(const PmString& value) {
    int at = -1, dot = -1;
    for (int i = 0; i < value.GetLength(); ++i) {
        const WCHAR c = value.GetAt(i);
        if (c == u'@') {
            if (at >= 0) return false;
            at = i;
        } else if (c == u'.') {
            if (i == 0 || (dot >= 0 && dot == i - 1) || (at >= 0 && at == i - 1)) return false;
            dot = i;
        } else if (IsConstraintWhiteSpace(c)) {
            return false;
        }
    }
    return at > 0 && dot > at && dot != value.GetLength() - 1;
}

}  // namespace

bool Constraint::CheckCharacters(const PmString& value, const WCHAR* displayName) {
    const PmString required = ConstraintText(2, u"Required");
    const int n = value.GetLength();
    auto fails = [&](long number, const WCHAR* builtIn, bool (*accepts)(WCHAR)) {
        for (int i = 0; i < n; ++i)
            if (!accepts(value.GetAt(i))) {
                ReportError(ConstraintText(number, builtIn).c_str(), required.c_str());
                return true;
            }
        return false;
    };
    if (m_flags & kConstraintAllowedList) {
        for (int i = 0; i < n; ++i) {
            const WCHAR c = value.GetAt(i);
            if (c >= 32 && !IsAllowed(c)) {
                ReportKindError(64, c, displayName);
                return false;
            }
        }
        return true;
    }
    const uint32_t letterDigit = kConstraintLetters | kConstraintDigits;
    if ((m_flags & letterDigit) == letterDigit)
        return !fails(14, u"The selected field must contain only numbers and letters.",
                      [](WCHAR c) { return IsConstraintLetter(c) || IsConstraintDigit(c); });
    if (m_flags & kConstraintNumbers)
        return !fails(9, u"The selected field must contain only numbers.", IsConstraintDigit);
    if (m_flags & kConstraintDigits)
        return !fails(13, u"The selected field must contain only numbers.", IsConstraintDigit);
    if (m_flags & kConstraintLetters)
        return !fails(12, u"The selected field must contain only letters.", IsConstraintLetter);
    return true;
}

bool Constraint::Validate(const WCHAR* valueText, const WCHAR* displayName) {
    const PmString value(valueText);
    const int n = value.GetLength();
    PmString working = value;
    if (!(m_flags & kConstraintKeepBlanks)) working.Trim();
    const int t = working.GetLength();
    const PmString required = ConstraintText(2, u"Required");
    PmString message;
    if ((m_flags & kConstraintRequired) && t == 0) {
        if (displayName != nullptr)
            message.Format(ConstraintText(18, u"Please enter your %s.").c_str(), displayName);
        else
            message = ConstraintText(1, u"The selected field must be filled in.");
        ReportError(message.c_str(), required.c_str());
        return false;
    }
    if (m_minimum > 0 && t > 0 && t < m_minimum) {
        message.Format(ConstraintText(4, u"The selected field must have a length of at least %ld.").c_str(),
                       static_cast<LONG>(m_minimum));
        ReportError(message.c_str(), ConstraintText(3, u"Minimum Length").c_str());
        return false;
    }
    if (n > m_maximum) {
        message.Format(ConstraintText(6, u"The selected field can only hold %ld characters.").c_str(),
                       static_cast<LONG>(m_maximum));
        ReportError(message.c_str(), ConstraintText(5, u"Maximum Length").c_str());
        return false;
    }
    if (n > 0 && (m_flags & kConstraintEmail)) {
        if (IsEmailAddress(value)) return true;
        ReportError(ConstraintText(8, u"A valid E-Mail address is required.").c_str(), required.c_str());
        return false;
    }
    return CheckCharacters(value, displayName);
}

// ---- CharClass and KeyFilter ------------------------------------------------------

bool CharClass::Matches(WCHAR c) const {
    switch (m_kind) {
    case u'A': return IsConstraintLetter(c);
    case u'&': return IsConstraintLetter(c) || IsConstraintDigit(c);
    case u'N': return IsConstraintDigit(c);
    case u'D': return c == u'-';
    case u' ': return c == u' ';
    case u'S': return c != 0 && m_set.Find(c) >= 0;
    default: return false;
    }
}

KeyFilter::KeyFilter(const WCHAR* maskText, const WCHAR* blankForm) : m_blankForm(blankForm) {
    const PmString mask(maskText);
    for (int i = 0; i < mask.GetLength() && m_count < kMaxPositions; ++i) {
        const WCHAR c = mask.GetAt(i);
        CharClass& position = m_positions[m_count++];
        switch (c) {
        case u'&': position = CharClass(u'&'); break;
        case u'A': position = CharClass(u'A'); break;
        case u'-': position = CharClass(u'D'); break;
        case u'0': position = CharClass(u'N'); break;
        case u' ': position = CharClass(u' '); break;
        case u'{': {
            int close = mask.Find(u'}', i + 1);
            if (close < 0) close = mask.GetLength();
            position = CharClass(u'S', mask.Mid(i + 1, close - i - 1));
            i = close;
            break;
        }
        default: position = CharClass(); break;
        }
    }
}

const CharClass& KeyFilter::At(int position) const {
    static const CharClass nothing;
    return position >= 0 && position < m_count ? m_positions[position] : nothing;
}

bool KeyFilter::Matches(const WCHAR* valueText, int* firstFailure) const {
    if (firstFailure != nullptr) *firstFailure = -1;
    const PmString value(valueText);
    for (int i = 0; i < m_count && i < value.GetLength(); ++i)
        if (!m_positions[i].Matches(value.GetAt(i))) {
            if (firstFailure != nullptr) *firstFailure = i;
            return false;
        }
    return true;
}

bool KeyFilter::ApplyKey(PmString& text, int position, int positionCount, int& caret) const {
    const int p = position < 0 ? 0 : position;
    const WCHAR c = text.GetAt(p);
    const WCHAR kind = At(p).GetKind();
    if (At(p + 1).Matches(c) && (kind == u'D' || kind == u' ')) {
        text = text.Left(p) + PmString(kind == u'D' ? u'-' : u' ') + PmString(c) + text.Mid(p + 2);
        caret += 2;
    } else if (At(p).Matches(c)) {
        caret += 1;
    } else {
        return false;
    }
    if (caret >= positionCount) caret = positionCount - 1;
    return true;
}

// ---- MaskConstraint ---------------------------------------------------------------

namespace {

PmString MaskWord(PmStrStream& line) {
    PmString word = WordOfAtMost(line, 39);
    for (int i = 0; i < word.GetLength(); ++i)
        if (word.GetAt(i) == u'S') word.SetAt(i, u' ');
    return word;
}

}  // namespace

MaskConstraint::MaskConstraint(PmStrStream& line) {
    m_name = WordOfAtMost(line, 39);
    long flags = 0;
    ReadNumber(line, flags, true);
    m_flags = static_cast<uint32_t>(flags) | kConstraintMask;
    m_mask = MaskWord(line);
    m_blankForm = MaskWord(line);
}

void MaskConstraint::GetMaskTexts(PmString& mask, PmString& blankForm) const {
    mask = m_mask;
    blankForm = m_blankForm;
}

bool MaskConstraint::Validate(const WCHAR* valueText, const WCHAR*) {
    const KeyFilter filter(m_mask.c_str(), m_blankForm.c_str());
    const PmString value(valueText);
    PmString message;
    if (m_flags & kConstraintRequired) {
        if (filter.Matches(value.c_str()) && !value.IsEmpty()) return true;
        message.Format(ConstraintText(10, u"The selected field should look like %s.").c_str(), m_mask.c_str());
    } else {
        if (filter.Matches(value.c_str()) || value == m_blankForm) return true;
        message = ConstraintText(11, u"The selected field must be completely filled out or not filled out at all.");
    }
    if (!(ValidationQuiet() & 1)) ShowConstraintBox(message.c_str(), ConstraintText(2, u"Required").c_str());
    return false;
}

// ---- The constraint list ----------------------------------------------------------

void AddConstraint(Constraint* constraint) {
    if (constraint == nullptr) return;
    PmList*& list = ConstraintList();
    if (list == nullptr) list = new PmList;
    list->Add(&constraint);
}

Constraint* FindConstraint(const WCHAR* name) {
    const PmList* list = ConstraintList();
    if (list == nullptr) return nullptr;
    const PmString wanted(name);
    for (int i = 0; i < list->GetCount(); ++i) {
        Constraint* listed = nullptr;
        list->GetAt(i, &listed);
        if (listed != nullptr && listed->GetName() == wanted) return listed;
    }
    return nullptr;
}

void DeleteAllConstraints() {
    PmList*& list = ConstraintList();
    if (list == nullptr) return;
    for (int i = 0; i < list->GetCount(); ++i) {
        Constraint* listed = nullptr;
        list->GetAt(i, &listed);
        delete listed;
    }
    delete list;
    list = nullptr;
}
