/*
 * Runs once per path: the early returns sift out what must not be touched, and the reset then goes
 * through SetToDefaultValue, so each feature gets a transaction and a notification of its own.
 */
#include "datamodel/datamodeldll/featureservices/DefaultValueSetterForFeatureRef.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"

DefaultValueSetterForFeatureRef::~DefaultValueSetterForFeatureRef() = default;

void DefaultValueSetterForFeatureRef::operator()(const PathPtr& path) const {
    if (!path.Get()) return;
    const SettingIdWithContext& setting = *path;
    // Only a path of one component is tested; a wildcard below a context passes on.
    if (setting.GetNumberOfComponents() == 1 && setting.GetSettingIdType() == AttributeId::AIDE_FEATURE &&
        setting.GetSetting().IsWildcard())
        return;
    if (m_pFilter && !m_pFilter->IsIncludedInImport(setting, true)) return;
    const auto* feature = dynamic_cast<const FeatureIdWithContext*>(&setting);
    if (!feature) return;
    m_services.GetFeature(*feature)->SetToDefaultValue();
}
