#include "datamodel/datamodeldll/dictionaries/CapabilityDictionaryEntry.h"

#include "utilities/ground/ThrowSupport.h"

CapabilityDictionaryEntry::CapabilityDictionaryEntry(const NestedAttributeId& id, const CZString& name,
                                                     AttributeValue::AttributeValueEnum syntax,
                                                     const CpssSyntax& cpssSyntax, DataModelIds::SpecScopeEnum scope)
    : NestedAttributeId(id), m_name(name), m_eSyntax(syntax), m_cpssSyntax(cpssSyntax), m_eSpecScope(scope) {
    const SettingId* owner = GetAttributeIdPtr();
    if (!owner || owner->GetAttributeIdType() != AttributeId::AIDE_CAPABILITY)
        ZLR_THROW(ExceptionInvalidArgument, u"a capability row's path must be owned by a capability id");
}

CapabilityDictionaryEntry::CapabilityDictionaryEntry(const CapabilityId& capability, const CZString& name,
                                                     AttributeValue::AttributeValueEnum syntax,
                                                     const CpssSyntax& cpssSyntax, DataModelIds::SpecScopeEnum scope)
    : NestedAttributeId(capability), m_name(name), m_eSyntax(syntax), m_cpssSyntax(cpssSyntax), m_eSpecScope(scope) {}

CapabilityDictionaryEntry::CapabilityDictionaryEntry(const ListOfValuesItemId& item, const CapabilityId& capability,
                                                     const CZString& capabilityName, const CZString& name,
                                                     AttributeValue::AttributeValueEnum syntax,
                                                     const CpssSyntax& cpssSyntax, DataModelIds::SpecScopeEnum scope)
    : NestedAttributeId(static_cast<const AttributeId&>(item)),
      m_name(name),
      m_eSyntax(syntax),
      m_cpssSyntax(cpssSyntax),
      m_eSpecScope(scope) {
    AddAttributeComponent(capability, capabilityName, AttributeValue::AVTE_LISTOFVALUES,
                          NestedAttributeIdComponent::ROLE_OWNING_CAPABILITY);
}

CapabilityDictionaryEntry::CapabilityDictionaryEntry(const CapabilityDictionaryEntry& other) = default;

CapabilityDictionaryEntry& CapabilityDictionaryEntry::operator=(const CapabilityDictionaryEntry& other) = default;

CapabilityDictionaryEntry::~CapabilityDictionaryEntry() = default;

bool CapabilityDictionaryEntry::operator==(const CapabilityDictionaryEntry& other) const {
    return NestedAttributeId::operator==(other) && m_name == other.m_name && m_eSyntax == other.m_eSyntax &&
           m_cpssSyntax == other.m_cpssSyntax && m_eSpecScope == other.m_eSpecScope;
}

const CapabilityId& CapabilityDictionaryEntry::GetCapabilityId() const {
    return static_cast<const CapabilityId&>(*GetAttributeIdPtr());
}

AttributeValue::AttributeValueEnum CapabilityDictionaryEntry::GetNestedUniqueSyntax() const {
    const std::vector<NestedAttributeIdComponent>& components = GetComponents();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (it->GetRole() == NestedAttributeIdComponent::ROLE_OWNING_CAPABILITY) return it->GetSyntax();
    return AttributeValue::AVTE_UNSPECIFIED;
}
