#include "registration/wizard/MethodPage.h"

#include "registration/elements/PmControl.h"
#include "registration/wizard/RegWind.h"

namespace {

// By method index: the tag, and the chooser state that picks it.
struct MethodChoice {
    const WCHAR* tag;
    int chooserState;
};

const MethodChoice kMethodChoices[] = {{u";MDR", 3}, {u";EMR", 2}, {u";BRR", 5},
                                       {u";FMR", 4}, {u";WEB", 0}, {u";RPC", 1}};
constexpr int kMethodChoiceCount = static_cast<int>(sizeof(kMethodChoices) / sizeof(kMethodChoices[0]));

}  // namespace

MethodPage::MethodPage(PmStrStream& stream, PmWind* owner) : PmRegPage(stream, owner) {}

void MethodPage::AddLink(const PmString& text) {
    if (m_linkCount >= kMaxLinks) {
        WizardDebugLine(u"MethodPage: five web addresses are kept; another is dropped");
        return;
    }
    m_links[m_linkCount++] = text.Left(511);
}

int MethodPage::GetMethod(PmString* tag) const {
    if (tag != nullptr) *tag = PmString(kMethodChoices[m_method].tag);
    return m_method;
}

void MethodPage::UpdateMethod(bool fromChooser) {
    if (!fromChooser) return;
    auto* chooser = dynamic_cast<PmControl*>(FindByTag(FieldTag("-RMT")));
    if (chooser == nullptr) return;
    const int state = chooser->GetState(nullptr);
    for (int i = 0; i < kMethodChoiceCount; ++i)
        if (kMethodChoices[i].chooserState == state) m_method = i;
}

int MethodPage::HandleCommand(PmWind* sender, int command, int argument) {
    switch (command) {
    case 822:
        UpdateMethod(true);
        if (m_method != kWebMethod) return PmRegPage::HandleCommand(sender, 2005, argument);
        [[fallthrough]];
    case 823: {
        const int result = PmRegPage::HandleCommand(sender, RegWind::kCommandNext, 0);
        OpenLink();
        return result;
    }
    case 1003: return 0;
    default: return PmRegPage::HandleCommand(sender, command, argument);
    }
}

void MethodPage::OpenLink() {
    RegWind* wizard = RegWind::WizardOf(this);
    if (wizard == nullptr || m_linkToOpen >= m_linkCount) return;
    wizard->OpenUrl(wizard->SubstituteText(m_links[m_linkToOpen].Left(1024), true));
}
