/*
 * Copies and assignments share one std::set, while construction and CreateDeepCopy allocate a new
 * one, filled with the same id pointers when contents are given.
 */
#include "datamodel/attributes/SharedFeatureIdSet.h"

SharedFeatureIdSet::SharedFeatureIdSet() : m_set(SharedPtr<Set>::Make()) {}

SharedFeatureIdSet::SharedFeatureIdSet(const Set& contents) : m_set(SharedPtr<Set>::Make(contents)) {}

SharedFeatureIdSet::SharedFeatureIdSet(const SharedFeatureIdSet& other) = default;

SharedFeatureIdSet& SharedFeatureIdSet::operator=(const SharedFeatureIdSet& other) = default;

SharedFeatureIdSet::~SharedFeatureIdSet() = default;

bool SharedFeatureIdSet::IsFeatureIdInSet(const FeatureId& feature) const {
    // The set is keyed by pointers, so the plain id is wrapped in one for the look-up.
    return m_set->count(FeatureIdPtr(&feature, false)) != 0;
}

bool SharedFeatureIdSet::IsFeatureIdInSet(const FeatureIdPtr& feature) const { return m_set->count(feature) != 0; }

SharedFeatureIdSet SharedFeatureIdSet::CreateDeepCopy(const SharedFeatureIdSet& source) {
    return SharedFeatureIdSet(*source.m_set);
}
