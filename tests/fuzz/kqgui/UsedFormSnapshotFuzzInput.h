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
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"
#include "tests/support/UIRuleRig.h"
#include "utilities/observermanager/IObserver.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace usedformfuzz {

enum Ids : int {};
constexpr int kStoredCopies = 3;

inline FeatureIdWithContext FirstFormMember(int number) {
    return FeatureIdWithContext(
        FeatureIdWithContext(kqguitest::UIRuleRig::F(FeatureIds::kFormsCol), ListOfValuesItemId(0)),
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
            caps.AddSupportedFeatures(
                FeatureIdWithContext(),
                {UIRuleRig::F(FeatureIds::kFormsCol), UIRuleRig::F(FeatureIds::kZdrvPrinterName),
                 UIRuleRig::F(FeatureIds::kZdrvFormImageShiftUnits), UIRuleRig::F(FeatureIds::kCopies)},
                true);
            caps.AddSupportedFeatures(UIRuleRig::Path({FeatureIds::kFormsCol}),
                                      {UIRuleRig::F(FeatureIds::kFormName), UIRuleRig::F(FeatureIds::kFormCycleStart)},
                                      true);
            caps.SetIntRange(UIRuleRig::Job(FeatureIds::kCopies), 1, 9999);
        };
        rig.printer.store = [](FeatureServices& services) {
            services.GetIntegerFeature(UIRuleRig::Job(FeatureIds::kCopies)).SetValue(kStoredCopies);
        };
        rig.Populate();
        rig.Write([](FeatureServices& s) {
            s.GetListOfValues(UIRuleRig::Job(FeatureIds::kFormsCol)).SetIsSpecified(true);
            s.GetStringFeature(FirstFormMember(FeatureIds::kFormName)).SetValue(CZString(u"Letterhead"));
            s.GetIntegerFeature(FirstFormMember(FeatureIds::kFormCycleStart)).SetValue(4);
            s.GetOptionFeature(UIRuleRig::Job(FeatureIds::kZdrvApplyFormPages))
                .SetValue(UIRuleRig::V(ValueIds::kZdrvApplyFormPages_ApplyOnce));
        });
        rig.Services().RegisterObserver(probe, DataModelIds::SETTINGS_CURRENT, UIRuleRig::Job(FeatureIds::kCopies),
                                        DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    int Copies() {
        int copies = -1;
        rig.Services().GetIntegerFeature(kqguitest::UIRuleRig::Job(FeatureIds::kCopies)).GetValue(copies);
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
            s.GetIntegerFeature(kqguitest::UIRuleRig::Job(FeatureIds::kCopies)).SetValue(copies);
        });
    if (model.probe.deliveries != before + 2) std::abort();
    return imported;
}

}  // namespace usedformfuzz
