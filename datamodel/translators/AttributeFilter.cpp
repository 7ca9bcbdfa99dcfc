/*
 * Stores the contexts kind, features kind and feature set a filter is built with, and supplies the
 * filter that admits every setting.
 */
#include "datamodel/translators/AttributeFilter.h"

AttributeFilter::AttributeFilter(DataModelIds::IncludeOrExcludeContextsEnum contextsKind,
                                 DataModelIds::IncludeOrExcludeFeaturesEnum featuresKind,
                                 const SharedFeatureIdSet& features)
    : m_eContextsKind(contextsKind), m_eFeaturesKind(featuresKind), m_features(features) {}

AttributeFilter::~AttributeFilter() = default;

// The feature set can stay empty, as IsSettingIncluded here answers true without reading it.
AllFeaturesAttributeFilter::AllFeaturesAttributeFilter(DataModelIds::IncludeOrExcludeContextsEnum contextsKind)
    : AttributeFilter(contextsKind, DataModelIds::IOEFE_INCLUSIVE, SharedFeatureIdSet()) {}

AllFeaturesAttributeFilter::~AllFeaturesAttributeFilter() = default;

bool AllFeaturesAttributeFilter::IsSettingIncluded(const SettingIdWithContext&, bool) const { return true; }
