// The data-model manager's special pages: the data source made with the
// manager, the services of the current settings (made on first use) and the
// services on another settings instance its callers own.
#include "datamodel/manager/DataModelManager.h"

#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/specialpages/SpecialPagesDataSource.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "utilities/ground/ExecutionContext.h"

void ManagerPartDeleter::operator()(SpecialPagesDataSource* part) const { delete part; }

void ManagerPartDeleter::operator()(SpecialPagesServices* part) const { delete part; }

void DataModelManager::MakeSpecialPagesSource() { m_specialPagesSource.reset(new SpecialPagesDataSource()); }

DataSource* DataModelManager::GetSpecialPagesSource() { return m_specialPagesSource.get(); }

void DataModelManager::LeaveOutSpecialPagesWithoutPages() {
    SpecialPagesDataSource::LeaveOutItemsWithoutPages(GetCurrentSettingsRef());
}

std::unique_ptr<SpecialPagesServices> DataModelManager::GetTemporarySpecialPagesServicesForDefaultSettings(
    const SettingsInstanceId& instance) {
    return GetTemporarySpecialPagesServicesForSpecificSettings(instance);
}

SpecialPagesServices& DataModelManager::GetSpecialPagesServices() {
    if (!m_specialPages) m_specialPages.reset(new SpecialPagesServices(GetFeatureRefComponents()));
    return *m_specialPages;
}

// 23002 the current settings, 23003 the active defaults, 23005 the
// supplemental and 23006 the printer defaults; any other instance gets the
// services of the feature-reference components alone.
std::unique_ptr<SpecialPagesServices> DataModelManager::GetTemporarySpecialPagesServicesForSpecificSettings(
    const SettingsInstanceId& instance) {
    ZLR_EXECUTION_CONTEXT(ECIE_INIT_TEMPORARY_SPECIAL_PAGES_SERVICES, CZString());
    Settings* settings = nullptr;
    switch (instance.GetSettingsEnum()) {
        case DataModelIds::SETTINGS_CURRENT: settings = &GetCurrentSettingsRef(); break;
        case DataModelIds::SETTINGS_DEFAULT:
            settings = &GetPrivateDefaultSettings().GetSettings(DEFAULT_SETTINGS_ACTIVE);
            break;
        case DataModelIds::SETTINGS_SUPPLEMENTAL_DEFAULT:
            settings = &GetPrivateDefaultSettings().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL);
            break;
        case DataModelIds::SETTINGS_PRINTER_DEFAULT:
            settings = &GetPrivateDefaultSettings().GetSettings(DEFAULT_SETTINGS_PRINTER);
            break;
        default:
            return std::unique_ptr<SpecialPagesServices>(new SpecialPagesServices(GetFeatureRefComponents()));
    }
    return std::unique_ptr<SpecialPagesServices>(new SpecialPagesServices(GetFeatureRefComponents(), *settings));
}
