#include "registration/elements/CtryDialerWind.h"

#include "registration/elements/ElementRect.h"
#include "registration/elements/PmCombo.h"
#include "registration/elements/PmEdit.h"
#include "registration/script/PmStringList.h"
#include "registration/script/PmStrStream.h"

namespace {

struct DialerPart {
    int top;
    int bottom;  // of a list: the open list's extent
};

const DialerPart kDialerLists[3] = {{0, 120}, {26, 146}, {52, 172}};
const DialerPart kDialerNumberBox = {122, 142};
constexpr int kDialerNumberId = 4;
constexpr unsigned kDialerComboStyle = 0x2;  // no placeholder: every entry is a choice
constexpr int kDialerTextCapacity = 256;

}  // namespace

BEGIN_MESSAGE_MAP(CtryDialerWind, PmBasicWindow)
ON_MESSAGE(WM_COMMAND, OnCommandMessage)
ON_MESSAGE(WM_ENABLE, OnEnable)
END_MESSAGE_MAP()

CtryDialerWind::CtryDialerWind(PmStrStream& stream, PmWind* owner, const LangCode& language)
    : PmBasicWindow(stream, owner) {
    if (language != LangCode("???")) m_dialer.SetLanguage(language);
    RECT client{};
    if (m_hWnd != nullptr) ::GetClientRect(m_hWnd, &client);
    // The parts' lines must not move the script's next relative rectangle.
    const RECT previous = PreviousElementRect();
    for (int i = 0; i < 3; ++i) {
        PmString line;
        line.Format(u"CtMn 0 %d %d %d %d 0 %x _", kDialerLists[i].top, static_cast<int>(client.right),
                    kDialerLists[i].bottom - kDialerLists[i].top, i + 1, kDialerComboStyle);
        PmStrStream partLine(line.str());
        m_lists[i] = new PmCombo(partLine, this);
    }
    PreviousElementRect() = previous;
    m_number = new PmEdit(FieldTag("-Fnl"), RECT{0, kDialerNumberBox.top, client.right, kDialerNumberBox.bottom},
                          kDialerNumberId, 0, this);
    FillList(0, PmString(), PmString());
    m_lists[0]->SetSelection(0);
    OnSelChange(0);
}

CtryDialerWind::~CtryDialerWind() = default;  // the parts are children

PmString CtryDialerWind::ListText(int which) const {
    WCHAR text[kDialerTextCapacity] = {};
    return PmString(m_lists[which]->GetValue(text, kDialerTextCapacity));
}

void CtryDialerWind::FillList(int which, const PmString& country, const PmString& type) {
    PmStringList texts(PmString(u"CtMn"));
    if (m_lists[which] != nullptr && m_dialer.ListTexts(which, country, type, texts)) m_lists[which]->SetList(texts);
}

void CtryDialerWind::Refill(int which, const PmString& country, const PmString& type) {
    FillList(which, country, type);
    m_lists[which]->SetSelection(0);
}

void CtryDialerWind::OnSelChange(int which) {
    const PmString country = ListText(0);
    PmString type = ListText(1);
    if (which == 0) {
        Refill(1, country, PmString());
        type = ListText(1);
    }
    if (which == 0 || which == 1) {
        Refill(2, country, type);
        if (m_number->GetHwnd() != nullptr) m_number->SetText(ListText(2).c_str());
    }
}

int CtryDialerWind::HandleCommand(PmWind* sender, int command, int argument) {
    if (command == kCommandStateChanged) return 0;
    if (command == 1002 && sender != nullptr && sender->GetOwner() == this) {
        const int id = sender->GetControlId();
        if (id >= 1 && id <= 3) OnSelChange(id - 1);
    }
    return PmBasicWindow::HandleCommand(sender, command, argument);
}

WCHAR* CtryDialerWind::GetText(WCHAR* buffer, int capacity) { return m_number->GetText(buffer, capacity); }

void CtryDialerWind::ApplyFont(PmFont* font) {
    PmBasicWindow::ApplyFont(font);
    if (font == nullptr) return;
    for (PmCombo* list : m_lists) list->ApplyFont(font);
    m_number->ApplyFont(font);
}

LRESULT CtryDialerWind::OnCommandMessage(WPARAM wParam, LPARAM lParam) {
    if (PmCombo::ReflectNotify(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return 0;
    return DefWindowProc(WM_COMMAND, wParam, lParam);
}

LRESULT CtryDialerWind::OnEnable(WPARAM wParam, LPARAM lParam) {
    for (PmCombo* list : m_lists)
        if (list->GetHwnd() != nullptr) ::EnableWindow(list->GetHwnd(), wParam != 0 ? TRUE : FALSE);
    if (m_number->GetHwnd() != nullptr) ::EnableWindow(m_number->GetHwnd(), wParam != 0 ? TRUE : FALSE);
    return DefWindowProc(WM_ENABLE, wParam, lParam);
}
