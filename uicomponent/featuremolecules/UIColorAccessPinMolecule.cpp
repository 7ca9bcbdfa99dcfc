#include "uicomponent/featuremolecules/UIColorAccessPinMolecule.h"

#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kPinEventOrderKey = 26022;
constexpr int kPinLength = 4;
constexpr int kRefusedCaptionText = 1577;
constexpr int kRefusedText = 1578;

FeatureIdWithContext PinFeature(const char16_t* keyword) {
    FeatureIdWithContext feature;
    feature.PushFeature(FeatureId(CZString(keyword)));
    return feature;
}
const FeatureIdWithContext& EnteredPin() {
    static const FeatureIdWithContext feature = PinFeature(u"zdrv-ui-color-access-ps");
    return feature;
}
const FeatureIdWithContext& JobPin() {
    static const FeatureIdWithContext feature = PinFeature(u"zdrv-color-access");
    return feature;
}

bool PinDigitsOnly(const CZString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
    }
    return true;
}
}  // namespace

UIColorAccessPinMolecule::UIColorAccessPinMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_parent(nullptr), m_listensForRefusal(false) {
    readDefinition();
}

UIColorAccessPinMolecule::~UIColorAccessPinMolecule() = default;

UIMolecule* UIColorAccessPinMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIColorAccessPinMolecule(init);
}

void UIColorAccessPinMolecule::readDefinition() { setSize(0, 0); }

void UIColorAccessPinMolecule::initialize(HWND dialog, HFONT, HFONT, UIToolTips* toolTips) {
    m_parent = dialog;
    m_toolTips = toolTips;
}

int UIColorAccessPinMolecule::getAvailability() {
    if (!m_featureServices->IsFeatureSupported(JobPin(), true)) return 0;
    ValueId pdl;
    m_featureServices->GetOptionFeature(PinFeature(u"zdrv-driver-pdl")).GetValue(pdl, FeatureRef::UFAE_NO_ASSERT);
    return pdl.GetValueEnum() == ValueIds::kZdrvDriverPdl_PdlPs ? 1 : 0;
}

void UIColorAccessPinMolecule::registerForNotifications() {
    m_featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI),
                                        kPinEventOrderKey);
}

void UIColorAccessPinMolecule::unregisterForNotifications() {
    if (m_listensForRefusal) {
        m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_INVALID_COLOR_PIN),
                                              kPinEventOrderKey);
        m_listensForRefusal = false;
    }
    m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI),
                                          kPinEventOrderKey);
}

CZString UIColorAccessPinMolecule::NormalizedPin(const CZString& entered, const CZString& placeholder) {
    if (entered.GetLength() == kPinLength) return entered;
    if (entered.IsEmpty()) return placeholder;
    if (!PinDigitsOnly(entered)) return entered;
    if (entered.GetLength() > kPinLength) return entered.Left(kPinLength);
    CZString padded;
    for (int i = entered.GetLength(); i < kPinLength; ++i) padded += CZString(u"0");
    return padded + entered;
}

void UIColorAccessPinMolecule::normalizePin() {
    StringFeatureRef entered = m_featureServices->GetStringFeature(EnteredPin());
    CZString text;
    const bool hasValue = entered.GetValue(text);
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    if (hasValue) {
        CZString placeholder;
        entered.GetDefaultValue(placeholder);
        const CZString normalized = NormalizedPin(text, placeholder);
        if (normalized != text) entered.SetValue(normalized);
        text = normalized;
    } else {
        text = CZString();
    }
    m_featureServices->GetStringFeature(JobPin()).SetValue(text);
    transaction->Close(true);
}

void UIColorAccessPinMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;
    switch (event->GetEventId().GetEventEnum()) {
        case DataModelIds::EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI:
            if (!m_listensForRefusal) {
                m_featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_INVALID_COLOR_PIN),
                                                    kPinEventOrderKey);
                m_listensForRefusal = true;
            }
            normalizePin();
            break;
        case DataModelIds::EVENT_DRIVER_INVALID_COLOR_PIN:
            MessageBoxW(m_parent, TextResourceLoader::LoadStringW(kRefusedText).c_str(),
                        TextResourceLoader::LoadStringW(kRefusedCaptionText).c_str(), MB_ICONWARNING);
            m_featureServices->GetStringFeature(EnteredPin()).SetValue(CZString());
            break;
        default:
            break;
    }
}
