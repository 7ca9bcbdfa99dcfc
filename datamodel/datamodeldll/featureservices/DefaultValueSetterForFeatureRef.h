#pragma once
// DefaultValueSetterForFeatureRef: resets each feature of a set of setting
// ids that the filter admits to its default, through its reference. The
// wildcard feature and setting ids that are no feature are left alone.
#include "datamodel/attributes/SettingIdWithContextOperator.h"

class AttributeFilter;
class DataModelFeatureServices;

class DefaultValueSetterForFeatureRef : public SettingIdWithContextOperator {
public:
    // The filter is not owned; null admits every setting.
    DefaultValueSetterForFeatureRef(DataModelFeatureServices& services, const AttributeFilter* filter)
        : m_services(services), m_pFilter(filter) {}
    ~DefaultValueSetterForFeatureRef() override;
    using SettingIdWithContextOperator::operator();
    void operator()(const PathPtr& path) const override;

private:
    DataModelFeatureServices& m_services;
    const AttributeFilter* m_pFilter;
};
