#include "tests/support/UIRuleRig.h"
#include <typeinfo>
#include <cxxabi.h>
#include <cstdlib>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"

namespace kqguitest {

UIRuleRig::UIRuleRig(RuleRigOptions options) : m_mode(options.mode) {
    if (!options.handlers) return;
    ProductData& product = options.product ? *options.product : m_product;
    uiDataSource = std::make_unique<Counted<UIDataSource>>(nullptr, product);
    if (options.finishing) finishing = std::make_unique<Counted<UIFinishingHandler>>(product);
    if (options.offset) offset = std::make_unique<Counted<UIOffsetHandler>>();
    colorAccessPin = std::make_unique<Counted<UIColorAccessPinHandler>>();
    exceptionsAndInserts = std::make_unique<Counted<UIExceptionsAndInsertsDataSource>>();
    if (options.clearCoat) clearCoat = std::make_unique<Counted<UIClearCoatHandler>>();
    color = std::make_unique<Counted<UIColorHandler>>(product);
    delay = std::make_unique<Counted<UIDelayHandler>>();
    mru = std::make_unique<Counted<UIMRUHandler>>();
    specialFeature = std::make_unique<Counted<UISpecialFeatureHandler>>();
    usedBGFSettings = std::make_unique<Counted<UIUsedBGFSettingsHandler>>();
    naturalLanguageColor = std::make_unique<Counted<UINaturalLanguageColorHandler>>();
    greenFeatures = std::make_unique<Counted<UIGreenFeaturesHandler>>();
    watermarkList = std::make_unique<Counted<UIWatermarkListHandler>>();
    // The UI manager's hand-over order, absent handlers left out.
    for (DataSource* source : std::initializer_list<DataSource*>{
             uiDataSource.get(), finishing.get(), offset.get(), colorAccessPin.get(), exceptionsAndInserts.get(),
             clearCoat.get(), color.get(), delay.get(), mru.get(), specialFeature.get(), usedBGFSettings.get(),
             naturalLanguageColor.get(), greenFeatures.get(), watermarkList.get()})
        if (source) m_uiSources.push_back(source);
    for (auto* counted : {&uiDataSource->steps, &colorAccessPin->steps,
                          &exceptionsAndInserts->steps, &color->steps, &delay->steps, &mru->steps,
                          &specialFeature->steps, &usedBGFSettings->steps, &naturalLanguageColor->steps,
                          &greenFeatures->steps, &watermarkList->steps})
        *counted = &steps;
    if (finishing) finishing->steps = &steps;
    if (offset) offset->steps = &steps;
    if (clearCoat) clearCoat->steps = &steps;
}

// The model goes first: it holds the sources by plain pointer.
UIRuleRig::~UIRuleRig() { m_model.reset(); }

void UIRuleRig::Populate() {
    m_model = std::make_unique<DataModelManager>(m_mode, CZString(u"/data/files"), m_strings,
                                                 nullptr, false, false);
    std::vector<DataSource*> sources{&printer};
    sources.insert(sources.end(), m_uiSources.begin(), m_uiSources.end());
    m_model->PopulateFromSourceData(sources, true);
}

void UIRuleRig::Write(const std::function<void(FeatureServices&)>& writes) {
    std::unique_ptr<TransactionRef> transaction = m_model->GetOpenTransactionRef();
    writes(*m_model);
    transaction->Close(true);
}

std::string UIRuleRig::ClassName(const DataSource* source) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*source).name(), nullptr, nullptr, &status);
    std::string text = status == 0 ? name : typeid(*source).name();
    std::free(name);
    const std::size_t open = text.find('<');
    if (open != std::string::npos) text = text.substr(open + 1, text.rfind('>') - open - 1);
    return text;
}

std::vector<std::string> UIRuleRig::HandedOverClasses() const {
    std::vector<std::string> names;
    for (DataSource* source : m_uiSources) names.push_back(ClassName(source));
    return names;
}

FeatureIdWithContext UIRuleRig::Path(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(F(feature));
    return path;
}

FeatureIdWithContext UIRuleRig::InPageOverride(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    path.PushFeature(F(199), ListOfValuesItemId(0));
    for (int feature : features) path.PushFeature(F(feature));
    return path;
}

}  // namespace kqguitest
