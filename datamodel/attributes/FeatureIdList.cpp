#include "datamodel/attributes/FeatureIdList.h"

FeatureIdList::FeatureIdList() = default;

FeatureIdList::FeatureIdList(const FeatureId& feature) : m_features{feature} {}

FeatureIdList::FeatureIdList(DataModelIds::tagFeatureEnum feature) : m_features{FeatureId(feature)} {}

FeatureIdList::FeatureIdList(const FeatureIdList& other) = default;

FeatureIdList& FeatureIdList::operator=(const FeatureIdList& other) {
    if (this != &other) m_features = other.m_features;
    return *this;
}

FeatureIdList::~FeatureIdList() = default;

bool FeatureIdList::IsFeatureInList(const FeatureId& feature) const {
    for (const FeatureId& f : m_features)
        if (f.GetFeatureEnum() == feature.GetFeatureEnum()) return true;
    return false;
}

void FeatureIdList::AddFeature(const FeatureId& feature) {
    if (!IsFeatureInList(feature)) m_features.push_back(feature);
}

void FeatureIdList::AddFeature(DataModelIds::tagFeatureEnum feature) { AddFeature(FeatureId(feature)); }

bool FeatureIdList::operator==(const FeatureIdList& other) const {
    if (m_features.size() != other.m_features.size()) return false;
    for (size_t i = 0; i < m_features.size(); ++i)
        if (m_features[i].GetFeatureEnum() != other.m_features[i].GetFeatureEnum()) return false;
    return true;
}
