/*
 * Locates an attribute in the settings tree by following stored components from a start list
 * downwards. AddComponent builds the path and keeps track of the owning setting; Walk then follows
 * it, either stopping at a missing level or creating it. The find and create methods are thin
 * layers over Walk, and FindOrCreateAttribute adds the final attribute to the list reached. Item
 * ids, the trail and the flags are passed by reference through these calls, so a caller sees what
 * was consumed and created.
 */
#include "datamodel/attributes/NestedAttributeId.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/AttributeValueFactory.h"
#include "datamodel/attributes/ListValue.h"

namespace {

bool IsSettingKind(const AttributeId& id) {
    return id.GetAttributeIdType() == AttributeId::AIDE_FEATURE ||
           id.GetAttributeIdType() == AttributeId::AIDE_CAPABILITY;
}

// Casts without a check, so callers must test IsSettingKind first.
std::unique_ptr<SettingId> CloneAsSetting(const AttributeId& id) {
    return static_cast<const SettingId&>(id).CloneSettingId();
}

}  // namespace

NestedAttributeIdComponent::NestedAttributeIdComponent(std::unique_ptr<AttributeId> id, const CZString& name,
                                                       AttributeValue::AttributeValueEnum syntax, int role)
    : m_id(std::move(id)), m_name(name), m_eSyntax(syntax), m_iRole(role) {}

NestedAttributeIdComponent::NestedAttributeIdComponent(const NestedAttributeIdComponent& other)
    : m_id(other.m_id->Clone()), m_name(other.m_name), m_eSyntax(other.m_eSyntax), m_iRole(other.m_iRole) {}

NestedAttributeIdComponent& NestedAttributeIdComponent::operator=(const NestedAttributeIdComponent& other) {
    if (this != &other) {
        m_id = other.m_id->Clone();
        m_name = other.m_name;
        m_eSyntax = other.m_eSyntax;
        m_iRole = other.m_iRole;
    }
    return *this;
}

NestedAttributeIdComponent::~NestedAttributeIdComponent() = default;

bool NestedAttributeIdComponent::operator==(const NestedAttributeIdComponent& other) const {
    return m_id->IsEqual(*other.m_id) && m_name == other.m_name && m_eSyntax == other.m_eSyntax &&
           m_iRole == other.m_iRole;
}

// The described id and the owner are separate clones. An id that is neither feature nor capability
// gets FEATURE_ANY as owner, which keeps m_settingId non-null for the getters that dereference it.
NestedAttributeId::NestedAttributeId(const AttributeId& id)
    : m_attributeId(id.Clone()),
      m_settingId(IsSettingKind(id) ? CloneAsSetting(id)
                                    : std::unique_ptr<SettingId>(new FeatureId(DataModelIds::FEATURE_ANY))),
      m_bFlat(true) {}

NestedAttributeId::NestedAttributeId(const CapabilityId& capability)
    : m_attributeId(capability.Clone()), m_settingId(capability.CloneSettingId()), m_bFlat(true) {}

NestedAttributeId::NestedAttributeId(DataModelIds::tagFeatureEnum feature)
    : m_attributeId(new FeatureId(feature)), m_settingId(new FeatureId(feature)), m_bFlat(true) {}

NestedAttributeId::NestedAttributeId(const NestedAttributeId& other)
    : m_attributeId(other.m_attributeId->Clone()),
      m_settingId(other.m_settingId->CloneSettingId()),
      m_name(other.m_name),
      m_bFlat(other.m_bFlat),
      m_components(other.m_components) {}

NestedAttributeId& NestedAttributeId::operator=(const NestedAttributeId& other) {
    if (this == &other) return *this;
    m_attributeId = other.m_attributeId->Clone();
    m_settingId = other.m_settingId->CloneSettingId();
    m_name = other.m_name;
    m_bFlat = other.m_bFlat;
    m_components = other.m_components;
    return *this;
}

NestedAttributeId::~NestedAttributeId() = default;

void NestedAttributeId::AddComponent(std::unique_ptr<AttributeId> id, const CZString& name,
                                     AttributeValue::AttributeValueEnum syntax, int role) {
    // Must run before the id is moved into the component below. Each qualifying component replaces
    // the owner and name, so the last one added, normally the innermost, wins.
    if (role != NestedAttributeIdComponent::ROLE_COLLECTION && IsSettingKind(*id)) {
        m_settingId = CloneAsSetting(*id);
        m_name = name;
    }
    m_components.emplace_back(std::move(id), name, syntax, role);
    // From here on Walk follows the components; while the id is flat it returns the start list
    // itself.
    m_bFlat = false;
}

void NestedAttributeId::AddFeatureComponent(DataModelIds::tagFeatureEnum feature, const CZString& name,
                                            AttributeValue::AttributeValueEnum syntax, int role) {
    AddComponent(std::unique_ptr<AttributeId>(new FeatureId(feature)), name, syntax, role);
}

void NestedAttributeId::AddAttributeComponent(const AttributeId& id, const CZString& name,
                                              AttributeValue::AttributeValueEnum syntax, int role) {
    AddComponent(id.Clone(), name, syntax, role);
}

