#pragma once
// CbrDataSource: the data source of the restrictions. It declares the job
// features the restriction rows depend on (operations and the user and time
// switches, kept true), names the calling application and carries the
// printer's link for user restrictions into the current settings.
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"

class DataModelObserverInterfaces;
class FeatureServices;
class ListOfFeaturesRef;
class SourceDataIntegratorInterfaces;

class CbrDataSource : public DataSource, public IObserver {
public:
    CbrDataSource() = default;
    CbrDataSource(const CbrDataSource&) = delete;
    CbrDataSource& operator=(const CbrDataSource&) = delete;
    ~CbrDataSource() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override;
    void UpdateCurrentSettings(FeatureServices& services) override;
    bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }
    void Dump() const override {}

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // "unknown-application" before integration.
    ValueId GetCurrentApplication();
    void SetUserRestrictionsWebLink(const CZString& link, bool specified);
    const CZString& GetUserRestrictionsWebLink() const { return m_link; }
    bool IsUserRestrictionsWebLinkSpecified() const { return m_linkSpecified; }

private:
    static void SetFlags(ListOfFeaturesRef job);
    void WriteLink();

    DataModelObserverInterfaces* m_observers = nullptr;
    SourceDataIntegratorInterfaces* m_integrators = nullptr;
    FeatureServices* m_services = nullptr;
    CZString m_link;
    bool m_linkSpecified = false;
};
