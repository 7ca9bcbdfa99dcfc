#include "uicomponent/featuremolecules/UIColorAdjustmentImageMolecule.h"

#include <climits>
#include <vector>
#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/User.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinString.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kPreviewOrderKey = 26017;
constexpr unsigned kPreviewEventOrderKey = 26022;
constexpr int kPreviewLightness = FeatureIds::kAdjustLightness,
              kPreviewContrast = FeatureIds::kAdjustContrast,
              kPreviewSaturation = FeatureIds::kAdjustSaturation;
constexpr int kPreviewCyanRed = 140, kPreviewMagentaGreen = 141, kPreviewYellowBlue = 142;
constexpr int kPreviewAdjustments[] = {kPreviewLightness, kPreviewContrast, kPreviewSaturation, kPreviewCyanRed, kPreviewMagentaGreen, kPreviewYellowBlue};
constexpr int kPreviewCustomCorrection = ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection;
constexpr int kPreviewPhraseCol = FeatureIds::kNaturalLanguageAdjustmentCol,
              kPreviewPhraseStrings = FeatureIds::kNaturalLanguageAdjustmentString;

// The library-wide sample index, shared by the previews.
int g_previewSampleIndex = 0;

FeatureIdWithContext PreviewTopLevel(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

FeatureIdWithContext PreviewPhraseStrings() {
    FeatureIdWithContext path = PreviewTopLevel(kPreviewPhraseCol);
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kPreviewPhraseStrings)));
    return path;
}

// 1: the RGB corrections; 2: the press emulations; 0: neither.
int PreviewGroupOf(int type) {
    switch (type) {
        case 6012: case 6015: case 6016: case 6017: case 6018: case 6041:
            return 1;
        case 6061: case 6063: case 6074: case 6075: case 6076: case 6077: case 6078:
            return 2;
        default:
            return 0;
    }
}

// An index outside the table (mend: it was read past the table) is 0.
int PreviewChecked(long index) {
    return index >= 0 && index < UIColorAdjustmentImageMolecule::kSampleCount ? static_cast<int>(index) : 0;
}

const CZString kPreviewStore(u"PrinterDriver");
const CZString kPreviewValueName(u"MimicIndex");
}  // namespace

const int UIColorAdjustmentImageMolecule::kSamples[kSampleCount] = {1511, 1512, 1513, 1518, 1514, 1515, 1526, 1521,
                                                                    1507, 1508, 1522, 1523, 1524, 1504, 1525};

int UIColorAdjustmentImageMolecule::SharedSampleIndex() { return g_previewSampleIndex; }
void UIColorAdjustmentImageMolecule::SetSharedSampleIndex(int index) { g_previewSampleIndex = PreviewChecked(index); }

UIColorAdjustmentImageMolecule::UIColorAdjustmentImageMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_preview(nullptr),
      m_frame(nullptr),
      m_previewDefinition(nullptr),
      m_frameDefinition(nullptr),
      m_sampleIndex(0),
      m_previousType(0),
      m_registered(false) {
    readDefinition();
}

UIColorAdjustmentImageMolecule::~UIColorAdjustmentImageMolecule() {
    delete m_preview;
    delete m_frame;
}

UIMolecule* UIColorAdjustmentImageMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIColorAdjustmentImageMolecule(init);
}

CZString UIColorAdjustmentImageMolecule::registryKey() {
    const CZString printer = UIDataDrivenStringGenerator::PrinterNameOf(*m_featureServices);
    return printer.IsEmpty() ? CZString() : ZelorUtilities::ConvertPrinterNameToRegistryKey(printer, nullptr);
}

void UIColorAdjustmentImageMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == 28 && m_previewDefinition == nullptr) m_previewDefinition = control;
        if (control->getType() == 17 && m_frameDefinition == nullptr) m_frameDefinition = control;
    }
    const UIControlData* sized = m_frameDefinition != nullptr ? m_frameDefinition : m_previewDefinition;
    if (sized != nullptr) setSize(sized->getKindWord1(), sized->getKindWord2());
    if (m_previewDefinition != nullptr) m_boundFeature = m_previewDefinition->getFeatureIdWithContext(m_features);
    long index = g_previewSampleIndex;
    try {
        const CZString key = registryKey();
        if (!key.IsEmpty()) index = User(kPreviewStore).GetUserDataLongFromRegistry(key, kPreviewValueName, g_previewSampleIndex, true);
    } catch (const ZelorException&) {
        index = g_previewSampleIndex;
    }
    g_previewSampleIndex = PreviewChecked(index);
    m_sampleIndex = g_previewSampleIndex;
}

