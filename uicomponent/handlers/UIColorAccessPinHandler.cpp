/*
 * Keeps one PIN string equal in the job's real feature and in the UI copy for the current page
 * description language. RegisterForCurrentSettingsChanges decides whether anything is watched, and
 * onFeatureChange then picks the direction of the copy from the feature that changed. Both copy
 * methods read the driver language anew each time, so no state is held between calls.
 */
#include "uicomponent/handlers/UIColorAccessPinHandler.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace colorpin {}  // namespace colorpin
}  // namespace

using namespace colorpin;

UIColorAccessPinHandler::~UIColorAccessPinHandler() = default;

void UIColorAccessPinHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Without integrators there is nothing to ask about support, so this case also ends with no
    // watch.
    if (!m_pIntegrators ||
        !m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(atJob(FeatureIds::kZdrvColorAccess), true, true))
        return;
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kZdrvColorAccess),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kZdrvUiColorAccessPcl),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
}

// The watches cover any context, but the setting passed in is not used: both copies read and write
// at job level.
void UIColorAccessPinHandler::onFeatureChange(int instance, int, int featureNumber, const FeatureIdWithContext&) {
    if (instance != SETTINGS_CURRENT) return;
    if (featureNumber == FeatureIds::kZdrvColorAccess)
        copyPinToUI();
    else if (featureNumber == FeatureIds::kZdrvUiColorAccessPcl)
        copyPinFromUI();
}

void UIColorAccessPinHandler::copyPinToUI() {
    CZString pin;
    // A PIN that cannot be read leaves both UI copies as they were.
    if (!m_pFeatureServices->GetStringFeature(atJob(FeatureIds::kZdrvColorAccess)).GetValue(pin)) return;
    const int pdl = m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDriverPdl)).GetValue().GetValueEnum();
    if (pdl == ValueIds::kZdrvDriverPdl_PdlPs)
        m_pFeatureServices->GetStringFeature(atJob(FeatureIds::kZdrvUiColorAccessPs)).SetValue(pin);
    else if (pdl == ValueIds::kZdrvDriverPdl_PdlPcl5)
        m_pFeatureServices->GetStringFeature(atJob(FeatureIds::kZdrvUiColorAccessPcl)).SetValue(pin);
}

void UIColorAccessPinHandler::copyPinFromUI() {
    // The PCL copy counts only while the driver language is PCL5; under another language a change
    // to it must not overwrite the real PIN.
    if (m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDriverPdl)).GetValue().GetValueEnum() !=
        ValueIds::kZdrvDriverPdl_PdlPcl5)
        return;
    CZString pin;
    if (m_pFeatureServices->GetStringFeature(atJob(FeatureIds::kZdrvUiColorAccessPcl)).GetValue(pin))
        m_pFeatureServices->GetStringFeature(atJob(FeatureIds::kZdrvColorAccess)).SetValue(pin);
}
