#include "uicomponent/UISummaryMolecule.h"

#include <cstring>
#include "platform/WinClipboard.h"
#include "platform/WinEdit.h"
#include "platform/WinPicture.h"
#include "uicomponent/UIColorSummaryGenerators.h"
#include "uicomponent/UIControlData.h"
#include "uicomponent/UIControlIdAllocator.h"
#include "uicomponent/UIEditControl.h"
#include "uicomponent/UIFinishingSummaryGenerators.h"
#include "uicomponent/UIImageShiftSummaryGenerators.h"
#include "uicomponent/UIJobTicketSettingsSummaryGenerator.h"
#include "uicomponent/UIMoleculeData.h"
#include "uicomponent/UINumberFeatureState.h"
#include "uicomponent/UIPaperSummaryGenerator.h"
#include "uicomponent/UISmallSummaryGenerators.h"
#include "uicomponent/UITextControl.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"

namespace {
constexpr int kSummaryControlKind = 10;
constexpr int kSummaryLabelKind = 12;
constexpr int kSummaryMoleculeNumber = 15;
constexpr int kSummaryLabelHeight = 8;
constexpr int kSummaryLabelGap = 9;
constexpr int kSummaryTextLimit = 256;
constexpr unsigned kSummaryOrderKey = 26020;
constexpr unsigned kSummaryEventOrderKey = 26022;
// The one-line kinds: a single value and the saved settings.
constexpr int kSummarySingleValueKind = 10, kSummarySavedSettingsKind = 11;
}  // namespace

UISummaryMolecule::UISummaryMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_textBox(nullptr),
      m_label(nullptr),
      m_summaryDefinition(nullptr),
      m_labelDefinition(nullptr),
      m_summaryHeight(0),
      m_registered(false) {
    m_ownFeature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    readDefinition();
}

UISummaryMolecule::~UISummaryMolecule() {
    delete m_textBox;
    delete m_label;
}

bool UISummaryMolecule::hasOwnFeature() const { return !UINumberFeatureState::IsNoFeature(m_ownFeature); }

std::unique_ptr<UISummaryGenerator> UISummaryMolecule::makeGenerator(int kind,
                                                                     const ListOfFeaturesRef& context) const {
    const UISummaryControlData* d = m_summaryDefinition;
    FeatureServices* f = m_featureServices;
    UIDataDrivenStringGenerator* s = m_stringGenerator;
    const ListOfFeaturesRef& c = context;
    switch (kind) {
        case 0: return std::make_unique<UIPaperSummaryGenerator>(d, f, s, c, m_productData);
        case 3: return std::make_unique<UISPPaperSummaryGenerator>(d, f, s, c, m_productData);
        case 4: return std::make_unique<UIJobTicketSettingsSummaryGenerator>(d, f, s, c, true);
        case 5: return std::make_unique<UIJobTicketSettingsSummaryGenerator>(d, f, s, c, false);
        case 6: return std::make_unique<UIFinishingSummaryGenerator>(d, f, s, c);
        case 7: return std::make_unique<UIWYRFinishingSummaryGenerator>(d, f, s, c);
        case 8: return std::make_unique<UIImageShiftSummaryGenerator>(d, f, s, c);
        case 9: return std::make_unique<UIImageShiftDlgSummaryGenerator>(d, f, s, c);
        case 10: return std::make_unique<UISingleValueSummaryGenerator>(d, f, s, c);
        case 11: return std::make_unique<UISavedSettingsSummaryGenerator>(d, f, s, c);
        case 12: return std::make_unique<UIFormNameSummaryGenerator>(d, f, s, c);
        case 13: return std::make_unique<UIColorAdjustmentsSummaryGenerator>(d, f, s, c);
        case 14: return std::make_unique<UIColorCorrectionSummaryGenerator>(d, f, s, c);
        case 15: return std::make_unique<UIWYRFullColorSummaryGenerator>(d, f, s, c);
        case 16: return std::make_unique<UIWYRHighlightColorSummaryGenerator>(d, f, s, c);
        case 17:
        case 18:
        case 19: return std::make_unique<UINLCMenuSummaryGenerator>(d, f, s, c, kind);
        default: return std::make_unique<UISummaryGenerator>(d, f, s, c);
    }
}

void UISummaryMolecule::readDefinition() {
    const ListOfFeaturesRef features = getFeatures();
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kSummaryLabelKind) {
            m_labelDefinition = control;
        } else if (control->getType() == kSummaryControlKind && m_summaryDefinition == nullptr) {
            m_summaryDefinition = dynamic_cast<const UISummaryControlData*>(control);
            if (m_summaryDefinition == nullptr) continue;
            m_summaryHeight = m_summaryDefinition->getKindWord0();
            for (const auto& entry : m_summaryDefinition->getFeatures()) {
                m_watched.push_back(entry->getFeatureIdWithContext(features));
            }
            m_ownFeature = m_summaryDefinition->getFeatureIdWithContext(features);
            m_generator = makeGenerator(m_summaryDefinition->getKindWord3(), features);
        }
    }
    setSize(0, m_summaryHeight + (m_labelDefinition != nullptr ? kSummaryLabelGap : 0));
}

void UISummaryMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int base = m_idAllocator->allocateId(m_ownFeature.GetFeatureId().GetFeatureEnum(), kSummaryMoleculeNumber,
                                               -1, -1);
    const int top = m_y + (m_labelDefinition != nullptr ? kSummaryLabelGap : 0);
    if (m_labelDefinition != nullptr) {
        m_label = new UITextControl(dialog, base + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                    SIZE{m_width + m_labelDefinition->getKindWord6(), kSummaryLabelHeight}, true, 0);
        m_label->boldText(m_labelDefinition->isBold());
        m_label->ITextControl::setText(m_labelDefinition->getLabel());
    }
    if (m_summaryDefinition != nullptr) {
        const int kind = m_summaryDefinition->getKindWord3();
        LONG style = WS_CHILD | WS_BORDER | ES_READONLY | ES_WANTRETURN | m_summaryDefinition->getKindWord4();
        if (kind != kSummarySingleValueKind && kind != kSummarySavedSettingsKind) style |= ES_MULTILINE;
        m_textBox = new UIEditControl(dialog, base, *m_services, font, POINT{m_x, top}, SIZE{m_width, m_summaryHeight},
                                      true, style, 0, kSummaryTextLimit, CZString(), false);
        UINumberFeatureState::AddTip(toolTips, m_textBox->getHwnd(), m_summaryDefinition->getTooltipId());
    }
    if (hasOwnFeature()) {
        const UINumberFeatureState state(*m_featureServices, m_ownFeature);
        m_readOnly = state.isReadOnly();
    }
}

void UISummaryMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_textBox != nullptr) m_textBox->move(offset, false);
    if (m_label != nullptr) m_label->UIControl::move(offset, false);
}

bool UISummaryMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_textBox != nullptr && handleCommonMessage(message, m_textBox)) return true;
    return false;
}

void UISummaryMolecule::setRegistered(bool registered) {
    if (registered == m_registered) return;
    m_registered = registered;
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    const SettingsInstanceId capabilities(DataModelIds::SETTINGS_CAPABILITIES);
    const FeatureChangeId valueChanged(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
    const FeatureChangeId stateChanged(DataModelIds::FEAT_CHANGE_STATE_CHANGED);
    auto subscribe = [&](const SettingsInstanceId& instance, const FeatureIdWithContext& feature,
                         const FeatureChangeId& change) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, instance, feature, change, kSummaryOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, instance, feature, change, kSummaryOrderKey);
        }
    };
    const EventId copy(DataModelIds::EVENT_COPY_CONTENTS_TO_CLIPBOARD);
    if (registered) {
        m_featureServices->RegisterObserver(*this, copy, kSummaryEventOrderKey);
    } else {
        m_featureServices->UnregisterObserver(*this, copy, kSummaryEventOrderKey);
    }
    for (const FeatureIdWithContext& feature : m_watched) {
        subscribe(current, feature, valueChanged);
        subscribe(capabilities, feature, stateChanged);
    }
    if (hasOwnFeature()) subscribe(capabilities, m_ownFeature, stateChanged);
}

void UISummaryMolecule::registerForNotifications() {
    setRegistered(true);
    refreshText();
    updateState();
}

void UISummaryMolecule::unregisterForNotifications() { setRegistered(false); }

void UISummaryMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == DataModelIds::EVENT_COPY_CONTENTS_TO_CLIPBOARD) copyToClipboard();
        return;
    }
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        const int kind = change->GetFeatureChangeId().GetFeatureChangeEnum();
        if (instance == DataModelIds::SETTINGS_CURRENT && kind == DataModelIds::FEAT_CHANGE_VALUE_CHANGED) {
            refreshText();
        } else if (instance == DataModelIds::SETTINGS_CAPABILITIES) {
            const SettingIdWithContext* registered = change->GetOriginallyRegisteredSetting();
            const SettingIdWithContext& setting =
                registered != nullptr ? *registered : change->GetSettingIdWithContext();
            if (hasOwnFeature() && kind == DataModelIds::FEAT_CHANGE_STATE_CHANGED && setting == m_ownFeature) {
                updateState();
            }
            refreshText();
        }
    }
}

void UISummaryMolecule::refreshText() {
    if (m_textBox == nullptr) return;
    m_textBox->setText(CZString());
    if (hasOwnFeature() && UINumberFeatureState(*m_featureServices, m_ownFeature).isCleared()) return;
    if (m_generator) m_textBox->setText(m_generator->generate());
}

void UISummaryMolecule::updateState() {
    if (!hasOwnFeature()) return;
    const UINumberFeatureState state(*m_featureServices, m_ownFeature);
    const bool enabled = !m_readOnly && !state.isDisabled();
    const bool shown = !state.isHidden();
    if (m_label != nullptr) {
        m_label->UIControl::setEnable(enabled);
        if (state.getInterpretedState() != nullptr) {
            updateInfoButton(m_ownFeature, *state.getInterpretedState(), m_label);
        }
    }
    if (m_textBox != nullptr) {
        if (state.isCleared()) m_textBox->setText(CZString());
        m_textBox->setEnable(enabled);
        m_textBox->setShow(shown);
    }
    if (m_label != nullptr) m_label->UIControl::setShow(shown);
}

void UISummaryMolecule::clearText() {
    if (m_textBox != nullptr) m_textBox->setText(CZString());
}

void UISummaryMolecule::copyToClipboard() {
    if (m_textBox == nullptr) return;
    const CZString text = m_textBox->getText();
    if (text.IsEmpty() || !OpenClipboard(m_textBox->getHwnd())) return;
    if (EmptyClipboard()) {
        const SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(WCHAR);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* target = memory != nullptr ? GlobalLock(memory) : nullptr;
        if (target != nullptr) {
            std::memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            // The clipboard owns the block once it takes it.
            if (SetClipboardData(CF_UNICODETEXT, memory) != nullptr) memory = nullptr;
        }
        if (memory != nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

int UISummaryMolecule::getAvailability() {
    if (hasOwnFeature()) return m_featureServices->IsFeatureSupported(m_ownFeature, true) ? 1 : 0;
    for (const FeatureIdWithContext& feature : m_watched) {
        if (m_featureServices->IsFeatureSupported(feature, true)) return 1;
    }
    return 0;
}
