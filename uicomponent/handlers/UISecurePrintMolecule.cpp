#include "uicomponent/handlers/UISecurePrintMolecule.h"

#include "uicomponent/framework/UIChildPlacement.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/molecules/UIEditMolecule.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/controls/WinEdit.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kSpHeight = 46;
// EN_UPDATE reads at most this many characters of the entry.
constexpr int kSpCountedCharacters = 31;

FeatureIdWithContext SecurePrintFeature(int number) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)));
    return path;
}

// A feature inside item 0 of "job-save-disposition".
FeatureIdWithContext SpSaveInfoFeature(int number) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kJobSaveDisposition));
    path.PushFeature(FeatureId(FeatureIds::kSaveInfo), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)));
    return path;
}

bool SpOffersPrivate(const OptionCapability* capability) {
    if (capability == nullptr) return false;
    for (int index = 0; index < capability->GetNumberOfValues(); ++index) {
        if (capability->GetOptionWithState(static_cast<unsigned>(index)).GetValueId().GetValueEnum() ==
            ValueIds::kSaveContext_Private) {
            return true;
        }
    }
    return false;
}

template <class T>
T* SpChild(const std::vector<UIMolecule*>& children, size_t index) {
    for (UIMolecule* child : children) {
        T* typed = dynamic_cast<T*>(child);
        if (typed != nullptr && index-- == 0) return typed;
    }
    return nullptr;
}
}  // namespace

UISecurePrintMolecule::UISecurePrintMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init),
      m_passcodeEdit(nullptr),
      m_confirmEdit(nullptr),
      m_passcodeText(nullptr),
      m_confirmText(nullptr),
      m_minimumLength(0),
      m_jobTypeAtCreation(0),
      m_entryFeature(SecurePrintFeature(DataModelIds::FEATURE_ANY)),
      m_passcodeFeature(SecurePrintFeature(DataModelIds::FEATURE_ANY)) {
    assignChildren();
}

UISecurePrintMolecule::~UISecurePrintMolecule() = default;

UIMolecule* UISecurePrintMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UISecurePrintMolecule(init);
}

FeatureIdWithContext UISecurePrintMolecule::jobFeature(int number) {
    return UIData::makeDataModelFeatureContext(number, getFeatures());
}

FeatureIdWithContext UISecurePrintMolecule::confirmAllowedFeature() {
    return jobFeature(FeatureIds::kZdrvPrivUiOkToEnableConfirmPasscode);
}

int UISecurePrintMolecule::jobType() {
    ValueId value;
    if (!m_featureServices->GetOptionFeature(jobFeature(FeatureIds::kZdrvJobType))
             .GetValue(value, FeatureRef::UFAE_NO_ASSERT)) {
        return 0;
    }
    return value.GetValueEnum();
}

void UISecurePrintMolecule::assignChildren() {
    m_jobTypeAtCreation = jobType();
    if (m_jobTypeAtCreation == ValueIds::kZdrvJobType_SecurePrint) {
        m_entryFeature = jobFeature(FeatureIds::kZdrvPrivUiSecurePrintPasscode);
        m_passcodeFeature = jobFeature(FeatureIds::kJobPassword);
    } else {
        m_entryFeature = jobFeature(FeatureIds::kZdrvPrivUiSavePasscode);
        m_passcodeFeature = SpSaveInfoFeature(FeatureIds::kSavePassword);
    }
    bool applies = false;
    m_minimumLength = UIFeatureValueHelper(*m_featureServices)
                          .getMinCharacters(m_passcodeFeature.GetFeatureId().GetFeatureEnum(), applies);
    setSize(0, kSpHeight);
    const std::vector<UIMolecule*>& children = getChildren();
    m_passcodeEdit = SpChild<UIEditMolecule>(children, 0);
    m_confirmEdit = SpChild<UIEditMolecule>(children, 1);
    m_passcodeText = SpChild<UITextMolecule>(children, 0);
    m_confirmText = SpChild<UITextMolecule>(children, 1);
}

int UISecurePrintMolecule::getAvailability() {
    switch (jobType()) {
        case ValueIds::kZdrvJobType_PersonalSavedPrint:
        case ValueIds::kZdrvJobType_SavedPrint: {
            const FeatureIdWithContext context = SpSaveInfoFeature(FeatureIds::kSaveContext);
            if (!m_featureServices->IsFeatureSupported(context, true)) return 0;
            std::unique_ptr<const OptionCapability> capability =
                m_featureServices->GetOptionFeature(context).GetOptionCapabilities();
            return SpOffersPrivate(capability.get()) ? 1 : 0;
        }
        case ValueIds::kZdrvJobType_Save:
            return m_featureServices->IsFeatureSupported(jobFeature(FeatureIds::kZdrvSecureSavedJob), true) ? 1 : 0;
        default:
            return 1;
    }
}

void UISecurePrintMolecule::maskFields() {
    for (UIEditMolecule* edit : {m_passcodeEdit, m_confirmEdit}) {
        if (edit != nullptr && edit->getEditControl() != nullptr) edit->getEditControl()->setPasswordMode(true);
    }
}

void UISecurePrintMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    ByteBuffer stored;
    CZString text;
    if (m_featureServices->GetBytesFeature(m_passcodeFeature).GetValue(stored)) {
        text = stored.getAsStringValueFromAnsiBuffer();
    }
    const bool valid = !text.IsEmpty() && UIFeatureValueHelper(*m_featureServices)
                                              .isValid(m_passcodeFeature.GetFeatureId().GetFeatureEnum(), text);
    if (valid) m_featureServices->GetBytesFeature(m_entryFeature).SetValue(stored);
    m_featureServices->GetBooleanFeature(confirmAllowedFeature()).SetValue(valid);
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
    maskFields();
}

void UISecurePrintMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    maskFields();
}

void UISecurePrintMolecule::place(int x, int y, int w) {
    UIMolecule::place(x, y, w);
    using UIChildPlacement::PlaceChild;
    switch (jobType()) {
        case ValueIds::kZdrvJobType_SecurePrint:
        case ValueIds::kZdrvJobType_PersonalSavedPrint:
            PlaceChild(m_passcodeEdit, x, y, w);
            PlaceChild(m_passcodeText, x + 92, y + 11, w);
            PlaceChild(m_confirmEdit, x, y + 25, w);
            PlaceChild(m_confirmText, x + 92, y + 36, w);
            break;
        case ValueIds::kZdrvJobType_SavedPrint:
        case ValueIds::kZdrvJobType_Save:
            PlaceChild(m_passcodeEdit, x + 10, y, w);
            PlaceChild(m_passcodeText, x + 108, y + 10, w);
            PlaceChild(m_confirmEdit, x + 10, y + 25, w);
            PlaceChild(m_confirmText, x + 108, y + 36, w);
            break;
        default:
            break;
    }
}

void UISecurePrintMolecule::setPosition(int, int) {}

bool UISecurePrintMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && HIWORD(message.wParam) == EN_UPDATE && m_passcodeEdit != nullptr &&
        m_passcodeEdit->getEditControl() != nullptr &&
        reinterpret_cast<HWND>(message.lParam) == m_passcodeEdit->getEditControl()->getHwnd()) {
        WCHAR typed[kSpCountedCharacters + 1] = {};
        const int length = GetWindowTextW(m_passcodeEdit->getEditControl()->getHwnd(), typed, kSpCountedCharacters + 1);
        const bool longEnough = length >= m_minimumLength;
        if (!longEnough) m_featureServices->GetBytesFeature(m_passcodeFeature).SetValue(ByteBuffer());
        m_featureServices->GetBooleanFeature(confirmAllowedFeature()).SetValue(longEnough);
    }
    return UICompositeMolecule::handleMessage(message);
}

void UISecurePrintMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                              std::set<DialogId>& propertySheets) {
    UICompositeMolecule::collectSettingIds(settings, dialogs, propertySheets);
    settings.InsertSetting(confirmAllowedFeature());
    settings.InsertSetting(m_entryFeature);
    settings.InsertSetting(m_passcodeFeature);
}

void UISecurePrintMolecule::ProcessNotification(const INotification&, unsigned) {}

void UISecurePrintMolecule::dump() const {
    // Places and the job type only: the fields hold passcodes.
    CZString line;
    line.Format(u"secure print at (%d, %d), job type %d, minimum %d, %d children", m_x, m_y, m_jobTypeAtCreation,
                m_minimumLength, static_cast<int>(getChildren().size()));
    UIWriteDebugLine(line, u"UISecurePrintMolecule::dump");
}

// ---- UISavedJobRadioButtonMolecule ----

UISavedJobRadioButtonMolecule::UISavedJobRadioButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIRadioButtonMolecule(init) {}

UIMolecule* UISavedJobRadioButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UISavedJobRadioButtonMolecule(init);
}

int UISavedJobRadioButtonMolecule::getAvailability() {
    if (const UIOptionFeatureState* state = getOptionFeatureState()) {
        if (state->getCapability() != nullptr && !SpOffersPrivate(state->getCapability())) return 0;
    }
    return UIRadioButtonMolecule::getAvailability();
}

bool UISavedJobRadioButtonMolecule::applyInterpretedState() {
    const bool enabled = UIRadioButtonMolecule::applyInterpretedState();
    const UIOptionFeatureState* state = getOptionFeatureState();
    if (state == nullptr || state->getCapability() == nullptr) return enabled;
    const OptionCapability& capability = *state->getCapability();
    for (int index = 0; index < capability.GetNumberOfValues(); ++index) {
        const OptionWithState& option = capability.GetOptionWithState(static_cast<unsigned>(index));
        if (!hasInfoMessage(option.GetInterpretedState())) continue;
        if (UIRadioButtonControl* radio = radioOfValue(option.GetValueId().GetValueEnum())) {
            updateInfoButton(m_feature, option.GetInterpretedState(), radio);
        }
    }
    return enabled;
}
