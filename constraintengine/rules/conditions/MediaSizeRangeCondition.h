#pragma once
// MediaSizeRangeCondition: the media size is (EQUAL_TO) or is not
// (NOT_EQUAL_TO) one of the printer's supported sizes that fit a rectangle,
// straight or turned. The value set is not written into a row: the media
// handler computes it when the condition is specialised and keeps it
// current (IMediaSizeConditionHost::RegisterMediaSizeRangeCondition).
#include <memory>
#include "constraintengine/rules/conditions/MultiValueCondition.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class IMediaSizeConditionHost;

class MediaSizeRangeCondition : public MultiValueCondition {
public:
    // The bounds in this order: minimum and maximum in the process
    // direction, minimum and maximum across it. The handler is not owned and
    // must outlive the condition. Callers pass DCE_MEDIA_SIZE_RANGE_CONDITION.
    MediaSizeRangeCondition(const ConstrainableFeature& feature, DataModelIds::tagComparisonEnum comparison,
                            const Dimension& minProcess, const Dimension& maxProcess, const Dimension& minCrossProcess,
                            const Dimension& maxCrossProcess, IMediaSizeConditionHost& handler, const ConditionOptions& options,
                            DerivedClassEnum derivedClass);
    MediaSizeRangeCondition(const MediaSizeRangeCondition& other);
    ~MediaSizeRangeCondition() override;

    const Dimension& GetMinProcessDimension() const { return m_minProcess; }
    const Dimension& GetMaxProcessDimension() const { return m_maxProcess; }
    const Dimension& GetMinCrossProcessDimension() const { return m_minCrossProcess; }
    const Dimension& GetMaxCrossProcessDimension() const { return m_maxCrossProcess; }
    IMediaSizeConditionHost& GetMediaHandler() const { return m_handler; }
    std::shared_ptr<FeatureIdWithContext> GetMediaSizeOptionFeature() const;

    // Specialises as a multi-value condition, then registers with the
    // handler, which gives it its value set.
    void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                    bool isTrigger) override;
    IConditionMkIISharedPtr Clone() const override;
    IConditionMkIISharedPtr CloneToPreSpecializeState() const override;
    bool IsEqual(const IConditionMkII& other) const override;

    // Feature with context, treatment of unspecified, then the four bounds;
    // each bound compares by Dimension's own == and <, so the order is
    // strict and agrees with ==.
    bool operator==(const MediaSizeRangeCondition& other) const;
    bool operator<(const MediaSizeRangeCondition& other) const;

private:
    MediaSizeRangeCondition& operator=(const MediaSizeRangeCondition&) = delete;

    Dimension m_minProcess;
    Dimension m_maxProcess;
    Dimension m_minCrossProcess;
    Dimension m_maxCrossProcess;
    IMediaSizeConditionHost& m_handler;
};
