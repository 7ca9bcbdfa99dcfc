#include "uicomponent/handlers/UIJobAccountingMolecule.h"

#include <algorithm>
#include "uicomponent/featuremolecules/UIAccountingComboBoxMolecule.h"
#include "uicomponent/featuremolecules/UIAccountingEditMolecule.h"
#include "uicomponent/molecules/UIButtonMolecule.h"
#include "uicomponent/molecules/UICheckBoxMolecule.h"
#include "uicomponent/framework/UIChildPlacement.h"
#include "uicomponent/molecules/UIComboBoxMolecule.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/molecules/UIEditMolecule.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
constexpr int kJaSystem = FeatureIds::kJobAccountingSystem,
              kJaPrompt = FeatureIds::kZdrvDevAccountingPromptOption,
              kJaSaveIds = FeatureIds::kZdrvDevAccountingSaveIds,
              kJaMaskUser = FeatureIds::kZdrvDevAccountingMaskUserId,
              kJaMaskAccount = FeatureIds::kZdrvDevAccountingMaskAccountId,
              kJaUserId = FeatureIds::kZdrvJobAccountingUserId,
              kJaAccountType = FeatureIds::kJobAccountType,
              kJaFdi = FeatureIds::kJobAccountingFdiOption;
constexpr int kJaMoleculeType = 39;
constexpr int kJaTextKind = 12;
constexpr int kJaNoteText = 10385, kJaPromptNeverText = 36020, kJaPromptText = 36019;
constexpr int kJaWideLimit = 64, kJaNarrowLimit = 32;
constexpr unsigned kJaOrderKey = 26017;
// The six features whose changes refresh the group, in order.
constexpr int kJaWatched[] = {kJaSystem, kJaPrompt, kJaAccountType, kJaMaskUser, kJaMaskAccount, kJaUserId};

// The index-th child (from 0) that is a T and not excluded.
template <class T>
T* JaChild(const std::vector<UIMolecule*>& children, size_t index, bool (*excluded)(UIMolecule*) = nullptr) {
    for (UIMolecule* child : children) {
        T* typed = dynamic_cast<T*>(child);
        if (typed == nullptr || (excluded != nullptr && excluded(child))) continue;
        if (index-- == 0) return typed;
    }
    return nullptr;
}

bool JaIsFeEdit(UIMolecule* child) { return dynamic_cast<UIFEAccountingEditMolecule*>(child) != nullptr; }

CZString JaText(int id) { return TextResourceLoader::LoadStringW(static_cast<UINT>(id)); }
}  // namespace

UIJobAccountingMolecule::UIJobAccountingMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init),
      m_noteText(nullptr),
      m_promptLabel(nullptr),
      m_idsLabel(nullptr),
      m_noteDefinition(nullptr),
      m_promptDefinition(nullptr),
      m_idsDefinition(nullptr),
      m_promptAt{0, 0},
      m_idsAt{0, 0},
      m_systemCombo(nullptr),
      m_promptCombo(nullptr),
      m_maskUserCheck(nullptr),
      m_maskAccountCheck(nullptr),
      m_saveIdsCheck(nullptr),
      m_userIdEdit(nullptr),
      m_accountIdEdit(nullptr),
      m_registered(false) {
    std::vector<const UIControlData*> texts;
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kJaTextKind) texts.push_back(control);
    }
    if (texts.size() > 0) m_noteDefinition = texts[0];
    if (texts.size() > 1) m_promptDefinition = texts[1];
    if (texts.size() > 2) m_idsDefinition = texts[2];
    m_systemCombo = JaChild<UIComboBoxMolecule>(getChildren(), 0);
    m_promptCombo = JaChild<UIComboBoxMolecule>(getChildren(), 1);
}

UIJobAccountingMolecule::~UIJobAccountingMolecule() {
    if (m_registered) unregisterForNotifications();
    delete m_noteText;
    delete m_promptLabel;
    delete m_idsLabel;
}

