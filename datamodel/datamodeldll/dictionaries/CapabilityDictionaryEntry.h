#pragma once
// CapabilityDictionaryEntry: one row of the capability dictionary. The base
// is the capability's nested id, whose specific setting id is the row's
// CapabilityId (the key of every index); after it come the row's name, the
// value syntax (of one element for a list-of-values row), the CPSS syntax and
// the scope (CPSS-defined or driver-defined).
//
// Two shapes: a basic row's path is the capability id itself and its name is
// the capability name; a list-of-values row's path is list item 0 with the
// capability as owning component, whose name is the capability name, while
// the row's own name is "value" for the compiled-in rows.
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/ground/CZString.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/NestedAttributeId.h"

class CapabilityDictionaryEntry : public NestedAttributeId, public CapabilityDictionaryRow {
public:
    // ExceptionInvalidArgument when the path's specific setting id is no
    // capability id.
    CapabilityDictionaryEntry(const NestedAttributeId& id, const CZString& name,
                              AttributeValue::AttributeValueEnum syntax, const CpssSyntax& cpssSyntax,
                              DataModelIds::SpecScopeEnum scope);
    // The two shapes built in place: the capability itself, named name; or
    // the list item owned by the capability, which is named capabilityName.
    CapabilityDictionaryEntry(const CapabilityId& capability, const CZString& name,
                              AttributeValue::AttributeValueEnum syntax, const CpssSyntax& cpssSyntax,
                              DataModelIds::SpecScopeEnum scope);
    CapabilityDictionaryEntry(const ListOfValuesItemId& item, const CapabilityId& capability,
                              const CZString& capabilityName, const CZString& name,
                              AttributeValue::AttributeValueEnum syntax, const CpssSyntax& cpssSyntax,
                              DataModelIds::SpecScopeEnum scope);
    CapabilityDictionaryEntry(const CapabilityDictionaryEntry& other);
    CapabilityDictionaryEntry& operator=(const CapabilityDictionaryEntry& other);
    ~CapabilityDictionaryEntry() override;

    // Paths, names (case-sensitive), syntaxes and scopes all equal.
    bool operator==(const CapabilityDictionaryEntry& other) const;
    bool operator!=(const CapabilityDictionaryEntry& other) const { return !(*this == other); }

    // The row's own name: "value" for a compiled-in list-of-values row.
    const CZString& GetName() const { return m_name; }
    // The capability of the row (the path's specific setting id).
    const CapabilityId& GetCapabilityId() const;

    // The path's own name when it has one, else the row's name: the
    // capability name for both shapes.
    const CZString& GetUniqueName() const override { return GetNameOrDefault(m_name); }
    DataModelIds::tagFeatureEnum GetFeatureEnum() const override { return NestedAttributeId::GetFeatureEnum(); }
    DataModelIds::CapabilityTypeEnum GetCapabilityTypeEnum() const override {
        return GetCapabilityId().GetCapabilityTypeEnum();
    }
    AttributeValue::AttributeValueEnum GetSyntax() const override { return m_eSyntax; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpssSyntax; }
    DataModelIds::SpecScopeEnum GetSpecScopeEnum() const override { return m_eSpecScope; }
    const NestedAttributeId& GetNestedAttributeId() const override { return *this; }
    // The syntax of the owning capability's level (AVTE_LISTOFVALUES for a
    // list-of-values row); AVTE_UNSPECIFIED for a basic row.
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override;
    const AttributeId& GetNestedResolvedAttributeId() const override { return GetAttributeId(); }

    void Dump() const override {}

private:
    CZString m_name;
    AttributeValue::AttributeValueEnum m_eSyntax;
    CpssSyntax m_cpssSyntax;
    DataModelIds::SpecScopeEnum m_eSpecScope;
};
