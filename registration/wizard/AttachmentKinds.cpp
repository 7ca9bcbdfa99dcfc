#include "registration/wizard/AttachmentKinds.h"

#include "registration/elements/Constraint.h"
#include "registration/elements/PmCombo.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/script/ScriptReader.h"

namespace {

// The wizard whose tree holds the target, or null.
RegWind* WizardOfTarget(Attachable* target) {
    auto* element = dynamic_cast<PmWind*>(target);
    return element != nullptr ? RegWind::WizardOf(element) : nullptr;
}

int ReadSignedHexadecimal(PmStrStream& stream) {
    long value = 0;
    ReadNumber(stream, value, true);
    return static_cast<int>(value);
}

// A value list of tags; empty words are left out.
void ReadTagList(PmStrStream& stream, FieldList& tags) {
    PmStringList words;
    words.AddItems(stream);
    for (int i = 0; i < words.GetCount(); ++i) {
        if (words.GetAt(i)->IsEmpty()) continue;
        FieldTag tag;
        tag.AssignWide(words.GetAt(i)->c_str());
        tags.SetValue(tag, PmString());
    }
}

PmString TagName(const FieldTag& tag) {
    WCHAR name[5] = {};
    tag.ToWide(name);
    return PmString(name);
}

}  // namespace

// ---- AdjustConstraint ------------------------------------------------------------------

Attachment* AdjustConstraintAttachment::CreateNamed(const PmString& name) {
    auto* attachment = new AdjustConstraintAttachment;
    attachment->m_name = name;
    return attachment;
}

void AdjustConstraintAttachment::Parse(PmStrStream& stream) {
    m_test.Parse(stream);
    m_constraints.AddItems(stream);
    m_whenTrue = ReadSignedHexadecimal(stream);
    m_whenFalse = ReadSignedHexadecimal(stream);
}

bool AdjustConstraintAttachment::Execute(Attachable* target, int) {
    RegWind* wizard = WizardOfTarget(target);
    if (wizard == nullptr) return true;
    const int adjustment = m_test.Evaluate(*wizard) ? m_whenTrue : m_whenFalse;
    if (adjustment == 0) return true;
    const uint32_t bits = adjustment > 0 ? static_cast<uint32_t>(adjustment) : 0u - static_cast<uint32_t>(adjustment);
    for (int i = 0; i < m_constraints.GetCount(); ++i) {
        if (Constraint* constraint = FindConstraint(m_constraints.GetAt(i)->c_str()))
            constraint->ChangeFlags(adjustment > 0 ? bits : 0u, adjustment > 0 ? 0u : bits);
    }
    return true;
}

// ---- HideShow --------------------------------------------------------------------------

Attachment* HideShowAttachment::CreateNamed(const PmString& name) {
    auto* attachment = new HideShowAttachment;
    attachment->m_name = name;
    return attachment;
}

void HideShowAttachment::Parse(PmStrStream& stream) {
    m_test.Parse(stream);
    ReadTagList(stream, m_hide);
    ReadTagList(stream, m_show);
    m_options = static_cast<unsigned>(ReadSignedHexadecimal(stream));
}

bool HideShowAttachment::Execute(Attachable* target, int) {
    RegWind* wizard = WizardOfTarget(target);
    if (wizard == nullptr || !m_test.Evaluate(*wizard)) return true;
    for (int i = 1; i <= m_show.GetCount(); ++i) {
        const FieldTag tag = m_show.GetAt(i)->GetTag();
        wizard->ShowElement(tag, true);
        if (m_options & kRequiredFollowsVisibility) wizard->SetConstraintRequired(TagName(tag).c_str(), true);
        if (m_options & kSendingFollowsVisibility) wizard->SetNoSend(tag, false);
    }
    for (int i = 1; i <= m_hide.GetCount(); ++i) {
        const FieldTag tag = m_hide.GetAt(i)->GetTag();
        wizard->ShowElement(tag, false);
        if (m_options & kClearHidden) wizard->ClearField(tag, true);
        if (m_options & kRequiredFollowsVisibility) wizard->SetConstraintRequired(TagName(tag).c_str(), false);
        if (m_options & kSendingFollowsVisibility) wizard->SetNoSend(tag, true);
    }
    return true;
}

// ---- ListSwap --------------------------------------------------------------------------

Attachment* ListSwapAttachment::CreateNamed(const PmString& name) {
    auto* attachment = new ListSwapAttachment;
    attachment->m_name = name;
    return attachment;
}

void ListSwapAttachment::Parse(PmStrStream& stream) {
    m_test.Parse(stream);
    m_target = ReadTag(stream);
    m_listName = ReadWord(stream);
}

bool ListSwapAttachment::Execute(Attachable* target, int) {
    RegWind* wizard = WizardOfTarget(target);
    if (wizard == nullptr || wizard->GetParser() == nullptr || !m_test.Evaluate(*wizard)) return true;
    const PmStringList* list = wizard->GetParser()->FindList(m_listName);
    auto* combo = list != nullptr ? dynamic_cast<PmCombo*>(wizard->FindByTag(m_target)) : nullptr;
    if (combo == nullptr) return true;
    WCHAR saved[2049] = {};
    combo->GetValue(saved, 2049);
    combo->SetList(*list);
    combo->SetValue(saved);
    return true;
}

// ---- SetFieldWithTest ------------------------------------------------------------------

Attachment* SetFieldWithTestAttachment::CreateNamed(const PmString& name) {
    auto* attachment = new SetFieldWithTestAttachment;
    attachment->m_name = name;
    return attachment;
}

void SetFieldWithTestAttachment::Parse(PmStrStream& stream) {
    m_target = ReadTag(stream);
    m_test.Parse(stream);
    m_whenTrue = ResolvedText(ReadWord(stream));
    m_whenFalse = ResolvedText(ReadWord(stream));
}

bool SetFieldWithTestAttachment::Execute(Attachable* target, int) {
    RegWind* wizard = WizardOfTarget(target);
    if (wizard == nullptr) return true;
    const PmString result = wizard->SubstituteText(m_test.Evaluate(*wizard) ? m_whenTrue : m_whenFalse, false);
    if (PmWind* element = wizard->FindByTag(m_target)) {
        element->SetValue(result.c_str());
        wizard->SetFieldEverywhere(m_target, result);
    } else {
        wizard->SetFieldOfKind('H', m_target, result);
    }
    return true;
}
