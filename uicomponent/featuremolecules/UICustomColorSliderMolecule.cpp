/*
 * Extends a slider with a mark at its starting value and holds the slider there while the global
 * adjustments are chosen. Two numbers carry the behaviour: the value found at initialize, which
 * stays fixed, and the remembered one, which is taken when the global adjustments are switched on
 * and written back when they are switched off. ProcessNotification lets the base react first, then
 * remembers, resets or restores, and finally enables and repaints the slider.
 */
#include "uicomponent/featuremolecules/UICustomColorSliderMolecule.h"

#include <cstdlib>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UISliderControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinPaint.h"

namespace {
constexpr unsigned kColorSliderOrderKey = 26017;
constexpr int kColorSliderMoleculeNumber = 78;
constexpr int kAdjustmentsChoiceFeature = 2319;  // "zdrv-priv-more-color-adjustments"
constexpr int kGlobalAdjustmentsValue = 20312;   // "zdrv-use-global-adjustments"
constexpr int kMarkerPicture = 10700;
constexpr int kMarkerImageType = 103;  // GIF
constexpr int kMarkerTipText = 42121;
}  // namespace

UICustomColorSliderMolecule::UICustomColorSliderMolecule(const _UIMoleculeInitStruct& init)
    : UISliderMolecule(init), m_initial(0), m_remembered(0), m_marker(nullptr) {
    // Built once, because the same path is used to register, to unregister, to read the choice and
    // to recognise its changes in ProcessNotification.
    m_adjustmentsChoice = m_features.GetFeatureIdWithContextRef();
    m_adjustmentsChoice.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kAdjustmentsChoiceFeature)));
}

UICustomColorSliderMolecule::~UICustomColorSliderMolecule() { delete m_marker; }

UIMolecule* UICustomColorSliderMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UICustomColorSliderMolecule(init);
}

int UICustomColorSliderMolecule::MarkerX(int initial, int minimum, int maximum, int left, int width) {
    // Adding 1 counts both ends of the range and keeps the divisor above zero when minimum and
    // maximum are equal.
    const double span = std::abs(static_cast<double>(maximum) - minimum) + 1.0;
    // For a range of -50 to 50 on a bar at 20, 101 wide, the span is 101: an initial value of 0
    // gives 0 + 20 + 50 - 1 = 69, and 10 gives 79.
    return static_cast<int>(static_cast<double>(initial) * width / span) + left + width / 2 - 1;
}

void UICustomColorSliderMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UISliderMolecule::initialize(dialog, font, boldFont, toolTips);
    // The starting value is whatever the feature holds when the dialog is set up. Without a bound
    // feature it remains 0.
    if (!UINumberFeatureState::IsNoFeature(m_feature)) {
        m_featureServices->GetIntegerFeature(m_feature).GetValue(m_initial);
    }
    // Makes a restore that comes before any remember write the starting value and not 0.
    m_remembered = m_initial;
    // The marker's place is worked out from the slider, so without a slider there is neither
    // marker nor tip.
    if (m_slider == nullptr) return;
    const int id = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), kColorSliderMoleculeNumber, -1,
                                             -1) +
                   8;
    int minimum = 0, maximum = 0;
    // The base's initialize must have run by now, since the range and the location come from the
    // slider it leaves in m_slider.
    m_slider->getRange(minimum, maximum);
    const POINT at = m_slider->getLocationInDialogUnits();
    const SIZE size = m_slider->getDimensionInDialogUnits();
    m_marker = new UIImageControl(dialog, id, *m_services, font,
                                  POINT{MarkerX(m_initial, minimum, maximum, at.x, size.cx), at.y}, SIZE{2, 7}, true,
                                  false, false);
    m_marker->setImage(GetUIDllModuleHandle(), kMarkerImageType, kMarkerPicture);
    if (toolTips != nullptr) {
        CZString tip;
        // The loaded text is a format string that receives the starting value; the tip is not
        // updated later, as that value does not change.
        tip.Format(TextResourceLoader::LoadStringW(kMarkerTipText).c_str(), m_initial);
        toolTips->AddToolAndTipMessage(m_marker->getHwnd(), nullptr, tip.c_str());
    }
}

bool UICustomColorSliderMolecule::usesGlobalAdjustments() {
    ValueId choice;
    m_featureServices->GetOptionFeature(m_adjustmentsChoice).GetValue(choice, FeatureRef::UFAE_NO_ASSERT);
    return choice.GetValueEnum() == kGlobalAdjustmentsValue;
}

void UICustomColorSliderMolecule::registerForNotifications() {
    UISliderMolecule::registerForNotifications();
    // The bound feature's own changes reach this observer through the
    // base's registration.
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_adjustmentsChoice,
                                        kColorSliderOrderKey);
    // Covers a dialog that opens with the global adjustments already chosen, when no change of the
    // choice would arrive to trigger the reset.
    if (usesGlobalAdjustments()) resetToInitialValue();
}

void UICustomColorSliderMolecule::unregisterForNotifications() {
    UISliderMolecule::unregisterForNotifications();
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_adjustmentsChoice,
                                          kColorSliderOrderKey);
}

void UICustomColorSliderMolecule::restoreRememberedValue() { m_dataUpdater->setIntegerValue(m_feature, m_remembered); }

void UICustomColorSliderMolecule::resetToInitialValue() { m_dataUpdater->setIntegerValue(m_feature, m_initial); }

// Must run before resetToInitialValue, which overwrites the feature it reads.
void UICustomColorSliderMolecule::rememberCurrentValue() {
    m_featureServices->GetIntegerFeature(m_feature).GetValue(m_remembered);
}

void UICustomColorSliderMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UISliderMolecule::ProcessNotification(notification, priority);
    bool touched = false;
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        if (change->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT) {
            const SettingIdWithContext& setting = change->GetSettingIdWithContext();
            if (setting == m_adjustmentsChoice) {
                if (usesGlobalAdjustments()) {
                    // With a starting value of 0 and the slider at 30, choosing the global
                    // adjustments remembers 30 and writes 0; leaving them writes 30 again.
                    rememberCurrentValue();
                    resetToInitialValue();
                } else {
                    restoreRememberedValue();
                }
            } else if (setting == m_feature && usesGlobalAdjustments()) {
                // Undoes a move made while the global adjustments hold. The remembered value is
                // left alone, so the attempted move does not replace the one to be restored.
                resetToInitialValue();
            }
            touched = true;
        } else if (change->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CAPABILITIES &&
                   change->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_STATE_CHANGED) {
            // A state change of the capabilities alters no value here but still calls for the
            // enabling and repainting below.
            touched = true;
        }
    }
    if (touched && m_slider != nullptr) {
        // Comes after the base has handled the notification, so the slider ends up enabled
        // whatever the base did with it.
        m_slider->setEnable(true);
        InvalidateRect(m_slider->getHwnd(), nullptr, TRUE);
    }
}
