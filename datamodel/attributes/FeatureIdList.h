#pragma once
// FeatureIdList: a small list of features in insertion order; AddFeature
// keeps the feature numbers unique (the constructors and assignment do not
// check).
#include <vector>
#include "datamodel/attributes/FeatureId.h"

class KQCORE_API FeatureIdList {
public:
    FeatureIdList();
    explicit FeatureIdList(const FeatureId& feature);
    explicit FeatureIdList(DataModelIds::tagFeatureEnum feature);
    FeatureIdList(const FeatureIdList& other);
    FeatureIdList& operator=(const FeatureIdList& other);
    ~FeatureIdList();

    unsigned GetNumberOfFeatures() const { return static_cast<unsigned>(m_features.size()); }
    // The index must be below GetNumberOfFeatures().
    FeatureId GetFeature(unsigned index) const { return m_features[index]; }
    bool IsFeatureInList(const FeatureId& feature) const;
    void AddFeature(const FeatureId& feature);
    void AddFeature(DataModelIds::tagFeatureEnum feature);
    // Same feature numbers in the same order.
    bool operator==(const FeatureIdList& other) const;
    bool operator!=(const FeatureIdList& other) const { return !(*this == other); }
    void Dump() const {}

private:
    std::vector<FeatureId> m_features;
};
