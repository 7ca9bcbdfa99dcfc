#pragma once
// FeatureSelectionBase: a statement about one feature: the feature, the
// relation, the description and the value that enforcement tries first.
#include <cstdint>
#include <memory>
#include "constraintengine/rules/statements/DriverStateResult.h"
#include "datamodel/attributes/AttributeValue.h"

class FeatureSelectionBase : public DriverStateResult {
public:
    FeatureSelectionBase(const FeatureIdWithContext& feature, OperatorComparisonEnum relation,
                         const CZString& description, std::unique_ptr<AttributeValue> preferred,
                         std::uint32_t descriptionTextId);
    FeatureSelectionBase(const FeatureSelectionBase& other);
    FeatureSelectionBase& operator=(const FeatureSelectionBase&) = delete;
    ~FeatureSelectionBase() override;

    void GetRepresentedFeatures(std::vector<const FeatureIdWithContext*>& features) override;
    int GetContextKey(IConstraintEngineContext& engine, bool polarity, const FeatureIdWithContext& changed) override;

    // Filled once: the text of the text id, else composed from the parts.
    virtual CZString GetDescription() const;
    virtual int GetStatus(IConstraintEngineContext& engine, const FeatureIdWithContext& changed) = 0;
    virtual bool MatchesFeature(const FeatureIdWithContext& feature) const;

    CZString GetComparisonText() const;
    static CZString GetComparisonText(int relation);
    const FeatureIdWithContext& GetFeature() const { return m_feature; }
    OperatorComparisonEnum GetRelation() const { return m_relation; }
    const AttributeValue* GetPreferredValue() const { return m_preferred.get(); }
    std::uint32_t GetDescriptionTextId() const { return m_descriptionTextId; }

protected:
    // The description of the statement when no text is stored or numbered.
    virtual CZString ComposeDescription() const = 0;
    // The feature extended by the list-item marker, remade on every call.
    static const FeatureIdWithContext* MakeListItemFeature(const FeatureIdWithContext& feature,
                                                           std::unique_ptr<FeatureIdWithContext>& slot);

    FeatureIdWithContext m_feature;
    OperatorComparisonEnum m_relation;
    mutable CZString m_description;
    std::uint32_t m_descriptionTextId;
    std::unique_ptr<AttributeValue> m_preferred;
    std::unique_ptr<FeatureIdWithContext> m_listItemFeature;
};
