/*
 * Holds what statements about one feature share: construction, deep copying, feature matching, the
 * context key and the readable description. Derived classes supply ComposeDescription, which
 * GetDescription calls when neither a stored text nor a text id exists. The feature pointers
 * handed out belong to the statement, so callers must not keep them beyond its lifetime.
 */
#include "constraintengine/rules/statements/FeatureSelectionBase.h"

#include <utility>
#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

FeatureSelectionBase::FeatureSelectionBase(const FeatureIdWithContext& feature, OperatorComparisonEnum relation,
                                           const CZString& description, std::unique_ptr<AttributeValue> preferred,
                                           std::uint32_t descriptionTextId)
    : m_feature(feature),
      m_relation(relation),
      m_description(description),
      m_descriptionTextId(descriptionTextId),
      m_preferred(std::move(preferred)) {}

// The preferred value is cloned so that each copy owns its own. The list-item feature is left out
// because it is scratch data, rebuilt on demand.
FeatureSelectionBase::FeatureSelectionBase(const FeatureSelectionBase& other)
    : DriverStateResult(other),
      m_feature(other.m_feature),
      m_relation(other.m_relation),
      m_description(other.m_description),
      m_descriptionTextId(other.m_descriptionTextId),
      m_preferred(other.m_preferred ? other.m_preferred->Clone() : nullptr) {}

FeatureSelectionBase::~FeatureSelectionBase() = default;

const FeatureIdWithContext* FeatureSelectionBase::MakeListItemFeature(const FeatureIdWithContext& feature,
                                                                      std::unique_ptr<FeatureIdWithContext>& slot) {
    // Resetting the slot destroys the earlier object, so a pointer obtained through the same slot
    // dangles after the next call.
    slot.reset(new FeatureIdWithContext(feature));
    slot->PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    return slot.get();
}

void FeatureSelectionBase::GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) {
    features.push_back(&m_feature);
    if (IConstraintEngineContext::SyntaxOf(m_feature, false) == AttributeValue::AVTE_LISTOFATTRIBUTES)
        features.push_back(MakeListItemFeature(m_feature, m_listItemFeature));
}

int FeatureSelectionBase::GetContextKey(IConstraintEngineContext& engine, bool, const FeatureIdWithContext& changed) {
    return engine.GetResultContextKey(m_feature, changed);
}

CZString FeatureSelectionBase::GetDescription() const {
    // Empty text doubles as the "not built yet" mark, so a composition that yields nothing is
    // repeated on each call. A description passed to the constructor wins over the text id.
    if (m_description.GetLength() == 0) {
        m_description = m_descriptionTextId != 0 ? TextResourceLoader::LoadStringW(m_descriptionTextId)
                                                 : ComposeDescription();
    }
    return m_description;
}

bool FeatureSelectionBase::MatchesFeature(const FeatureIdWithContext& feature) const {
    return m_feature.IsEqualWithWildcards(feature);
}

CZString FeatureSelectionBase::GetComparisonText() const { return GetComparisonText(m_relation); }

CZString FeatureSelectionBase::GetComparisonText(int relation) {
    switch (relation) {
        case IS_SET_TO: return CZString(u" is set to ");
        case IS_NOT_SET_TO: return CZString(u" is not set to ");
        case IS_SMALLER_OR_EQUAL_TO: return CZString(u" is smaller or equal to ");
        case IS_SMALLER_THAN: return CZString(u" is smaller than ");
        case IS_GREATER_OR_EQUAL_TO: return CZString(u" is greater or equal to ");
        case IS_GREATER_THAN: return CZString(u" is greater than ");
        // A relation outside the six yields empty text, not an error.
        default: return CZString();
    }
}
