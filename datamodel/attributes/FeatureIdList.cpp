/*
 * Keeps the features in one vector behind a shared pointer that stays null until the first one
 * arrives. Copying and assigning pass on only the pointer, so AddFeature, which alone changes a
 * vector in place, has to detach from other owners first. Look-up and comparison go by feature
 * number.
 */
#include "datamodel/attributes/FeatureIdList.h"

FeatureIdList::FeatureIdList() = default;

FeatureIdList::FeatureIdList(const FeatureId& feature)
    : m_features(std::make_shared<std::vector<FeatureId>>(1, feature)) {}

FeatureIdList::FeatureIdList(DataModelIds::tagFeatureEnum feature) : FeatureIdList(FeatureId(feature)) {}

FeatureIdList::FeatureIdList(const FeatureIdList& other) = default;

FeatureIdList& FeatureIdList::operator=(const FeatureIdList& other) {
    if (this != &other) m_features = other.m_features;
    return *this;
}

FeatureIdList::~FeatureIdList() = default;

bool FeatureIdList::IsFeatureInList(const FeatureId& feature) const {
    if (!m_features) return false;
    for (const FeatureId& f : *m_features)
        if (f.GetFeatureEnum() == feature.GetFeatureEnum()) return true;
    return false;
}

void FeatureIdList::AddFeature(const FeatureId& feature) {
    // A duplicate returns before the detaching below, so the vector stays shared.
    if (IsFeatureInList(feature)) return;
    if (!m_features) {
        m_features = std::make_shared<std::vector<FeatureId>>();
    } else if (m_features.use_count() > 1) {
        // With a use count of 2, push_back would also show in the other list, so this one moves to
        // its own copy first.
        m_features = std::make_shared<std::vector<FeatureId>>(*m_features);
    }
    m_features->push_back(feature);
}

void FeatureIdList::AddFeature(DataModelIds::tagFeatureEnum feature) { AddFeature(FeatureId(feature)); }

bool FeatureIdList::operator==(const FeatureIdList& other) const {
    const unsigned count = GetNumberOfFeatures();
    if (count != other.GetNumberOfFeatures()) return false;
    // Past this line both counts are equal and above zero, so neither pointer is null in the loop.
    if (count == 0 || m_features == other.m_features) return true;
    for (size_t i = 0; i < count; ++i)
        if ((*m_features)[i].GetFeatureEnum() != (*other.m_features)[i].GetFeatureEnum()) return false;
    return true;
}
