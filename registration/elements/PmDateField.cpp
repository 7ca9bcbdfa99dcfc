#include "registration/elements/PmDateField.h"

#include "platform/system/WinString.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/ElementRect.h"
#include "registration/elements/PmPopup.h"
#include "registration/script/PmStringList.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/ScriptReader.h"

namespace {

constexpr unsigned kDateSkipParts = 0x100;

bool IsLeapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

long PartNumber(PmPopup* part) {
    WCHAR text[64] = {};
    part->GetValue(text, 64);
    return wcstol(text, nullptr, 10);
}

}  // namespace

std::function<SYSTEMTIME()>& PmDateField::Today() {
    static std::function<SYSTEMTIME()> today = [] {
        FILETIME now{}, local{};
        GetSystemTimeAsFileTime(&now);
        FileTimeToLocalFileTime(&now, &local);
        SYSTEMTIME date{};
        FileTimeToSystemTime(&local, &date);
        return date;
    };
    return today;
}

PmDateField::PmDateField(PmStrStream& stream, PmWind* owner) : PmBasicWindow(stream, owner) {
    long style = 0;
    ReadNumber(stream, style, true);
    PmString caption;
    if (stream.Peek() == u' ' || stream.Peek() == u'\t') {
        while (stream.Peek() == u' ' || stream.Peek() == u'\t') stream.Get();
        if (stream.Peek() == u'"') caption = ReadWord(stream);
    }
    SetStyle(static_cast<unsigned>(style) | kDateSkipParts);
    RECT client{};
    if (m_hWnd != nullptr) ::GetClientRect(m_hWnd, &client);
    RECT pitchRect{0, 0, (client.right - 8) / 3, 0};
    ScaleToScreen(pitchRect);
    const int pitch = pitchRect.right;
    for (int i = 0; i < 3; ++i) {
        const PmPushButton::Record record{FieldTag("abcd"), RECT{i * pitch, 0, i * pitch + pitch - 5, client.bottom},
                                          i + 1, 1, static_cast<unsigned>(style), this, 3, false};
        m_parts[i] = new PmPopup(record);
    }
    SetDayCount(32);
    if (m_hWnd != nullptr) {
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_TABSTOP);
        SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    }
    SetText(caption.c_str());
}

PmDateField::~PmDateField() = default;  // the parts are children

void PmDateField::SetLists(const PmStringList& months, const PmStringList& years) {
    m_parts[0]->SetList(months);
    m_parts[2]->SetList(years);
}

void PmDateField::SetDayCount(int count) {
    const PmString name = GetTableText(u"Day", 1, FieldTag("DFLD"));
    PmStringList days(name);
    days.Add(name);
    for (int day = 1; day < count; ++day) {
        PmString text;
        text.Format(u"%d", day);
        days.Add(text);
    }
    PmPopup* part = m_parts[1];
    const int state = part->PmControl::GetState(nullptr);
    part->SetList(days);
    part->SetState(state > count - 1 ? count - 1 : state);
}

void PmDateField::Enable(bool enable) {
    if (m_hWnd != nullptr) EnableWindow(enable ? TRUE : FALSE);
    for (PmPopup* part : m_parts)
        if (part->GetHwnd() != nullptr) ::EnableWindow(part->GetHwnd(), enable ? TRUE : FALSE);
}

bool PmDateField::AnyChoice() const {
    for (PmPopup* part : m_parts)
        if (part->PmControl::GetState(nullptr) != 0) return true;
    return false;
}

void PmDateField::RecomputeDays() {
    const int month = m_parts[0]->PmControl::GetState(nullptr);
    int count = m_parts[1]->GetEntryCount();
    int wanted = count;
    if (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12) wanted = 32;
    else if (month == 4 || month == 6 || month == 9 || month == 11) wanted = 31;
    else if (month == 2) wanted = IsLeapYear(PartNumber(m_parts[2])) ? 30 : 29;
    if (wanted != count) {
        SetDayCount(wanted);
        count = wanted;
    }
    if (PartNumber(m_parts[1]) >= count) {
        PmString last;
        last.Format(u"%d", count - 1);
        m_parts[1]->SetValue(last.c_str());
    }
    SendCommand(kCommandStateChanged, 0);
}

