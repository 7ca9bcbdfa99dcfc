#include "registration/wizard/ModemPage.h"

#include <memory>

#include "platform/gdi/WinPaint.h"
#include "registration/channels/ComLineMgr.h"
#include "registration/elements/PmCombo.h"
#include "registration/elements/PmControl.h"
#include "registration/elements/PmGroups.h"
#include "registration/script/PmStringList.h"

namespace {

// A method's radio button and the element of its details.
struct MethodDetail {
    const WCHAR* method;
    const char* detail;
};

const MethodDetail kMethodDetails[] = {
    {u";RPC", "-RMD"}, {u";EMR", "-EMD"}, {u";MDR", "-MMD"}, {u";FMR", "-FMD"}, {u";BRR", "-BMD"}};

// Shown only while ";OTH" is checked; ";RPC" is never hidden.
const char* const kOtherMethodElements[] = {";EMR", ";MDR", ";FMR", ";BRR", "-CIM", "-CM8", "-CFX", "-CML"};

int ModemPageState(PmWind* element) {
    auto* control = dynamic_cast<PmControl*>(element);
    return control != nullptr ? control->GetState(nullptr) : 0;
}

// Hidden and shown again, so it is redrawn.
void RedrawModemElement(PmWind* element) {
    if (element == nullptr) return;
    element->Show(false);
    element->Show(true);
}

}  // namespace

ModemPage::ModemPage(PmStrStream& stream, PmWind* owner) : PmRegPage(stream, owner) {}

void ModemPage::SetPhones(const PmString& first, const PmString& second) {
    m_first = first;
    m_second = second;
}

void ModemPage::Refresh() {
    PmRegPage::Refresh();
    PmWind* methods = FindByTag(FieldTag(";MTH"));
    WCHAR method[65] = {};
    if (methods != nullptr) methods->GetValue(method, 65);
    const PmString chosen(method);
    // The details share one place: the others are hidden before the chosen
    // one is shown over the page's background.
    for (const MethodDetail& detail : kMethodDetails)
        if (chosen.Compare(detail.method) != 0) ShowElement(FieldTag(detail.detail), false);
    for (const MethodDetail& detail : kMethodDetails)
        if (chosen.Compare(detail.method) == 0) RedrawModemElement(FindByTag(FieldTag(detail.detail)));

    PmWind* hidden = FindByTag(FieldTag("-HID"));
    if (PmWind* localBox = FindByTag(FieldTag("LOCA"))) {
        const bool local = ModemPageState(localBox) != 0;
        if (PmWind* number = FindByTag(FieldTag("_CAL"))) {
            number->SetText((local ? m_second : m_first).c_str());
            number->Show(local);
            ShowElement(FieldTag("-CLT"), local);
            if (!local) RedrawModemElement(hidden);
        }
    }

    if (methods != nullptr) {
        bool modem = chosen.Compare(u";MDR") == 0;
        if (auto* group = dynamic_cast<PmGroupWindow*>(methods); group != nullptr && group->GetChosen() != nullptr) {
            FieldTag tag;
            group->GetChosen()->GetTag(&tag);
            modem = tag == FieldTag(";MDR");
        }
        if (hidden != nullptr) hidden->Show(modem);
        for (const char* tag : {"LOCA", "dlpr", "_CAL", "-CTD"}) EnableElement(FieldTag(tag), modem);
        if (modem) FillModemList();
    }

    if (PmWind* others = FindByTag(FieldTag(";OTH"))) {
        const bool other = ModemPageState(others) != 0;
        if (!other)
            if (auto* rip = dynamic_cast<PmControl*>(FindByTag(FieldTag(";RIP")))) rip->SetState(1);
        for (const char* tag : kOtherMethodElements) ShowElement(FieldTag(tag), other);
    }

    RedrawModemElement(methods);
    // Hidden transparent texts leave the background to repaint.
    if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void ModemPage::FillModemList() {
    auto* modems = dynamic_cast<PmCombo*>(FindByTag(FieldTag("_MDM")));
    if (modems == nullptr || modems->GetHwnd() == nullptr || modems->GetCount() > 0) return;
    ComLineMgr manager;
    std::unique_ptr<PmStringList> list(manager.GetModemList());
    if (list != nullptr) modems->SetList(*list);
}

int ModemPage::HandleCommand(PmWind* sender, int command, int argument) {
    if (command == kCommandStateChanged) {
        FieldTag tag;
        if (sender != nullptr) sender->GetTag(&tag);
        if (tag == FieldTag(";OTH")) {
            // The box reports before it keeps its new state.
            if (auto* box = dynamic_cast<PmControl*>(sender)) {
                const bool suppressed = box->SuppressCommands(true);
                box->SetState(argument);
                box->SuppressCommands(suppressed);
            }
            Refresh();
        }
        return 0;
    }
    if (command == 1002 || command == 1003) {
        Refresh();
        return 0;
    }
    return PmRegPage::HandleCommand(sender, command, argument);
}

bool ModemPage::Show(bool show) {
    if (show) Refresh();
    return PmRegPage::Show(show);
}