UIMolecule* UIJobAccountingMolecule::create(const _UIMoleculeInitStruct& init, int) {
    FeatureServices& services = *init.featureServices;
    const ListOfFeaturesRef context =
        init.definition->usesTopLevelFeatures() ? services.GetFeatures() : init.features;
    const FeatureIdWithContext system = UIData::makeDataModelFeatureContext(kJaSystem, context);
    if (!services.IsFeatureSupported(system, true)) return nullptr;
    std::unique_ptr<const OptionCapability> capability = services.GetOptionFeature(system).GetOptionCapabilities();
    if (!capability) return nullptr;
    bool fe = false, standard = false, network = false;
    for (int index = 0; index < capability->GetNumberOfValues(); ++index) {
        const int value = capability->GetOptionWithState(static_cast<unsigned>(index)).GetValueId().GetValueEnum();
        fe = fe || (value >= ValueIds::kJobAccountingSystem_AccountingFennicUserOnly &&
                    value <= ValueIds::kJobAccountingSystem_AccountingFennicAll);
        standard = standard || value == ValueIds::kJobAccountingSystem_Standard;
        network = network || value == ValueIds::kJobAccountingSystem_Network;
    }
    if (fe) return new UIFeJobAccountingMolecule(init);
    if (standard) return new UIOtJobAccountingMolecule(init);
    if (network) return new UIWyrJobAccountingMolecule(init);
    return nullptr;
}

FeatureIdWithContext UIJobAccountingMolecule::feature(int number) {
    return UIData::makeDataModelFeatureContext(number, getFeatures());
}

int UIJobAccountingMolecule::optionValue(int number) {
    ValueId value;
    if (!m_featureServices->GetOptionFeature(feature(number)).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0;
    return value.GetValueEnum();
}

int UIJobAccountingMolecule::getAvailability() {
    return m_featureServices->IsFeatureSupported(feature(kJaSystem), true) ? 1 : 0;
}

void UIJobAccountingMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                                std::set<DialogId>& propertySheets) {
    UICompositeMolecule::collectSettingIds(settings, dialogs, propertySheets);
    settings.InsertSetting(feature(kJaPrompt));
}

void UIJobAccountingMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    adoptWindow(dialog, font);
    for (UIMolecule* combo : {m_systemCombo, m_promptCombo}) {
        if (combo != nullptr) combo->initialize(dialog, font, boldFont, toolTips);
    }
    const int base = m_idAllocator->allocateId(kJaSystem, kJaMoleculeType, -1, -1);
    auto makeText = [&](const UIControlData* definition, int id, POINT at, bool withText) -> UITextControl* {
        if (definition == nullptr) return nullptr;
        const int height = std::max(definition->getKindWord2(), 8);
        auto* text = new UITextControl(dialog, id, *m_services, font, boldFont, at, SIZE{m_width - 3, height}, true, 0);
        text->boldText(definition->isBold());
        if (withText) text->ITextControl::setText(definition->getLabel());
        return text;
    };
    m_noteText = makeText(m_noteDefinition, base, POINT{m_x + 3, m_y + 25}, false);
    m_promptLabel = makeText(m_promptDefinition, base + 1, m_promptAt, true);
    m_idsLabel = makeText(m_idsDefinition, base + 2, m_idsAt, true);
    initializeChildren(dialog, font, boldFont, toolTips);
}

std::vector<UIMolecule*> UIJobAccountingMolecule::variantChildren() const {
    std::vector<UIMolecule*> children;
    for (UIMolecule* child : getChildren()) children.push_back(child);
    return children;
}

void UIJobAccountingMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    m_promptAt = POINT{m_promptAt.x + offset.x, m_promptAt.y + offset.y};
    m_idsAt = POINT{m_idsAt.x + offset.x, m_idsAt.y + offset.y};
    for (UITextControl* text : {m_noteText, m_promptLabel, m_idsLabel}) {
        if (text != nullptr) text->UIControl::move(offset, false);
    }
    for (UIMolecule* child : getChildren()) UIChildPlacement::MoveChild(child, offset.x, offset.y);
}

void UIJobAccountingMolecule::place(int x, int y, int columnWidth) {
    const POINT oldPrompt = m_promptAt, oldIds = m_idsAt;
    const POINT oldNote{m_x + 3, m_y + 25};
    UIMolecule::place(x, y, columnWidth);
    const int width = m_width > 0 ? m_width : columnWidth;
    layout(x, y, width);
    // Texts made before a later layout follow it.
    auto follow = [](UITextControl* text, POINT from, POINT to) {
        if (text != nullptr) text->UIControl::move(POINT{to.x - from.x, to.y - from.y}, false);
    };
    follow(m_noteText, oldNote, POINT{x + 3, y + 25});
    follow(m_promptLabel, oldPrompt, m_promptAt);
    follow(m_idsLabel, oldIds, m_idsAt);
}

void UIJobAccountingMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    if (!m_registered) {
        for (int number : kJaWatched) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                                feature(number), kJaOrderKey);
        }
        m_registered = true;
    }
    refresh();
}

