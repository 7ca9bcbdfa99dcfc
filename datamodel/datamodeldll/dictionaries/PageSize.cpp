#include "datamodel/datamodeldll/dictionaries/PageSize.h"

#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"

const ValueId& PageSize::GetValueId() const { return m_entry->GetValueId(); }
const Dimension& PageSize::GetWidth() const { return m_entry->GetWidth(); }
const Dimension& PageSize::GetLength() const { return m_entry->GetLength(); }
const ValueId& PageSize::GetDisplayUnits() const { return m_entry->GetDisplayUnits(); }
int PageSize::GetMsId() const { return m_entry->GetMsId(); }
const CZString& PageSize::GetMsFormName() const { return m_entry->GetMsFormName(); }
const CZString& PageSize::GetMsPageMediaSizeOptionName() const { return m_entry->GetMsPageMediaSizeOptionName(); }
bool PageSize::IsPredefinedMsOptionName() const { return m_entry->IsPredefinedMsOptionName(); }
DataModelIds::PageSizeTypeEnum PageSize::GetType() const { return m_entry->GetType(); }
CZString PageSize::GetDefaultDisplayString() const { return m_entry->GetDefaultDisplayString(); }
CZString PageSize::GetAdobeNameString() const { return m_entry->GetAdobeNameString(); }

CZString PageSize::GetDisplayString() const {
    if (!m_entry->GetOverrideDisplayString().IsEmpty()) return m_entry->GetOverrideDisplayString();
    if (!m_entry->GetMsFormName().IsEmpty()) return m_entry->GetMsFormName();
    return m_entry->GetDefaultDisplayString();
}

void PageSize::GetMargins(Dimension& margin1, Dimension& margin2, Dimension& margin3, Dimension& margin4) const {
    Dimension own[4], defaults[4];
    m_entry->GetMargins(own[0], own[1], own[2], own[3]);
    m_dictionary->GetDefaultMargins(defaults[0], defaults[1], defaults[2], defaults[3]);
    const Dimension& notSet = m_dictionary->GetInitialMarginValue();
    Dimension* out[4] = {&margin1, &margin2, &margin3, &margin4};
    for (int i = 0; i < 4; ++i) *out[i] = own[i] == notSet ? defaults[i] : own[i];
}

void PageSize::SetDimensions(const Dimension& width, const Dimension& length) {
    m_dictionary->SetDimensions(*m_entry, width, length);
}
void PageSize::SetDisplayUnits(const ValueId& units) { m_dictionary->SetDisplayUnits(*m_entry, units); }
void PageSize::SetOverrideDisplayString(const CZString& text) {
    m_dictionary->SetOverrideDisplayString(*m_entry, text);
}
void PageSize::SetMsId(int msId) { m_dictionary->SetMsId(*m_entry, msId); }
void PageSize::SetMsFormName(const CZString& name) { m_dictionary->SetMsFormName(*m_entry, name); }
void PageSize::SetMargins(const Dimension& margin1, const Dimension& margin2, const Dimension& margin3,
                          const Dimension& margin4) {
    m_dictionary->SetMargins(*m_entry, margin1, margin2, margin3, margin4);
}
void PageSize::SetType(DataModelIds::PageSizeTypeEnum type) { m_dictionary->SetPageSizeType(*m_entry, type); }

bool PageSize::operator==(const PageSize& other) const {
    if (m_entry == other.m_entry) return true;
    if (m_entry == nullptr || other.m_entry == nullptr) return false;
    return m_entry->GetValueId().GetValueEnum() == other.m_entry->GetValueId().GetValueEnum();
}

bool PageSize::operator<(const PageSize& other) const {
    if (other.m_entry == nullptr) return false;
    if (m_entry == nullptr) return true;
    return m_entry->GetValueId().GetValueEnum() < other.m_entry->GetValueId().GetValueEnum();
}

CZString PageSize::GetDumpDisplayString(bool verbose) const {
    CZString text;
    const CZString value = m_entry != nullptr ? m_entry->GetValueId().GetDumpDisplayString(verbose) : CZString();
    text.Format(u"PageSize: %s", value.c_str());
    return text;
}
