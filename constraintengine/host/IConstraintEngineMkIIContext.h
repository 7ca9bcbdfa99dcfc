#pragma once
// IConstraintEngineMkIIContext: the second-generation engine as the feature
// records, the conditions and the constraints see it. ConstraintEngineMkII
// implements it, so the areas below the engine reach its host, its feature
// order and its message generators without including the engine.
#include <cstdint>
#include <memory>
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

class ConstraintMkII;
class FeatureInfo;
class IConstraintEngineMkIIHost;
struct RepresentedRecordsKept;

class IConstraintEngineMkIIContext {
public:
    virtual ~IConstraintEngineMkIIContext() = default;

    virtual IConstraintEngineMkIIHost& GetHost() const = 0;
    // 0 when the feature has no order number yet.
    virtual std::uint32_t GetFeatureOrderNumber(const FeatureIdWithContext& feature) const = 0;
    virtual std::uint32_t AssignFeatureOrderNumber(const FeatureIdWithContext& feature) = 0;
    virtual IConstraintMsgGeneratorSharedPtr GetConstraintMsgGenerator(
        IConstraintMsgGenerator::ConstraintMsgTypeEnum type) const = 0;
    virtual void AddLiveConstraint(const std::shared_ptr<ConstraintMkII>& constraint) = 0;
    // While the engine makes its live constraints, the operands' records
    // found so far; null otherwise.
    virtual RepresentedRecordsKept* GetRepresentedRecordsKept() = 0;
    // What the host's record store asks of the engine as values and lists
    // change and user changes begin.
    virtual void RunConstraintsOfFeature(const std::shared_ptr<FeatureInfo>& record, int priority) = 0;
    virtual void OnListOfCollectionsChanged(const std::shared_ptr<FeatureInfo>& list) = 0;
    virtual void ResetRunCounters() = 0;
};
