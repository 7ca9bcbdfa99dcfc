#include "datamodel/attributes/SettingIdWithContextIndexChanger.h"

SettingIdWithContextOperator::~SettingIdWithContextOperator() = default;

bool SettingIdWithContextOperator::operator()(PathPtr&, PathPtr&) const { return false; }

bool SettingIdWithContextOperator::operator()(PathPtr&) const { return false; }

void SettingIdWithContextOperator::operator()(const PathPtr&) const {}

SettingIdWithContextIndexChanger::SettingIdWithContextIndexChanger(const SettingIdWithContext& prefix,
                                                                   unsigned newIndex, bool flag)
    : m_prefix(prefix.Clone().release()), m_uNewIndex(newIndex), m_bFlag(flag) {}

SettingIdWithContextIndexChanger::SettingIdWithContextIndexChanger(unsigned newIndex, bool flag)
    : m_uNewIndex(newIndex), m_bFlag(flag) {}

SettingIdWithContextIndexChanger::~SettingIdWithContextIndexChanger() = default;

bool SettingIdWithContextIndexChanger::operator()(PathPtr& path) const {
    std::unique_ptr<SettingIdWithContext> changed = path->Clone();
    if (m_prefix.Get()) {
        bool matched = false;
        const SettingIdWithContext::ComponentPtr* slot = path->StartsWith(*m_prefix, matched);
        if (!slot || (*slot)->GetAttributeIdType() != AttributeId::AIDE_LISTITEM) return false;
        changed->ReplaceListOfValuesItemIdAt(m_prefix->GetNumberOfComponents(), m_uNewIndex);
    } else if (!changed->ChangeLastListOfValuesItemId(ListOfValuesItemId(m_uNewIndex))) {
        return false;
    }
    path = PathPtr(changed.release());
    return true;
}
