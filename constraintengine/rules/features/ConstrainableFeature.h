#pragma once
// ConstrainableFeature: the feature operand of a constraint condition, one
// feature with the contexts in which a row means it. The context set is
// shared between copies and never changed through the operand.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SmallBlockCache.h"

class IConstraintEngineMkIIContext;
class ContextSet;
class ContextSetIterator;
class FeatureIdWithContext;
class FeatureInfo;

class KQCORE_API ConstrainableFeature {
public:
    // The job feature with an empty set.
    ConstrainableFeature();
    // The feature in the job context.
    ConstrainableFeature(DataModelIds::tagFeatureEnum feature);
    ConstrainableFeature(const FeatureId& feature);
    // The feature of the path, in the path's context.
    ConstrainableFeature(const FeatureIdWithContext& featureWithContext);
    // The given path, whole, is the one context.
    ConstrainableFeature(const FeatureId& feature, const FeatureIdWithContext& context);
    ConstrainableFeature(const FeatureId& feature, const ContextSet& contexts,
                         DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude);
    ConstrainableFeature(const FeatureId& feature, const std::shared_ptr<const ContextSet>& contexts,
                         DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude);
    // Shares the context set; the engine pointer is copied too.
    ConstrainableFeature(const ConstrainableFeature& other);
    ConstrainableFeature& operator=(const ConstrainableFeature& other);
    ~ConstrainableFeature();

    const FeatureId& GetFeatureId() const { return m_feature; }
    DataModelIds::tagSetIncludeOrExcludeEnum GetIncludeOrExcludeEnum() const { return m_includeOrExclude; }
    IConstraintEngineMkIIContext* GetConstraintEngineMkII() const { return m_engine; }
    // Stores the engine; nothing else.
    void Initialize(IConstraintEngineMkIIContext* engine) { m_engine = engine; }

    unsigned GetNumberOfContexts() const;
    ContextSetIterator GetContextSetIterator() const;

    // The feature of the path, in a context the operand stands for.
    bool IsRepresented(const FeatureIdWithContext& featureWithContext) const;
    // The context is a member or an ancestor of one (always, when excluding).
    bool IsContextInvolved(const FeatureIdWithContext& context) const;
    // Appends the state record of every feature with context the operand
    // stands for: per plain context one, per list context the list-wide
    // record and one per existing item. Needs the engine (Initialize);
    // appends nothing without one. Contexts whose syntax has no record add
    // nothing.
    void GetAllRepresentedFeatures(std::vector<std::shared_ptr<FeatureInfo>>& records) const;
    // Those records with a cursor on the first, one shared list per operand
    // while an engine makes its live constraints (RepresentedRecordsKept).
    typedef std::vector<std::shared_ptr<FeatureInfo>> Records;
    std::shared_ptr<std::pair<Records, Records::iterator>> GetSharedRepresentedFeatures() const;

    bool operator==(const ConstrainableFeature& other) const;
    bool operator!=(const ConstrainableFeature& other) const { return !(*this == other); }
    bool operator<(const ConstrainableFeature& other) const;

    void Dump(bool verbose, std::uint64_t categories) const {}

private:
    FeatureId m_feature;
    std::shared_ptr<const ContextSet> m_contexts;
    DataModelIds::tagSetIncludeOrExcludeEnum m_includeOrExclude;
    IConstraintEngineMkIIContext* m_engine;
};

// The records of the operands whose contexts are all plain, found once while
// an engine makes its live constraints and handed to every row naming the
// operand. Each is kept with a copy of its operand: an address taken again
// by another operand finds nothing.
struct RepresentedRecordsKept {
    typedef std::pair<ConstrainableFeature, std::shared_ptr<std::pair<ConstrainableFeature::Records,
                                                                       ConstrainableFeature::Records::iterator>>>
        Entry;
    std::unordered_map<const ConstrainableFeature*, Entry, std::hash<const ConstrainableFeature*>,
                       std::equal_to<const ConstrainableFeature*>,
                       SmallBlockAllocator<std::pair<const ConstrainableFeature* const, Entry>>>
        byOperand;
};
