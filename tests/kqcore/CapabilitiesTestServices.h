#pragma once
// A data model's services for the capabilities tests: the capabilities
// manager answers the feature policies, and current settings can be given.
// Paths are written with the real dictionary's feature numbers.
#include <initializer_list>
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace kqcoretest {

class CapabilitiesTestServices : public TestFeatureServices {
public:
    using TestFeatureServices::GetCapabilitiesRef;
    CapabilitiesManager& GetCapabilitiesRef() override {
        if (!capabilities)
            capabilities.reset(new CapabilitiesManager(*this, DataModelIds::DM_MODE_DOCUMENT, false, changes));
        return *capabilities;
    }
    const FeaturePolicies& GetFeaturePoliciesRef() const override {
        return const_cast<CapabilitiesTestServices&>(*this).GetCapabilitiesRef();
    }
    Settings& MakeCurrentSettings() { return GetCurrentSettingsRef(); }
    ~CapabilitiesTestServices() override {
        defaults.reset();
        current.reset();
    }

    std::unique_ptr<CapabilitiesManager> capabilities;
};

// The features in order, outermost first; a negative number is the list item
// of that index after the previous feature.
inline FeatureIdWithContext Path(std::initializer_list<int> numbers) {
    FeatureIdWithContext path;
    for (int number : numbers) {
        if (number < 0)
            path.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(-number - 1)));
        else
            path.PushFeature(Feature(number));
    }
    return path;
}

inline std::vector<FeatureId> Features(std::initializer_list<int> numbers) {
    std::vector<FeatureId> out;
    for (int number : numbers) out.push_back(Feature(number));
    return out;
}

}  // namespace kqcoretest
