#pragma once
// Pieces of the data-model manager tests: product facts without product
// data, a data source that logs every call and can provide further sources
// or run a step of its own, and an observer that logs feature changes and
// events, one line per bundle.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/ProductStringLoader.h"

namespace kqcoretest {

class PlainProductFacts : public ProductStringFacts {
public:
    int GetControllerFamily() const override { return FamilyQuenta; }
    CZString GetProductUniqueId() const override { return u"TEST"; }
    CZString GetModelNumber() const override { return u"1000"; }
    bool IsProductDataKeyBlank(const CZString&) const override { return true; }
    double GetPlatformVersion() const override { return 2.0; }
};

// Logs "<name> <operation>" for every DataSource call.
class LoggingSource : public DataSource {
public:
    LoggingSource(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    std::vector<DataSource*> provides;
    std::function<void(SourceDataIntegratorInterfaces&)> onIntegrate;
    std::function<void(FeatureServices&)> onUpdate;

    void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources) override {
        Log("provide");
        sources.insert(sources.end(), provides.begin(), provides.end());
    }
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override { Log("register-integrate"); }
    void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(SourceDataIntegratorInterfaces&) override {
        Log("save-integrator");
    }
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        Log("integrate");
        if (onIntegrate) onIntegrate(integrators);
    }
    void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override { Log("unregister-integrate"); }
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) override { Log("register-update"); }
    void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices&) override { Log("save-services"); }
    void UpdateCurrentSettings(FeatureServices& services) override {
        Log("update");
        if (onUpdate) onUpdate(services);
    }
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) override { Log("unregister-update"); }

private:
    void Log(const char* operation) { m_log.push_back(m_name + " " + operation); }
    std::string m_name;
    std::vector<std::string>& m_log;
};

// One line per delivery: "event <number>" or "changes" followed by
// " <kind>:<feature>" for every change of the bundle.
class ModelObserver : public IObserver {
public:
    std::vector<std::string> log;

    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            std::string line = "changes";
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
                line += Describe(it.GetNext());
            }
            log.push_back(line);
        } else if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
            log.push_back("event " + std::to_string(event->GetEventId().GetEventEnum()));
        } else if (const auto* single = dynamic_cast<const Notification*>(&notification)) {
            log.push_back("changes" + Describe(*single));
        }
    }

private:
    static std::string Describe(const Notification& notification) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
        if (!change) return " ?";
        return " " + std::to_string(change->GetFeatureChangeId().GetFeatureChangeEnum()) + ":" +
               std::to_string(change->GetSettingIdWithContext().GetSetting().GetFeatureEnum());
    }
};

}  // namespace kqcoretest
