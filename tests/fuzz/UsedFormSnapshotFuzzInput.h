#pragma once
// One fuzz input through the used background forms: the bytes are a stored
// snapshot, which UIUsedBGFSettingsHandler::LoadRequestedSetting imports
// with the used-form format into a populated data model (one model for the
// whole run). Whatever the bytes, the mass set is closed afterwards (a
// write is delivered at once) and no feature outside the format changed;
// an import may refuse the bytes with an exception. A breach aborts.
// Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "platform/HostContext.h"
#include "platform/WinSecurity.h"
#include "tests/support/UIRuleRig.h"
#include "utilities/observermanager/IObserver.h"

namespace usedformfuzz {

enum Ids : int {
    kCopies = 43, kApplyFormPages = 62, kFormName = 71, kFormCycleStart = 74, kImageShiftUnits = 77,
    kFormsCol = 206, kPrinterName = 255, kOnce = 8151,
};
constexpr int kStoredCopies = 3;

inline FeatureIdWithContext FirstFormMember(int number) {
    return FeatureIdWithContext(FeatureIdWithContext(kqguitest::UIRuleRig::F(kFormsCol), ListOfValuesItemId(0)),
                                kqguitest::UIRuleRig::F(number));
}

// Counts the deliveries of "copies".
class Probe : public IObserver {
public:
    unsigned deliveries = 0;
    void ProcessNotification(const INotification&, unsigned) override { ++deliveries; }
};

// A printer with background forms and copies; a form in use.
struct Model {
    kqguitest::UIRuleRig rig;
    Probe probe;
    Model() {
        using kqguitest::UIRuleRig;
        rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {UIRuleRig::F(kFormsCol), UIRuleRig::F(kPrinterName),
                                       UIRuleRig::F(kImageShiftUnits), UIRuleRig::F(kCopies)},
                                      true);
            caps.AddSupportedFeatures(UIRuleRig::Path({kFormsCol}),
                                      {UIRuleRig::F(kFormName), UIRuleRig::F(kFormCycleStart)}, true);
            caps.SetIntRange(UIRuleRig::Job(kCopies), 1, 9999);
        };
        rig.printer.store = [](FeatureServices& services) {
            services.GetIntegerFeature(UIRuleRig::Job(kCopies)).SetValue(kStoredCopies);
        };
        rig.Populate();
        rig.Write([](FeatureServices& s) {
            s.GetListOfValues(UIRuleRig::Job(kFormsCol)).SetIsSpecified(true);
            s.GetStringFeature(FirstFormMember(kFormName)).SetValue(CZString(u"Letterhead"));
            s.GetIntegerFeature(FirstFormMember(kFormCycleStart)).SetValue(4);
            s.GetOptionFeature(UIRuleRig::Job(kApplyFormPages)).SetValue(UIRuleRig::V(kOnce));
        });
        rig.Services().RegisterObserver(probe, DataModelIds::SETTINGS_CURRENT, UIRuleRig::Job(kCopies),
                                        DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    int Copies() {
        int copies = -1;
        rig.Services().GetIntegerFeature(kqguitest::UIRuleRig::Job(kCopies)).GetValue(copies);
        return copies;
    }
};

inline Model& TheModel() {
    static Model* model = [] {
        PlatformSetProcessIdentity(u"alice", nullptr, FALSE);
        PlatformSetHostContext(PlatformHostContext::Application);
        return new Model;
    }();
    return *model;
}

// Whether the import took the snapshot (false: refused with an exception).
inline bool Run(const uint8_t* data, size_t size) {
    Model& model = TheModel();
    bool imported = true;
    try {
        model.rig.usedBGFSettings->LoadRequestedSetting(DataModelIds::FPE_USED_BACKGROUND_FORM_FEATURES,
                                                        ByteBuffer(data, static_cast<unsigned long>(size)));
    } catch (const std::exception&) {
        imported = false;
    }
    if (model.Copies() != kStoredCopies) std::abort();
    // The mass set is closed: a write reaches its observers at once.
    const unsigned before = model.probe.deliveries;
    for (int copies : {kStoredCopies + 1, kStoredCopies})
        model.rig.Write([copies](FeatureServices& s) {
            s.GetIntegerFeature(kqguitest::UIRuleRig::Job(kCopies)).SetValue(copies);
        });
    if (model.probe.deliveries != before + 2) std::abort();
    return imported;
}

}  // namespace usedformfuzz
