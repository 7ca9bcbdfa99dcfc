#include "uicomponent/UIColorAccessPinHandler.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"

using namespace DataModelIds;

namespace {
namespace colorpin {
constexpr int kColorAccess = 55;
constexpr int kDriverPdl = 231;
constexpr int kColorAccessPs = 576;
constexpr int kColorAccessPcl = 577;
constexpr int kPdlPcl5 = 7361;
constexpr int kPdlPs = 7363;
}  // namespace colorpin
}  // namespace

using namespace colorpin;

UIColorAccessPinHandler::~UIColorAccessPinHandler() = default;

void UIColorAccessPinHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    if (!m_pIntegrators ||
        !m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(atJob(kColorAccess), true, true))
        return;
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(kColorAccess), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(kColorAccessPcl),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIColorAccessPinHandler::onFeatureChange(int instance, int, int featureNumber, const FeatureIdWithContext&) {
    if (instance != SETTINGS_CURRENT) return;
    if (featureNumber == kColorAccess)
        copyPinToUI();
    else if (featureNumber == kColorAccessPcl)
        copyPinFromUI();
}

void UIColorAccessPinHandler::copyPinToUI() {
    CZString pin;
    if (!m_pFeatureServices->GetStringFeature(atJob(kColorAccess)).GetValue(pin)) return;
    const int pdl = m_pFeatureServices->GetOptionFeature(atJob(kDriverPdl)).GetValue().GetValueEnum();
    if (pdl == kPdlPs)
        m_pFeatureServices->GetStringFeature(atJob(kColorAccessPs)).SetValue(pin);
    else if (pdl == kPdlPcl5)
        m_pFeatureServices->GetStringFeature(atJob(kColorAccessPcl)).SetValue(pin);
}

void UIColorAccessPinHandler::copyPinFromUI() {
    if (m_pFeatureServices->GetOptionFeature(atJob(kDriverPdl)).GetValue().GetValueEnum() != kPdlPcl5) return;
    CZString pin;
    if (m_pFeatureServices->GetStringFeature(atJob(kColorAccessPcl)).GetValue(pin))
        m_pFeatureServices->GetStringFeature(atJob(kColorAccess)).SetValue(pin);
}
