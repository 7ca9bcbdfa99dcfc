/*
 * Test doubles that feed a data model with known input and turn what it does into plain strings.
 * LoggingSource appends an entry for a DataSource call to a vector the test owns, so several
 * sources given the same vector produce one record in call order. ModelObserver keeps a separate
 * log of its own for what the model sends out. JobFeaturesSource and the hooks of LoggingSource
 * supply content in two steps: the integrator interfaces declare features and their permitted
 * values, and FeatureServices then sets the current ones.
 */
#pragma once
// Pieces of the data-model manager tests: product facts without product
// data, a data source that logs every call and can provide further sources
// or run a step of its own, and an observer that logs feature changes and
// events, one line per bundle.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace kqcoretest {

class PlainProductFacts : public ProductStringFacts {
public:
    int GetControllerFamily() const override { return FamilyQuenta; }
    CZString GetProductUniqueId() const override { return u"TEST"; }
    CZString GetModelNumber() const override { return u"1000"; }
    // Every key counts as blank, whichever one is asked for, so the product looks as if it had no
    // product data at all.
    bool IsProductDataKeyBlank(const CZString&) const override { return true; }
    double GetPlatformVersion() const override { return 2.0; }
};

// A host's source of the job's features: sides (one-sided,
// two-sided-long-edge) and copies (1 to 99) supported on the job; as current
// values sides two-sided-long-edge and 3 copies.
class JobFeaturesSource : public DataSource {
public:
    // Plain ints let a test compare and print the numbers directly; Feature and Value cast them to
    // the enum types that the id constructors take.
    enum : int { kCopies = FeatureIds::kCopies,
                 kSides = FeatureIds::kSides,
                 kOneSided = ValueIds::kSides_OneSided,
                 kTwoSidedLong = ValueIds::kSides_TwoSidedLongEdge };
    static FeatureId Feature(int number) { return FeatureId(DataModelIds::tagFeatureEnum(number)); }
    static FeatureIdWithContext Top(int number) { return FeatureIdWithContext(Feature(number)); }
    static ValueId Value(int number) { return ValueId(DataModelIds::tagValueEnum(number)); }

    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
        // The empty context is the parent path, so both features land at the top level, which is
        // where the Top() paths below look for them.
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), {Feature(kSides), Feature(kCopies)}, true);
        capabilities.SetSupportedValues(Top(kSides), {Value(kOneSided), Value(kTwoSidedLong)}, false);
        capabilities.SetIntRange(Top(kCopies), 1, 99);
    }
    // Both values lie within what IntegrateSourceData declares: two-sided-long-edge is one of the
    // two listed values, and 3 is inside 1 to 99. Keep them in step when changing either method.
    void UpdateCurrentSettings(FeatureServices& services) override {
        services.GetOptionFeature(Top(kSides)).SetValue(Value(kTwoSidedLong));
        services.GetIntegerFeature(Top(kCopies)).SetValue(3);
    }
};

// Logs "<name> <operation>" for every DataSource call.
class LoggingSource : public DataSource {
public:
    // The log is kept by reference, so the vector has to be constructed before the source and
    // outlive it.
    LoggingSource(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    // Not owned: the test keeps these sources alive for as long as the model may call them.
    std::vector<DataSource*> provides;
    // Both hooks are optional. They are tested before use because calling an empty std::function
    // throws std::bad_function_call.
    std::function<void(SourceDataIntegratorInterfaces&)> onIntegrate;
    std::function<void(FeatureServices&)> onUpdate;

    void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources) override {
        Log("provide");
        // Appends at the end, so entries already in the list are kept.
        sources.insert(sources.end(), provides.begin(), provides.end());
    }
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) override { Log("register-integrate"); }
    void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(SourceDataIntegratorInterfaces&) override {
        Log("save-integrator");
    }
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        // Logged before the hook runs, so entries the hook causes follow this one, and the call is
        // on record even if the hook throws.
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

    // The first matching branch wins: bundle, then event, then single notification. Anything else
    // leaves no line, and the second parameter is ignored.
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            // An empty bundle still logs "changes". With changes of kind 2 for features 5 and 6
            // the line becomes "changes 2:5 2:6".
            std::string line = "changes";
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
                line += Describe(it.GetNext());
            }
            log.push_back(line);
        } else if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
            log.push_back("event " + std::to_string(event->GetEventId().GetEventEnum()));
        } else if (const auto* single = dynamic_cast<const Notification*>(&notification)) {
            // A lone notification is written like a bundle of one, so expected lines do not depend
            // on which form was delivered.
            log.push_back("changes" + Describe(*single));
        }
    }

private:
    static std::string Describe(const Notification& notification) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
        // The placeholder keeps the number of entries on the line equal to the number of
        // notifications, even for one that is not a feature change.
        if (!change) return " ?";
        return " " + std::to_string(change->GetFeatureChangeId().GetFeatureChangeEnum()) + ":" +
               std::to_string(change->GetSettingIdWithContext().GetSetting().GetFeatureEnum());
    }
};

}  // namespace kqcoretest