bool NestedAttributeId::operator==(const NestedAttributeId& other) const {
    return m_attributeId->IsEqual(*other.m_attributeId) && m_settingId->IsEqual(*other.m_settingId) &&
           m_name == other.m_name && m_bFlat == other.m_bFlat && m_components == other.m_components;
}

// Descends one component per step, with current always the list in which the next level is looked
// up. Returns null only when a level is missing and create is false. Unlike the two flags reset
// below, unspecifiedSeen keeps the caller's incoming value and, once true, stays true.
ListValue* NestedAttributeId::Walk(ListValue& start, ItemIds& itemIds, bool includeTrailingList, bool create,
                                   bool& lookupsStopped, Trail* trail, bool& listEntryCreated,
                                   bool& unspecifiedSeen) const {
    lookupsStopped = false;
    listEntryCreated = false;
    ListValue* current = &start;
    if (m_bFlat) return current;
    for (size_t i = 0; i < m_components.size(); ++i) {
        // Tested before this level's id is resolved, so itemIds holds what earlier levels left
        // over. With a single list-of-values component and no item ids, the start list is
        // returned; with one item id left, the level is entered.
        const NestedAttributeIdComponent& component = m_components[i];
        // The list that holds the list-valued setting, not its value.
        if (!includeTrailingList && component.GetSyntax() == AttributeValue::AVTE_LISTOFVALUES && itemIds.empty() &&
            i + 1 == m_components.size())
            return current;
        std::unique_ptr<AttributeId> id = component.GetAttributeId().ResolveToSpecificAttributeId(itemIds);
        Attribute* found = lookupsStopped ? nullptr : current->FindAttribute(*id);
        if (found) {
            // Looks at the containing list, so it must come before current moves down. The list
            // finally returned is therefore not examined here.
            if (!unspecifiedSeen) unspecifiedSeen = !current->IsSpecified();
            current = &found->GetAttributeValue()->GetListValue();
            if (trail) trail->emplace_back(SharedPtr<AttributeId, AttributeIdCompare>(id.release()), false);
            continue;
        }
        if (!create) return nullptr;
        if (!unspecifiedSeen) unspecifiedSeen = !current->IsSpecified();
        // May write the index actually assigned into *id, which is why the id goes into the trail
        // only afterwards.
        current = &current->AddListAttribute(*id, component.GetSyntax());
        // A level added below an unspecified list is not reported as created, although it was
        // added.
        bool created = !unspecifiedSeen;
        // Nothing below a new level can exist.
        if (created) lookupsStopped = true;
        if (trail) trail->emplace_back(SharedPtr<AttributeId, AttributeIdCompare>(id.release()), created);
        if (component.GetAttributeId().GetAttributeIdType() == AttributeId::AIDE_LISTITEM) listEntryCreated = true;
    }
    return current;
}

ListValue* NestedAttributeId::FindListValue(ListValue& list, ItemIds& itemIds, bool includeTrailingList,
                                            bool& unspecifiedSeen) const {
    bool lookupsStopped = false;
    bool listEntryCreated = false;
    return Walk(list, itemIds, includeTrailingList, false, lookupsStopped, nullptr, listEntryCreated,
                unspecifiedSeen);
}

ListValue& NestedAttributeId::FindOrCreateListValue(ListValue& list, ItemIds& itemIds, bool includeTrailingList,
                                                    bool& lookupsStopped, Trail& trail, bool& listEntryCreated,
                                                    bool& unspecifiedSeen) const {
    // Dereferencing is sound because Walk with create set does not return null.
    return *Walk(list, itemIds, includeTrailingList, true, lookupsStopped, &trail, listEntryCreated,
                 unspecifiedSeen);
}

Attribute& NestedAttributeId::FindOrCreateAttribute(ListValue& list, ItemIds& itemIds,
                                                    AttributeValue::AttributeValueEnum syntax, bool& lookupsStopped,
                                                    Trail& trail, bool& listEntryCreated,
                                                    bool& unspecifiedSeen) const {
    ListValue& reached =
        FindOrCreateListValue(list, itemIds, true, lookupsStopped, trail, listEntryCreated, unspecifiedSeen);
    // Walk examined only the lists above this one, so the reached list is checked here.
    if (!unspecifiedSeen) unspecifiedSeen = !reached.IsSpecified();
    std::unique_ptr<AttributeId> id = m_attributeId->ResolveToSpecificAttributeId(itemIds);
    // An existing attribute is returned as it is: the requested syntax applies only to a new one,
    // and the trail gets no entry for it.
    if (Attribute* found = reached.FindAttribute(*id)) return *found;
    std::unique_ptr<AttributeValue> value = AttributeValueFactory().CreateAttributeValue(syntax);
    Attribute* added = reached.AddAttribute(std::unique_ptr<Attribute>(new Attribute(std::move(id), std::move(value))));
    bool created = !unspecifiedSeen;
    if (created) lookupsStopped = true;
    // Uses the stored attribute's id, since the local one was moved away and the list may have
    // assigned a different index.
    trail.emplace_back(added->GetSharedAttributeId(), created);
    if (reached.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) listEntryCreated = true;
    return *added;
}
