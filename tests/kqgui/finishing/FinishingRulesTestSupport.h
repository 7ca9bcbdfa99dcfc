#pragma once
// A finishing capability manager for the tests (offers what it is told and
// owns the helper it is given) and a data model populated with the UI
// sources and a printer declaring the finishing features of one kind of
// helper, whose rows the manager adds during integration.
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/finishing/UIFinishingCapabilityManager.h"
#include "uicomponent/finishing/UIFinishingHelper.h"

namespace kqfinishingtest {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;
inline FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
inline ValueId V(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
inline FeatureIdWithContext Job(int n) { return FeatureIdWithContext(F(n)); }

class TestManager : public UIFinishingCapabilityManager {
public:
    std::set<int> offered;
    bool all = false;
    int deviceRuns = 0;
    void integrateCapabilities(SourceDataIntegratorInterfaces& integrators) override { m_integrators = &integrators; }
    void withdrawCapabilities(SourceDataIntegratorInterfaces&) override {}
    void attachFeatureServices(FeatureServices& services) override {
        m_featureServices = &services;
        if (m_helper) m_helper->initialize(services);
    }
    void refreshFromCurrentSettings() override {}
    bool isFeatureOffered(tagFeatureEnum feature) override { return all || offered.count(feature) > 0; }
    void addDeviceConstraints(ICapabilitiesIntegrator&) override { ++deviceRuns; }
    SourceDataIntegratorInterfaces& Integrators() { return *m_integrators; }
    template <class Helper>
    Helper& Own(SourceDataIntegratorInterfaces& integrators) {
        Helper* helper = new Helper(integrators, *this);
        m_helper.reset(helper);
        return *helper;
    }
};

enum class Kind { Simple, Advanced, Multi };

// The finishing features of a kind of helper with their values, and its booleans.
inline std::vector<std::pair<int, std::vector<int>>> OptionsOf(Kind kind) {
    std::vector<int> finishings;
    for (int v = 6250; v <= 6290; ++v) finishings.push_back(v);
    if (kind == Kind::Simple)
        return {{144, finishings},
                {314, {8061, 8062, 8063, 8064, 8066}},
                {315, {8020, 8021, 8022, 8065}},
                {323, {8040, 8041, 8046, 8047, 8048, 8058}},
                {410, {8039, 8059}},
                {411, {8060}},
                {661, {9500}}};
    const std::vector<int> punch{8035, 8036, 8037, 8038};
    return {{144, finishings},
            {317, {8023, 8024, 8025, 8026}},
            {318, {8027, 8028, 8029, 8030}},
            {319, {8031, 8032, 8033, 8034}},
            {320, punch},
            {321, punch},
            {322, punch},
            {323, {8040, 8041, 8042, 8043, 8044, 8045, 8058}},
            {324, {8046, 8047, 8048}},
            {326, {8049, 8050}},
            {410, {8039, 8059}},
            {411, {8060}},
            {761, {9725, 9726, 9727, 9728}},
            {327, {8052, 8053, 8054}},
            {328, {8055, 8056, 8057}},
            {802, {9785, 9786}}};
}
inline std::vector<int> BooleansOf(Kind kind) {
    if (kind == Kind::Simple) return {216, 412};
    return {216, 329, 407, 408, 409, 412, 413};
}

// Populated at construction; the manager offers every declared feature but
// those left out, and is attached to the feature services.
class FinishingModel {
public:
    // LEFT OUT: declared but not offered; UNDECLARED: neither.
    // MORE ROWS: handed over after the helper's; VALUES: supported values in
    // place of OptionsOf's.
    explicit FinishingModel(Kind kind, std::set<int> leftOut = {}, std::set<int> undeclared = {},
                            std::function<void(SourceDataIntegratorInterfaces&)> moreRows = nullptr,
                            std::map<int, std::vector<int>> values = {})
        : m_kind(kind) {
        rig.printer.declare = [this, leftOut, undeclared, moreRows, values](ICapabilitiesIntegrator& caps,
                                                                            SourceDataIntegratorInterfaces& integrators) {
            std::vector<FeatureId> features;
            for (const auto& option : OptionsOf(m_kind))
                if (!undeclared.count(option.first)) features.push_back(F(option.first));
            for (int feature : BooleansOf(m_kind))
                if (!undeclared.count(feature)) features.push_back(F(feature));
            caps.AddSupportedFeatures(FeatureIdWithContext(), features, true);
            for (const auto& option : OptionsOf(m_kind)) {
                if (undeclared.count(option.first)) continue;
                std::vector<ValueId> supported;
                const auto given = values.find(option.first);
                for (int value : given != values.end() ? given->second : option.second) supported.push_back(V(value));
                caps.SetSupportedValues(Job(option.first), supported, false);
            }
            for (const FeatureId& feature : features)
                if (!leftOut.count(feature.GetFeatureEnum())) manager->offered.insert(feature.GetFeatureEnum());
            manager->integrateCapabilities(integrators);
            if (m_kind == Kind::Simple)
                helper = &manager->Own<UISimpleFinishingHelper>(integrators);
            else if (m_kind == Kind::Advanced)
                helper = &manager->Own<UIAdvancedFinishingHelper>(integrators);
            else
                helper = &manager->Own<UIMultiFinishingHelper>(integrators);
            manager->addConstraints(integrators);
            if (moreRows) moreRows(integrators);
        };
        rig.Populate();
        manager->attachFeatureServices(rig.Services());
    }

    FeatureServices& Services() { return rig.Services(); }
    // One committed transaction, as a molecule writes.
    void SetOption(int feature, int value) {
        rig.Write([&](FeatureServices& s) { s.GetOptionFeature(Job(feature)).SetValue(V(value), true, false); });
    }
    void SetBool(int feature, bool value) {
        rig.Write([&](FeatureServices& s) { s.GetBooleanFeature(Job(feature)).SetValue(value); });
    }
    int Option(int feature) { return Services().GetOptionFeature(Job(feature)).GetValue().GetValueEnum(); }
    // The value, -1 when unspecified.
    int Bool(int feature) {
        bool value = false;
        return Services().GetBooleanFeature(Job(feature)).GetValue(value) ? value : -1;
    }
    // The entries of "finishings", in list order.
    std::vector<int> Finishings() {
        ListOfValuesRef list = Services().GetListOfValues(Job(144));
        std::vector<int> out;
        for (unsigned i = 0; i < list.GetNumItems(); ++i) out.push_back(list.GetOptionFeature(i).GetValue().GetValueEnum());
        return out;
    }
    bool HasEntry(int entry) {
        for (int value : Finishings())
            if (value == entry) return true;
        return false;
    }

    // The test's manager stands in for the finishing handler's.
    kqguitest::UIRuleRig rig{[] {
        kqguitest::RuleRigOptions options;
        options.finishing = false;
        return options;
    }()};
    std::unique_ptr<TestManager> manager{new TestManager()};
    UIFinishingHelper* helper = nullptr;

private:
    Kind m_kind;
};

}  // namespace kqfinishingtest
