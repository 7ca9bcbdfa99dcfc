#pragma once
// DataSource: how a component contributes to the data model. The data model
// drives every source through two phases: integration (features, values,
// capabilities, constraint rows) and current settings, each bracketed by
// register/save/unregister calls for sources that follow changes. It holds
// sources by plain pointer; their creator deletes them after the data model.
#include <vector>
#include "utilities/ground/KqUtilApi.h"

// Types of the data model (kqcore).
class DataModelObserverInterfaces;
class FeatureServices;
class SourceDataIntegratorInterfaces;
// Types of the attribute bytes.
class AttributeBytesNameSpacesId;
class AttributeBytesRawList;

class KQUTIL_API DataSource {
public:
    DataSource() = default;
    virtual ~DataSource();

    // Appends further sources owned by this one; the data model drives them
    // like the others.
    virtual void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources);
    virtual void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces);
    virtual void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
        SourceDataIntegratorInterfaces& integrators);
    // Adds this source's features, values, capabilities and constraint rows.
    virtual void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) = 0;
    virtual void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces);
    virtual void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces);
    virtual void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& featureServices);
    // Reads or sets current values.
    virtual void UpdateCurrentSettings(FeatureServices& featureServices) = 0;
    virtual void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces);
    // A source with state of its own writes it into list under namespaceId and
    // returns true; the default exports nothing.
    virtual bool ExportSettings(AttributeBytesNameSpacesId& namespaceId, AttributeBytesRawList& list);
    virtual void Dump() const;
};