FeatureIdWithContext UIColorAdjustmentImageMolecule::member(int feature) const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

bool UIColorAdjustmentImageMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && m_preview != nullptr && m_previewDefinition != nullptr &&
        m_previewDefinition->getKindWord8() != 0 && reinterpret_cast<HWND>(message.lParam) == m_preview->getHwnd()) {
        return false;
    }
    if (m_preview != nullptr && handleCommonMessage(message, m_preview)) return true;
    return m_frame != nullptr && handleCommonMessage(message, m_frame);
}

void UIColorAdjustmentImageMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_preview != nullptr) m_preview->UIControl::move(offset, false);
    if (m_frame != nullptr) m_frame->UIControl::move(offset, false);
}

void UIColorAdjustmentImageMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int base =
        m_idAllocator->allocateId(static_cast<int>(m_boundFeature.GetFeatureId().GetFeatureEnum()), 65, -1, -1);
    auto finish = [this](UIDrawingSurfaceControl& control, const UIControlData& definition) {
        if (definition.getKindWord8() != 0) control.setCursor(definition.getKindRecord().word(36));
        UINumberFeatureState::AddTip(m_toolTips, control.getHwnd(), definition.getTooltipId());
    };
    if (m_frameDefinition != nullptr) {
        m_frame = new UIImageControl(dialog, base + 1, *m_services, font, POINT{m_x, m_y},
                                     SIZE{m_frameDefinition->getKindWord1(), m_frameDefinition->getKindWord2()}, true,
                                     false, false);
        const uint32_t* item = m_frameDefinition->getItem(0);
        m_frame->setImage(GetUIDllModuleHandle(), m_frameDefinition->getKindWord0(),
                          item != nullptr ? static_cast<int>(*item) : 0);
        finish(*m_frame, *m_frameDefinition);
    }
    if (m_previewDefinition != nullptr) {
        int scale = 0;
        if (std::unique_ptr<const RangeCapability> range =
                m_featureServices->GetIntegerFeature(member(kPreviewLightness)).GetRangeCapabilities()) {
            if (range->GetNumberOfValues() > 0) scale = range->GetLargestAndSmallestRangeValues().GetUpperBound();
        }
        // A scale of 0 would divide by 0: the factors are then taken whole.
        if (scale <= 0) scale = 1;
        m_preview = new UIColorAdjustmentImageControl(
            dialog, base, *m_services, font, POINT{m_x + 6, m_y + 6},
            SIZE{m_previewDefinition->getKindWord1(), m_previewDefinition->getKindWord2()}, true,
            kSamples[m_sampleIndex], scale);
        finish(*m_preview, *m_previewDefinition);
    }
}

bool UIColorAdjustmentImageMolecule::showsAdjustments() {
    if (!m_featureServices->IsFeatureSupported(PreviewTopLevel(FeatureIds::kZdrvPrivUiColorMimicShowPreview), true))
        return false;
    bool shows = false;
    m_featureServices->GetBooleanFeature(PreviewTopLevel(FeatureIds::kZdrvPrivUiColorMimicShowPreview)).GetValue(shows);
    return shows;
}

int UIColorAdjustmentImageMolecule::integerOf(int feature) {
    if (!m_featureServices->IsFeatureSupported(member(feature), true)) return 0;
    int value = 0;
    m_featureServices->GetIntegerFeature(member(feature)).GetValue(value);
    return value;
}