WCHAR* PmDateField::GetValue(WCHAR* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return buffer;
    buffer[0] = 0;
    if (!AnyChoice()) return buffer;
    WCHAR day[64] = {}, year[64] = {};
    m_parts[1]->GetValue(day, 64);
    m_parts[2]->GetValue(year, 64);
    PmString value;
    value.Format(u"%d/%s/%s", m_parts[0]->PmControl::GetState(nullptr), day, year);
    const PmString cut = value.Left(capacity - 1);
    for (int i = 0; i <= cut.GetLength(); ++i) buffer[i] = i < cut.GetLength() ? cut.GetAt(i) : 0;
    return buffer;
}

void PmDateField::SetValue(const WCHAR* text) {
    if (text != nullptr) {
        PmString value = PmString(text).Left(99);
        PmString pieces[3];
        for (int i = 0; i < 3; ++i) {
            const int slash = value.Find(u'/');
            pieces[i] = slash >= 0 && i < 2 ? value.Left(slash) : value;
            value = slash >= 0 && i < 2 ? value.Mid(slash + 1) : PmString();
        }
        // The day list is made for the new month and year before the day is
        // chosen, so a day the old list lacked (31 after February) is kept.
        m_parts[0]->SetStateFromText(pieces[0].c_str());
        m_parts[2]->SetValue(pieces[2].c_str());
        RecomputeDays();
        m_parts[1]->SetValue(pieces[1].c_str());
    }
    RecomputeDays();
}

void PmDateField::SetConstraint(Constraint* constraint) {
    PmBasicWindow::SetConstraint(constraint);
    for (PmPopup* part : m_parts) part->SetConstraint(constraint);
}

int PmDateField::HandleCommand(PmWind* sender, int command, int argument) {
    const bool fromPart = sender != nullptr && sender != this && sender->GetOwner() == this;
    if (command == kCommandStateChanged && fromPart) {
        const int result = PmBasicWindow::HandleCommand(sender, command, argument);
        PerformEvent(kEventValueChanged);
        return result;
    }
    if (command == 1002 && fromPart) {
        const int id = sender->GetControlId();
        if (id >= 1 && id <= 3) RecomputeDays();
    }
    return PmBasicWindow::HandleCommand(sender, command, argument);
}

bool PmDateField::Validate() {
    Constraint* constraint = GetConstraint();
    WCHAR name[256] = {};
    GetName(name);
    bool madeRequired = false;
    if (constraint != nullptr && !(constraint->GetFlags() & kConstraintRequired) && AnyChoice()) {
        constraint->ChangeFlags(kConstraintRequired, 0);
        madeRequired = true;
    }
    m_focusPart = -1;
    const int quiet = ValidationQuiet();
    ValidationQuiet() = quiet | 1;
    bool failed = false;
    for (int i = 0; i < 3 && !failed; ++i) {
        if (m_parts[i]->Validate()) continue;
        failed = true;
        m_focusPart = i;
        ValidationQuiet() = quiet;
        static const WCHAR* const kBuiltIn[3] = {u"A selection must be made from the month list of %s.",
                                                 u"A selection must be made from the day list of %s.",
                                                 u"A selection must be made from the year list of %s."};
        PmString message;
        message.Format(GetTableText(kBuiltIn[i], 22 + i, FieldTag("CNST")).c_str(), name);
        if (constraint != nullptr)
            constraint->ReportError(message.c_str(), GetTableText(u"Required", 2, FieldTag("CNST")).c_str());
    }
    ValidationQuiet() = quiet;
    if (madeRequired) constraint->ChangeFlags(0, kConstraintRequired);
    if (failed) return false;
    if (constraint != nullptr && (constraint->GetFlags() & kConstraintNoFutureDate)) {
        const SYSTEMTIME today = Today()();
        long month = m_parts[0]->PmControl::GetState(nullptr), day = PartNumber(m_parts[1]),
             year = PartNumber(m_parts[2]);
        if (month == 0) month = today.wMonth;
        if (day == 0) day = today.wDay;
        if (year == 0) year = today.wYear;
        const long given = year * 10000 + month * 100 + day;
        const long now = static_cast<long>(today.wYear) * 10000 + today.wMonth * 100 + today.wDay;
        if (given > now) {
            constraint->ReportKindError(32, 0, name);
            m_focusPart = 0;
            return false;
        }
    }
    return PerformEvent(kEventValidate);
}