void UIJobAccountingMolecule::unregisterForNotifications() {
    UICompositeMolecule::unregisterForNotifications();
    if (!m_registered) return;
    for (int number : kJaWatched) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              feature(number), kJaOrderKey);
    }
    m_registered = false;
}

void UIJobAccountingMolecule::ProcessNotification(const INotification& notification, unsigned) {
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        if (change->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT &&
            change->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_VALUE_CHANGED) {
            refresh();
        }
    }
}

void UIJobAccountingMolecule::show(UIMolecule* child, bool shown) {
    if (child != nullptr) child->setShow(shown);
}

void UIJobAccountingMolecule::mask(UIEditMolecule* edit, bool masked) {
    if (edit != nullptr && edit->getEditControl() != nullptr) edit->getEditControl()->setPasswordMode(masked);
}

void UIJobAccountingMolecule::limit(UIEditMolecule* edit, int characters) {
    if (edit != nullptr) edit->setTextLimit(characters);
}

void UIJobAccountingMolecule::refresh() {
    const int system = optionValue(kJaSystem);
    const bool active = system != ValueIds::kJobAccountingSystem_None;
    for (UIMolecule* child : getChildren()) {
        if (child != m_systemCombo) show(child, active);
    }
    for (UITextControl* text : {m_promptLabel, m_idsLabel}) {
        if (text != nullptr) text->UIControl::setShow(active);
    }
    if (m_noteText != nullptr) {
        if (!active) m_noteText->ITextControl::setText(JaText(kJaNoteText));
        m_noteText->UIControl::setShow(!active);
    }
    mask(m_userIdEdit, optionValue(kJaMaskUser) == ValueIds::kZdrvDevAccountingMaskUserId_On);
    mask(m_accountIdEdit, optionValue(kJaMaskAccount) == ValueIds::kZdrvDevAccountingMaskAccountId_On);
    refreshVariant(system);
    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
}

void UIJobAccountingMolecule::dump() const {
    // Kinds and places only: the fields hold identifiers and passcodes.
    CZString line;
    line.Format(u"job accounting at (%d, %d), %d x %d, %d children", m_x, m_y, m_width, m_height,
                static_cast<int>(getChildren().size()));
    UIWriteDebugLine(line, u"UIJobAccountingMolecule::dump");
    for (const UITextControl* text : {m_noteText, m_promptLabel, m_idsLabel}) {
        if (text != nullptr) text->UIControl::dump();
    }
}

// ---- Ot ----

UIOtJobAccountingMolecule::UIOtJobAccountingMolecule(const _UIMoleculeInitStruct& init)
    : UIJobAccountingMolecule(init), m_fdiCheck(nullptr), m_accountTypeCombo(nullptr), m_standardAccountIdEdit(nullptr) {
    assignChildren();
}

void UIOtJobAccountingMolecule::assignChildren() {
    setSize(0, 241);
    const std::vector<UIMolecule*>& children = getChildren();
    m_maskUserCheck = JaChild<UICheckBoxMolecule>(children, 0);
    m_maskAccountCheck = JaChild<UICheckBoxMolecule>(children, 1);
    m_saveIdsCheck = JaChild<UICheckBoxMolecule>(children, 2);
    if (m_featureServices->IsFeatureSupported(feature(kJaFdi), true)) {
        m_fdiCheck = JaChild<UICheckBoxMolecule>(children, 3);
    }
    m_userIdEdit = JaChild<UIEditMolecule>(children, 0);
    m_accountIdEdit = JaChild<UIEditMolecule>(children, 1);
    m_standardAccountIdEdit = JaChild<UIEditMolecule>(children, 2);
    m_accountTypeCombo = JaChild<UIComboBoxMolecule>(children, 2);
}

void UIOtJobAccountingMolecule::initializeChildren(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    for (UIMolecule* child : {m_maskUserCheck, m_maskAccountCheck, m_saveIdsCheck, m_fdiCheck,
                              static_cast<UIMolecule*>(m_userIdEdit), m_accountTypeCombo,
                              static_cast<UIMolecule*>(m_accountIdEdit),
                              static_cast<UIMolecule*>(m_standardAccountIdEdit)}) {
        if (child != nullptr) child->initialize(dialog, font, boldFont, toolTips);
    }
}

