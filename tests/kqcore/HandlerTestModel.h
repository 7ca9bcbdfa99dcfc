#pragma once
// A data model populated with the manager's own sources and one printer
// source, for the tests of the handlers the manager makes itself: the
// printer source declares capabilities and defaults while integrating
// (onIntegrate) and writes current values (onUpdate).
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"

namespace kqcoretest {

class HandlerTestModel {
public:
    using Keywords = MediaPaths::Keywords;

    // Declares the features as supported in the context.
    static void Supports(ICapabilitiesIntegrator& caps, const FeatureIdWithContext& context, Keywords features) {
        std::vector<FeatureId> list;
        for (const char16_t* keyword : features) list.push_back(MediaPaths::F(keyword));
        caps.AddSupportedFeatures(context, list, true);
    }

    void Populate(bool skipRules = false) {
        model.reset(new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host,
                                         false, skipRules));
        std::vector<DataSource*> sources = {&printer};
        model->PopulateFromSourceData(sources, true);
    }

    DataModelManager& M() { return *model; }
    ICapabilitiesIntegrator& Caps() { return model->GetCapabilitiesManager(); }
    ValueId Option(const FeatureIdWithContext& path) { return model->GetOptionFeature(path).GetValue(); }
    void Set(const FeatureIdWithContext& path, const ValueId& value) { model->GetOptionFeature(path).SetValue(value); }
    bool Specified(const FeatureIdWithContext& path) { return model->GetFeature(path)->IsSpecified(); }
    std::vector<ValueId> Offered(const FeatureIdWithContext& path) {
        std::vector<ValueId> values;
        Caps().GetSupportedValues(path, values);
        return values;
    }
    std::vector<std::string> OfferedKeywords(const FeatureIdWithContext& path) {
        std::vector<std::string> out;
        for (const ValueId& value : Offered(path)) out.push_back(Narrow(value.GetValueName()));
        return out;
    }
    static std::string Narrow(const CZString& text) {
        std::string out;
        for (int i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text.c_str()[i]));
        return out;
    }

    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
    std::vector<std::string> log;
    LoggingSource printer{"printer", log};
    std::unique_ptr<DataModelManager> model;
};

}  // namespace kqcoretest