void UIColorAdjustmentImageMolecule::setFactor(int feature, bool redraw) {
    if (m_preview == nullptr) return;
    const int value = integerOf(feature);
    switch (feature) {
        case kPreviewLightness: m_preview->setLightness(value, redraw); break;
        case kPreviewContrast: m_preview->setContrast(value, redraw); break;
        case kPreviewSaturation: m_preview->setSaturation(value, redraw); break;
        case kPreviewCyanRed: m_preview->setCyanRed(value, redraw); break;
        case kPreviewMagentaGreen: m_preview->setMagentaGreen(value, redraw); break;
        case kPreviewYellowBlue: m_preview->setYellowBlue(value, redraw); break;
        default: break;
    }
}

void UIColorAdjustmentImageMolecule::clearPhrases(bool redraw) {
    if (m_preview != nullptr) m_preview->setImagePlanes(nullptr, 0, redraw);
}

void UIColorAdjustmentImageMolecule::loadPhrases(bool redraw) {
    if (m_preview == nullptr || !showsAdjustments()) return;
    std::vector<CZString> phrases;
    std::unique_ptr<FeatureRef> collection = m_featureServices->GetFeature(PreviewTopLevel(kPreviewPhraseCol));
    if (collection && collection->IsSpecified()) {
        ListOfValuesRef list = m_featureServices->GetListOfValues(PreviewPhraseStrings());
        for (unsigned i = 0; i < list.GetNumItems(); ++i) {
            CZString text;
            list.GetStringFeature(i).GetValue(text);
            phrases.push_back(text);
        }
    }
    // Each in the system's multibyte code page, in a block of its own; the
    // array ends with an empty entry.
    char** array = new char*[phrases.size() + 1];
    for (size_t i = 0; i < phrases.size(); ++i) {
        const WCHAR* wide = reinterpret_cast<const WCHAR*>(phrases[i].c_str());
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        array[i] = new char[bytes > 0 ? bytes : 1];
        array[i][0] = '\0';
        if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, wide, -1, array[i], bytes, nullptr, nullptr);
    }
    array[phrases.size()] = nullptr;
    m_preview->setImagePlanes(array, static_cast<int>(phrases.size()), redraw);
}

void UIColorAdjustmentImageMolecule::refreshAll() {
    if (m_preview == nullptr) return;
    if (showsAdjustments()) {
        loadPhrases(false);
        ValueId type;
        m_featureServices->GetOptionFeature(m_boundFeature).GetValue(type, FeatureRef::UFAE_NO_ASSERT);
        m_preview->applyAdjustments(type.GetValueEnum(), integerOf(kPreviewLightness), integerOf(kPreviewSaturation),
                                    integerOf(kPreviewContrast), integerOf(kPreviewCyanRed), integerOf(kPreviewMagentaGreen),
                                    integerOf(kPreviewYellowBlue));
    } else {
        clearPhrases(false);
        m_preview->applyAdjustments(ValueIds::kUndefinedSourceRgbImages_Automatic, 0, 0, 0, 0, 0, 0);
    }
}

void UIColorAdjustmentImageMolecule::updateEnableState() {
    UINumberFeatureState state(*m_featureServices, PreviewTopLevel(FeatureIds::kZdrvAnchorPoint));
    if (m_preview != nullptr) m_preview->setEnable(!state.isDisabled());
    if (m_frame != nullptr) m_frame->setEnable(!state.isDisabled());
    setShow(!state.isHidden());
}

void UIColorAdjustmentImageMolecule::setShow(bool show) {
    UIMolecule::setShow(show);
    if (m_preview != nullptr) m_preview->setShow(show);
    if (m_frame != nullptr) m_frame->setShow(show);
}

int UIColorAdjustmentImageMolecule::getAvailability() {
    return m_featureServices->IsFeatureSupported(m_boundFeature, true) ? 2 : 0;
}

void UIColorAdjustmentImageMolecule::stepSample(bool forward) {
    if (g_previewSampleIndex == m_sampleIndex) {
        g_previewSampleIndex = (g_previewSampleIndex + (forward ? 1 : kSampleCount - 1)) % kSampleCount;
        try {
            const CZString key = registryKey();
            if (!key.IsEmpty()) User(kPreviewStore).StoreUserDataLongInRegistry(key, kPreviewValueName, false, g_previewSampleIndex, true);
        } catch (const ZelorException&) {
        }
    }
    m_sampleIndex = g_previewSampleIndex;
    if (m_preview != nullptr) m_preview->setBitmap(kSamples[m_sampleIndex], true);
}