void UIOtJobAccountingMolecule::layout(int x, int y, int w) {
    using UIChildPlacement::PlaceChild;
    PlaceChild(m_systemCombo, x, y, w);
    m_promptAt = POINT{x + 3, y + 29};
    PlaceChild(m_promptCombo, x + 7, y + 38, w - 7);
    PlaceChild(m_maskUserCheck, x + 9, y + 58, w - 9);
    PlaceChild(m_maskAccountCheck, x + 9, y + 71, w - 9);
    int b = m_fdiCheck != nullptr ? y + 89 : y + 84;
    PlaceChild(m_saveIdsCheck, x + 9, b, w - 9);
    if (m_fdiCheck != nullptr) {
        PlaceChild(m_fdiCheck, x + 9, b + 13, w - 9);
        b += 13;
    }
    m_idsAt = POINT{x + 3, b + 24};
    PlaceChild(m_userIdEdit, x + 7, b + 35, w - 7);
    PlaceChild(m_accountTypeCombo, x + 7, b + 61, w - 7);
    const int g = m_accountTypeCombo != nullptr ? b + 61 : b + 35;
    PlaceChild(m_accountIdEdit, x + 7, g + 27, w - 7);
    PlaceChild(m_standardAccountIdEdit, x + 7, g + 27, w - 7);
}

void UIOtJobAccountingMolecule::refreshVariant(int system) {
    const bool standardMode = m_accountTypeCombo != nullptr && system == ValueIds::kJobAccountingSystem_Standard;
    show(m_fdiCheck, system == ValueIds::kJobAccountingSystem_Standard);
    show(m_accountTypeCombo, system == ValueIds::kJobAccountingSystem_Standard);
    show(m_accountIdEdit, system != ValueIds::kJobAccountingSystem_None && !standardMode);
    show(m_standardAccountIdEdit, standardMode);
    mask(m_standardAccountIdEdit, optionValue(kJaMaskAccount) == ValueIds::kZdrvDevAccountingMaskAccountId_On);
    const int characters = system == ValueIds::kJobAccountingSystem_Network ? kJaWideLimit : kJaNarrowLimit;
    for (UIEditMolecule* edit : {m_userIdEdit, m_accountIdEdit, m_standardAccountIdEdit}) limit(edit, characters);
    if (m_accountIdEdit != nullptr && m_accountTypeCombo != nullptr) {
        const int x = m_accountTypeCombo->getX();
        const int y = m_accountTypeCombo->getY() + (system == ValueIds::kJobAccountingSystem_Standard ? 27 : 0);
        for (UIMolecule* edit : {static_cast<UIMolecule*>(m_accountIdEdit),
                                 static_cast<UIMolecule*>(m_standardAccountIdEdit)}) {
            if (edit != nullptr) edit->setPosition(x, y);
        }
    }
}

// ---- Wyr ----

UIWyrJobAccountingMolecule::UIWyrJobAccountingMolecule(const _UIMoleculeInitStruct& init)
    : UIJobAccountingMolecule(init) {
    assignChildren();
}

void UIWyrJobAccountingMolecule::assignChildren() {
    setSize(0, 199);
    const std::vector<UIMolecule*>& children = getChildren();
    m_saveIdsCheck = JaChild<UICheckBoxMolecule>(children, 0);
    m_maskUserCheck = JaChild<UICheckBoxMolecule>(children, 1);
    m_maskAccountCheck = JaChild<UICheckBoxMolecule>(children, 2);
    m_userIdEdit = JaChild<UIEditMolecule>(children, 0);
    m_accountIdEdit = JaChild<UIEditMolecule>(children, 1);
}

void UIWyrJobAccountingMolecule::initializeChildren(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    for (UIMolecule* child : {m_saveIdsCheck, m_maskUserCheck, m_maskAccountCheck,
                              static_cast<UIMolecule*>(m_userIdEdit), static_cast<UIMolecule*>(m_accountIdEdit)}) {
        if (child != nullptr) child->initialize(dialog, font, boldFont, toolTips);
    }
}

void UIWyrJobAccountingMolecule::layout(int x, int y, int w) {
    using UIChildPlacement::PlaceChild;
    PlaceChild(m_systemCombo, x, y, w);
    m_promptAt = POINT{x + 3, y + 29};
    PlaceChild(m_promptCombo, x + 7, y + 38, w - 7);
    PlaceChild(m_maskUserCheck, x + 14, y + 58, w - 9);
    PlaceChild(m_maskAccountCheck, x + 14, y + 70, w - 9);
    PlaceChild(m_saveIdsCheck, x + 14, y + 83, w - 9);
    m_idsAt = POINT{x + 3, y + 107};
    PlaceChild(m_userIdEdit, x + 7, y + 118, w - 7);
    PlaceChild(m_accountIdEdit, x + 7, y + 145, w - 7);
}

