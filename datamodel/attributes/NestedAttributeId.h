#pragma once
// NestedAttributeId: where an attribute lives inside the settings value
// tree: the setting that owns it, the collections and lists on the way
// (outermost first) and the syntax of each level. Every feature and
// capability dictionary row holds one. Copies are deep.
#include <memory>
#include <utility>
#include <vector>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "utilities/ground/SharedPtr.h"

class Attribute;
class ListValue;

class NestedAttributeIdComponent {
public:
    // Roles of a level.
    enum RoleEnum : int {
        ROLE_OWNING_FEATURE = 1,     // a feature whose value is the list that holds the attribute
        ROLE_OWNING_CAPABILITY = 2,  // the same for a capability
        ROLE_COLLECTION = 3,         // a collection on the way that owns nothing
    };

    NestedAttributeIdComponent(std::unique_ptr<AttributeId> id, const CZString& name,
                               AttributeValue::AttributeValueEnum syntax, int role);
    NestedAttributeIdComponent(const NestedAttributeIdComponent& other);
    NestedAttributeIdComponent& operator=(const NestedAttributeIdComponent& other);
    NestedAttributeIdComponent(NestedAttributeIdComponent&&) noexcept = default;
    NestedAttributeIdComponent& operator=(NestedAttributeIdComponent&&) noexcept = default;
    ~NestedAttributeIdComponent();

    const AttributeId& GetAttributeId() const { return *m_id; }
    const CZString& GetName() const { return m_name; }
    AttributeValue::AttributeValueEnum GetSyntax() const { return m_eSyntax; }
    int GetRole() const { return m_iRole; }
    bool operator==(const NestedAttributeIdComponent& other) const;

private:
    std::unique_ptr<AttributeId> m_id;
    CZString m_name;
    AttributeValue::AttributeValueEnum m_eSyntax;
    int m_iRole;
};

class NestedAttributeId {
public:
    using ItemIds = std::vector<ListOfValuesItemId>;
    // Per level passed: its id, and whether it was created inside a list
    // that was already specified.
    using Trail = std::vector<std::pair<SharedPtr<AttributeId, AttributeIdCompare>, bool>>;

    // Flat; the owner is the id itself when it is a setting id, else "any".
    explicit NestedAttributeId(const AttributeId& id);
    explicit NestedAttributeId(const CapabilityId& capability);
    explicit NestedAttributeId(DataModelIds::tagFeatureEnum feature);
    NestedAttributeId(const NestedAttributeId& other);
    NestedAttributeId& operator=(const NestedAttributeId& other);
    ~NestedAttributeId();
    virtual void Dump() const {}

    // A component of a role other than 3 that is a setting id becomes the owner.
    void AddComponent(std::unique_ptr<AttributeId> id, const CZString& name, AttributeValue::AttributeValueEnum syntax,
                      int role);
    void AddFeatureComponent(DataModelIds::tagFeatureEnum feature, const CZString& name,
                             AttributeValue::AttributeValueEnum syntax, int role);
    void AddAttributeComponent(const AttributeId& id, const CZString& name, AttributeValue::AttributeValueEnum syntax,
                               int role);

    bool IsFlat() const { return m_bFlat; }
    const CZString& GetNameOrDefault(const CZString& defaultName) const {
        return m_name.IsEmpty() ? defaultName : m_name;
    }
    // The attribute the row describes.
    const AttributeId& GetAttributeId() const { return *m_attributeId; }
    // The owning setting: the key of the dictionary indexes.
    const SettingId* GetAttributeIdPtr() const { return m_settingId.get(); }
    DataModelIds::tagFeatureEnum GetFeatureEnum() const { return m_settingId->GetFeatureEnum(); }
    const std::vector<NestedAttributeIdComponent>& GetComponents() const { return m_components; }
    bool operator==(const NestedAttributeId& other) const;
    bool operator!=(const NestedAttributeId& other) const { return !(*this == other); }

    // The walk from a context's list down to the list that holds the
    // attribute. Item ids are consumed from the front as list item levels
    // are met. Without includeTrailingList a last list-valued level with no
    // item ids left is not entered.
    ListValue* FindListValue(ListValue& list, ItemIds& itemIds, bool includeTrailingList,
                             bool& unspecifiedSeen) const;
    // The same walk, creating missing levels.
    ListValue& FindOrCreateListValue(ListValue& list, ItemIds& itemIds, bool includeTrailingList, bool& lookupsStopped,
                                     Trail& trail, bool& listEntryCreated, bool& unspecifiedSeen) const;
    // Walks with creation, then finds or adds the attribute itself.
    Attribute& FindOrCreateAttribute(ListValue& list, ItemIds& itemIds, AttributeValue::AttributeValueEnum syntax,
                                     bool& lookupsStopped, Trail& trail, bool& listEntryCreated,
                                     bool& unspecifiedSeen) const;

private:
    ListValue* Walk(ListValue& start, ItemIds& itemIds, bool includeTrailingList, bool create, bool& lookupsStopped,
                    Trail* trail, bool& listEntryCreated, bool& unspecifiedSeen) const;

    std::unique_ptr<AttributeId> m_attributeId;
    std::unique_ptr<SettingId> m_settingId;
    CZString m_name;
    bool m_bFlat;
    std::vector<NestedAttributeIdComponent> m_components;
};
