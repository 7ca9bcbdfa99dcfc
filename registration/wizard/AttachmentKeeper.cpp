#include "registration/wizard/AttachmentKeeper.h"

#include "registration/wizard/AttachmentKinds.h"
#include "registration/wizard/RegWind.h"
#include "registration/script/ScriptReader.h"

namespace {

PmString Lowered(PmString text) {
    text.MakeLower();
    return text;
}

}  // namespace

AttachmentKeeper::AttachmentKeeper() {
    RegisterKind(PmString(u"AdjustConstraint"), new AdjustConstraintAttachment);
    RegisterKind(PmString(u"HideShow"), new HideShowAttachment);
    RegisterKind(PmString(u"ListSwap"), new ListSwapAttachment);
    RegisterKind(PmString(u"SetFieldWithTest"), new SetFieldWithTestAttachment);
}

AttachmentKeeper& AttachmentKeeper::Get() {
    static AttachmentKeeper* keeper = new AttachmentKeeper;  // lives until the process ends
    return *keeper;
}

void AttachmentKeeper::RegisterKind(const PmString& kind, Attachment* prototype) {
    m_kinds[Lowered(kind)].reset(prototype);
}

void AttachmentKeeper::Define(PmStrStream& stream) {
    const PmString name = ReadWord(stream);
    const PmString kind = ReadWord(stream);
    const auto prototype = m_kinds.find(Lowered(kind));
    if (prototype == m_kinds.end() || prototype->second == nullptr) {
        WizardDebugLine(PmString(u"Unknown attachment type ") + kind + PmString(u" requested"));
        SkipRestOfLine(stream);
        return;
    }
    std::unique_ptr<Attachment> attachment(prototype->second->CreateNamed(name));
    if (attachment == nullptr) return;
    attachment->Parse(stream);
    std::unique_ptr<Attachment>& slot = m_attachments[Lowered(name)];
    if (slot != nullptr) {
        WizardDebugLine(PmString(u"Attachment ") + name + PmString(u" multiply defined.  First definition was lost."));
        slot->Discard();
        m_discarded.push_back(std::move(slot));
    }
    slot = std::move(attachment);
}

Attachment* AttachmentKeeper::Find(const PmString& name) const {
    const auto found = m_attachments.find(Lowered(name));
    return found != m_attachments.end() ? found->second.get() : nullptr;
}

void AttachmentKeeper::DeleteAll() {
    m_attachments.clear();
    m_discarded.clear();
}
