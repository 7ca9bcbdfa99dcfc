#pragma once
// MediaSizeTypeCondition: the media size is (EQUAL_TO) or is not
// (NOT_EQUAL_TO) one of the printer's supported sizes whose page-size kind is
// in a list. The media handler computes the value set when the condition is
// specialised and keeps it current (IMediaSizeConditionHost::RegisterMediaSizeTypeCondition).
#include <memory>
#include <vector>
#include "constraintengine/rules/conditions/MultiValueCondition.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

class IMediaSizeConditionHost;

class MediaSizeTypeCondition : public MultiValueCondition {
public:
    // One kind; PST_ANY_CUSTOM_FORM (25009) stands for 25003 and 25007.
    // Callers pass DCE_MEDIA_SIZE_TYPE_CONDITION.
    MediaSizeTypeCondition(const ConstrainableFeature& feature, DataModelIds::tagComparisonEnum comparison,
                           DataModelIds::PageSizeTypeEnum type, IMediaSizeConditionHost& handler, const ConditionOptions& options,
                           DerivedClassEnum derivedClass);
    // The kinds as given (25009 is not expanded here).
    MediaSizeTypeCondition(const ConstrainableFeature& feature, DataModelIds::tagComparisonEnum comparison,
                           const std::vector<DataModelIds::PageSizeTypeEnum>& types, IMediaSizeConditionHost& handler,
                           const ConditionOptions& options, DerivedClassEnum derivedClass);
    MediaSizeTypeCondition(const MediaSizeTypeCondition& other);
    ~MediaSizeTypeCondition() override;

    const std::vector<DataModelIds::PageSizeTypeEnum>& GetPageSizeTypes() const { return m_types; }
    IMediaSizeConditionHost& GetMediaHandler() const { return m_handler; }
    std::shared_ptr<FeatureIdWithContext> GetMediaSizeOptionFeature() const;

    void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                    bool isTrigger) override;
    IConditionMkIISharedPtr Clone() const override;
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override;
    bool IsEqual(const IConditionMkII& other) const override;

    // Feature with context, treatment of unspecified, then the kind lists
    // lexicographically by number.
    bool operator==(const MediaSizeTypeCondition& other) const;
    bool operator<(const MediaSizeTypeCondition& other) const;

private:
    MediaSizeTypeCondition& operator=(const MediaSizeTypeCondition&) = delete;

    std::vector<DataModelIds::PageSizeTypeEnum> m_types;
    IMediaSizeConditionHost& m_handler;
};