void UIColorAdjustmentImageMolecule::setRegistered(bool registered) {
    if (registered == m_registered) return;
    m_registered = registered;
    std::vector<FeatureIdWithContext> settings{m_boundFeature};
    for (int feature : kPreviewAdjustments) settings.push_back(member(feature));
    for (int feature : {FeatureIds::kZdrvPrivUiColorMimicShowPreview, FeatureIds::kColorAdjustmentSet})
        settings.push_back(PreviewTopLevel(feature));
    settings.push_back(PreviewPhraseStrings());
    settings.push_back(PreviewTopLevel(kPreviewPhraseCol));
    const SettingsInstanceId any(DataModelIds::SETTINGS_ANY);
    for (const FeatureIdWithContext& setting : settings) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, any, setting, kPreviewOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, any, setting, kPreviewOrderKey);
        }
    }
    for (DataModelIds::EventEnum event : {DataModelIds::EVENT_DRIVER_UI_PREVIOUS, DataModelIds::EVENT_DRIVER_UI_NEXT}) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, EventId(event), kPreviewEventOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, EventId(event), kPreviewEventOrderKey);
        }
    }
}

void UIColorAdjustmentImageMolecule::registerForNotifications() {
    setRegistered(true);
    // The previous correction is this preview's own, from the bound
    // feature's value now (mend: one library-wide value, starting at 5001,
    // let an earlier dialog's correction decide the first change here).
    ValueId type;
    m_featureServices->GetOptionFeature(m_boundFeature).GetValue(type, FeatureRef::UFAE_NO_ASSERT);
    m_previousType = type.GetValueEnum();
    m_sampleIndex = g_previewSampleIndex;
    if (m_preview != nullptr) m_preview->setBitmap(kSamples[m_sampleIndex], false);
    refreshAll();
    updateEnableState();
}

void UIColorAdjustmentImageMolecule::unregisterForNotifications() { setRegistered(false); }

void UIColorAdjustmentImageMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        const DataModelIds::EventEnum id = event->GetEventId().GetEventEnum();
        if (id == DataModelIds::EVENT_DRIVER_UI_NEXT) stepSample(true);
        if (id == DataModelIds::EVENT_DRIVER_UI_PREVIOUS) stepSample(false);
        return;
    }
    bool phrasesChanged = false;
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == DataModelIds::SETTINGS_CAPABILITIES &&
            change->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_STATE_CHANGED) {
            updateEnableState();
            continue;
        }
        if (instance != DataModelIds::SETTINGS_CURRENT) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        for (int feature : kPreviewAdjustments) {
            if (setting == member(feature) && showsAdjustments()) setFactor(feature, true);
        }
        if (setting == m_boundFeature && showsAdjustments() && m_preview != nullptr) {
            ValueId value;
            m_featureServices->GetOptionFeature(m_boundFeature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
            const int type = value.GetValueEnum();
            const int group = PreviewGroupOf(type), previous = PreviewGroupOf(m_previousType);
            m_previousType = type;
            if (group != 0 && previous != 0 && group != previous) {
                for (int feature : kPreviewAdjustments) {
                    if (m_featureServices->IsFeatureSupported(member(feature), true)) {
                        m_featureServices->GetIntegerFeature(member(feature)).SetValue(0);
                    }
                }
            }
            m_preview->setAdjustmentType(type, true);
        }
        if (setting == PreviewTopLevel(FeatureIds::kColorAdjustmentSet)) {
            ValueId set;
            m_featureServices->GetOptionFeature(PreviewTopLevel(FeatureIds::kColorAdjustmentSet))
                .GetValue(set, FeatureRef::UFAE_NO_ASSERT);
            if (set.GetValueEnum() == kPreviewCustomCorrection) {
                loadPhrases(true);
            } else {
                clearPhrases(true);
            }
        }
        if (setting == PreviewTopLevel(kPreviewPhraseCol) || setting == PreviewPhraseStrings()) phrasesChanged = true;
        if (setting == PreviewTopLevel(FeatureIds::kZdrvPrivUiColorMimicShowPreview)) refreshAll();
    }
    if (phrasesChanged) loadPhrases(true);
}