void UIWyrJobAccountingMolecule::refreshVariant(int) {
    limit(m_userIdEdit, kJaNarrowLimit);
    limit(m_accountIdEdit, kJaNarrowLimit);
}

// ---- Fe ----

UIFeJobAccountingMolecule::UIFeJobAccountingMolecule(const _UIMoleculeInitStruct& init)
    : UIJobAccountingMolecule(init),
      m_billingIdEdit(nullptr),
      m_userIdOptionButton(nullptr),
      m_userPasscodeEdit(nullptr),
      m_billingPasscodeEdit(nullptr) {
    assignChildren();
}

void UIFeJobAccountingMolecule::assignChildren() {
    setSize(0, 212);
    const std::vector<UIMolecule*>& children = getChildren();
    m_saveIdsCheck = JaChild<UICheckBoxMolecule>(children, 0);
    m_maskUserCheck = JaChild<UICheckBoxMolecule>(children, 1);
    m_maskAccountCheck = JaChild<UICheckBoxMolecule>(children, 2);
    m_userIdEdit = JaChild<UIFEAccountingEditMolecule>(children, 0);
    m_accountIdEdit = JaChild<UIFEAccountingEditMolecule>(children, 1);
    m_billingIdEdit = JaChild<UIFEAccountingEditMolecule>(children, 2);
    m_userIdOptionButton = JaChild<UIOptionBitmapButtonMolecule>(children, 0);
    m_userPasscodeEdit = JaChild<UIEditMolecule>(children, 0, &JaIsFeEdit);
    m_billingPasscodeEdit = JaChild<UIEditMolecule>(children, 1, &JaIsFeEdit);
}

void UIFeJobAccountingMolecule::initializeChildren(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    for (UIMolecule* child : {m_saveIdsCheck, m_maskUserCheck, m_maskAccountCheck,
                              static_cast<UIMolecule*>(m_userIdEdit), m_userIdOptionButton,
                              static_cast<UIMolecule*>(m_accountIdEdit), static_cast<UIMolecule*>(m_billingIdEdit),
                              static_cast<UIMolecule*>(m_userPasscodeEdit),
                              static_cast<UIMolecule*>(m_billingPasscodeEdit)}) {
        if (child != nullptr) child->initialize(dialog, font, boldFont, toolTips);
    }
    // Passcodes never show, whatever the page table's style says.
    mask(m_userPasscodeEdit, true);
    mask(m_billingPasscodeEdit, true);
}

void UIFeJobAccountingMolecule::layout(int x, int y, int w) {
    using UIChildPlacement::PlaceChild;
    const int e = (6 * w - 66) / 10;
    const int p = (3 * w - 33) / 10;
    PlaceChild(m_systemCombo, x, y, w);
    m_promptAt = POINT{x + 3, y + 29};
    PlaceChild(m_promptCombo, x + 7, y + 38, w - 7);
    PlaceChild(m_maskUserCheck, x + 9, y + 58, w - 9);
    PlaceChild(m_maskAccountCheck, x + 9, y + 71, w - 9);
    PlaceChild(m_saveIdsCheck, x + 9, y + 84, w - 9);
    m_idsAt = POINT{x + 3, y + 108};
    PlaceChild(m_userIdEdit, x + 7, y + 119, e - 16);
    PlaceChild(m_accountIdEdit, x + 7, y + 144, e);
    PlaceChild(m_userIdOptionButton, x + e - 7, y + 128, 14);
    PlaceChild(m_userPasscodeEdit, x + e + 11, y + 119, p);
    PlaceChild(m_billingIdEdit, x + 7, y + 169, e);
    PlaceChild(m_billingPasscodeEdit, x + e + 11, y + 169, p);
}

void UIFeJobAccountingMolecule::refreshVariant(int) {
    if (m_idsLabel != nullptr && m_idsDefinition != nullptr) {
        const int prompt = optionValue(kJaPrompt) == ValueIds::kZdrvDevAccountingPromptOption_Never ? kJaPromptNeverText
                                                                                                    : kJaPromptText;
        m_idsLabel->ITextControl::setText(m_idsDefinition->getLabel() + u" " + JaText(prompt));
    }
    // The user id follows its mask option alone (refresh): the lock of its
    // editing writes no text into it, so whatever it reads is the user's.
    mask(m_userPasscodeEdit, true);
    mask(m_billingPasscodeEdit, true);
}
