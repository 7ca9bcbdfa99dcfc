#include "utilities/observermanager/DataSource.h"

DataSource::~DataSource() = default;

void DataSource::ProvideAdditionalDataSourceObjects(std::vector<DataSource*>&) {}

void DataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void DataSource::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(SourceDataIntegratorInterfaces&) {}

void DataSource::UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void DataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

void DataSource::SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices&) {}

void DataSource::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

bool DataSource::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void DataSource::Dump() const {}
