#pragma once
// FeatureIdList: a small list of features in insertion order; AddFeature
// keeps the feature numbers unique (the constructors and assignment do not
// check). A copy shares the features until one of the two lists adds one.
#include <memory>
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

    unsigned GetNumberOfFeatures() const { return m_features ? static_cast<unsigned>(m_features->size()) : 0; }
    // The index must be below GetNumberOfFeatures().
    FeatureId GetFeature(unsigned index) const { return (*m_features)[index]; }
    bool IsFeatureInList(const FeatureId& feature) const;
    void AddFeature(const FeatureId& feature);
    void AddFeature(DataModelIds::tagFeatureEnum feature);
    // Same feature numbers in the same order.
    bool operator==(const FeatureIdList& other) const;
    bool operator!=(const FeatureIdList& other) const { return !(*this == other); }
    void Dump() const {}

private:
    // Null when empty; shared with the copies made since the last change.
    std::shared_ptr<std::vector<FeatureId>> m_features;
};
