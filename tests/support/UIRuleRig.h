#pragma once
// A data model populated, without windows, from a small test printer source
// and the UI data source with the UI rule handlers in the order the UI
// manager hands them over; writes go in as a molecule makes them (one
// committed transaction), and each handler counts the notifications that
// reach it.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/ProductData.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "uicomponent/handlers/UIClearCoatHandler.h"
#include "uicomponent/handlers/UIColorAccessPinHandler.h"
#include "uicomponent/handlers/UIColorHandler.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/handlers/UIDelayHandler.h"
#include "uicomponent/handlers/UIExceptionsAndInsertsDataSource.h"
#include "uicomponent/finishing/UIFinishingHandler.h"
#include "uicomponent/handlers/UIGreenFeaturesHandler.h"
#include "uicomponent/watermark/UIWatermarkListHandler.h"
#include "uicomponent/summaries/UIMRUHandler.h"
#include "uicomponent/color/UINaturalLanguageColorHandler.h"
#include "uicomponent/handlers/UIOffsetHandler.h"
#include "uicomponent/handlers/UISpecialFeatureHandler.h"
#include "uicomponent/summaries/UIUsedBGFSettingsHandler.h"
#include "utilities/observermanager/DataSource.h"

namespace kqguitest {

// The printer's side: what it declares while integrating and the stored
// settings it writes, both as hooks.
class RuleTestSource : public DataSource {
public:
    std::function<void(ICapabilitiesIntegrator&, SourceDataIntegratorInterfaces&)> declare;
    std::function<void(FeatureServices&)> store;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        if (declare) declare(integrators.GetCapabilitiesManager(), integrators);
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        if (store) store(services);
    }
};

// A handler that counts what is delivered to it and, when given a log,
// notes each population step it takes part in ("step Class").
template <class Handler>
class Counted : public Handler {
public:
    using Handler::Handler;
    unsigned notifications = 0;
    std::vector<std::string>* steps = nullptr;
    void ProcessNotification(const INotification& notification, unsigned priority) override {
        ++notifications;
        Handler::ProcessNotification(notification, priority);
    }
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) override {
        note("register-integration");
        Handler::RegisterForIntegrateSourceDataChanges(observers);
    }
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        note("integrate");
        Handler::IntegrateSourceData(integrators);
    }
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override {
        note("register-current");
        Handler::RegisterForCurrentSettingsChanges(observers);
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        note("update");
        Handler::UpdateCurrentSettings(services);
    }

private:
    void note(const char* step);
};

struct RuleRigOptions {
    bool offset = true;     // hand over the offset handler
    bool clearCoat = true;  // and the clear-coat handler
    bool handlers = true;   // false: the printer source alone
    ProductData* product = nullptr;  // the handlers' product data (not owned); null: none
    DataModelIds::DataModelModeEnum mode = DataModelIds::DM_MODE_DOCUMENT;  // the device's settings: DM_MODE_DEVICE
    bool finishing = true;  // hand over the finishing handler
};

// A printer of a test machine: its colour and product id, with product data
// read from its queue. Every machine holds both models (the product
// cabinet, once unpacked, is kept), and each printer has a queue of its own.
struct TestMachine {
    explicit TestMachine(bool color, const std::string& id = "OBYC")
        : queue("Test" + std::to_string(++made)),
          machine("Model:Zelor Mono\r\nFAMPATH:OBYC\r\nCOLORCAPABLE:Monochrome\r\n"
                  "Model:Zelor Colour\r\nFAMPATH:OBYC\r\nCOLORCAPABLE:Color\r\n",
                  {{queue, color ? "Zelor Colour" : "Zelor Mono"}}, "", id) {}
    ProductData& Product() { return machine.Product(queue); }
    static inline int made = 0;
    std::string queue;
    devsrctest::DeviceMachine machine;
};

class UIRuleRig {
public:
    explicit UIRuleRig(RuleRigOptions options = {});
    ~UIRuleRig();
    UIRuleRig(const UIRuleRig&) = delete;
    UIRuleRig& operator=(const UIRuleRig&) = delete;

    RuleTestSource printer;

    // The printer first (the UI data source asks what it supports), then
    // the UI sources in hand-over order.
    void Populate();
    FeatureServices& Services() { return *m_model; }
    DataModelManager& Model() { return *m_model; }
    // One committed transaction, as a molecule writes a user's change.
    void Write(const std::function<void(FeatureServices&)>& writes);
    // The class names of the sources handed over, in order.
    std::vector<std::string> HandedOverClasses() const;
    // A source's class name; Counted<X> gives X.
    static std::string ClassName(const DataSource* source);
    const std::vector<DataSource*>& HandedOver() const { return m_uiSources; }

    // Each population step of every UI source, in the order taken.
    std::vector<std::string> steps;
    std::unique_ptr<Counted<UIDataSource>> uiDataSource;
    std::unique_ptr<Counted<UIFinishingHandler>> finishing;
    std::unique_ptr<Counted<UIOffsetHandler>> offset;
    std::unique_ptr<Counted<UIColorAccessPinHandler>> colorAccessPin;
    std::unique_ptr<Counted<UIExceptionsAndInsertsDataSource>> exceptionsAndInserts;
    std::unique_ptr<Counted<UIClearCoatHandler>> clearCoat;
    std::unique_ptr<Counted<UIColorHandler>> color;
    std::unique_ptr<Counted<UIDelayHandler>> delay;
    std::unique_ptr<Counted<UIMRUHandler>> mru;
    std::unique_ptr<Counted<UISpecialFeatureHandler>> specialFeature;
    std::unique_ptr<Counted<UIUsedBGFSettingsHandler>> usedBGFSettings;
    std::unique_ptr<Counted<UINaturalLanguageColorHandler>> naturalLanguageColor;
    std::unique_ptr<Counted<UIGreenFeaturesHandler>> greenFeatures;
    std::unique_ptr<Counted<UIWatermarkListHandler>> watermarkList;

    static FeatureId F(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }
    static ValueId V(int number) { return ValueId(static_cast<DataModelIds::tagValueEnum>(number)); }
    static FeatureIdWithContext Job(int number) { return FeatureIdWithContext(F(number)); }
    // The feature inside item 0 of the page overrides.
    static FeatureIdWithContext InPageOverride(std::initializer_list<int> features);
    static FeatureIdWithContext Path(std::initializer_list<int> features);

private:
    kqcoretest::PlainProductFacts m_facts;
    ProductStringLoader m_strings{m_facts};
    ProductData m_product;
    std::vector<DataSource*> m_uiSources;
    DataModelIds::DataModelModeEnum m_mode;
    std::unique_ptr<DataModelManager> m_model;
};

template <class Handler>
void Counted<Handler>::note(const char* step) {
    if (steps) steps->push_back(std::string(step) + " " + UIRuleRig::ClassName(this));
}

}  // namespace kqguitest
