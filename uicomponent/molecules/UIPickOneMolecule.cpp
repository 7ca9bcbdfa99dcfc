/*
 * Shared machinery for molecules bound to one option feature. A subclass calls bindFeature with
 * its main control, which sets the feature and creates the state object that availability, info
 * texts, the read-only flag and the setting collection then consult. The option definitions come
 * from the subclass through getOptionDefinitions, and list entries, lookups and collected dialogs
 * are derived from them. With the wildcard feature there is no state object, and the methods fall
 * back to neutral answers.
 */
#include "uicomponent/molecules/UIPickOneMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"

namespace {
// The collecting and the running of actions cover different kinds: collectSettingIds gathers 25,
// 26 and 35, while runOptionAction opens 25, 27, 28 and 35.
enum PickOneAction : int {
    kPickActionDialog = 25,
    kPickActionSettingsDialog = 26,
    kPickActionConditionalDialog = 27,
    kPickActionCalculatedDialog = 28,
    kPickActionPropertySheet = 35,
};
constexpr int kPickMaxSettingValue = 21000;
}  // namespace

UIPickOneMolecule::UIPickOneMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_feature(), m_suppressed(false) {}

UIPickOneMolecule::~UIPickOneMolecule() = default;

bool UIPickOneMolecule::hasFeature() const {
    return m_feature.GetFeatureId().GetFeatureEnum() != DataModelIds::FEATURE_ANY;
}

// May be called again: the old state is dropped even when the new control has no feature, so the
// state does not outlive the feature it was made for.
void UIPickOneMolecule::bindFeature(const UIControlData& control) {
    // As every molecule's feature: in the whole model, or in the container's
    // feature list when the definition asks for it.
    m_feature = control.getFeatureIdWithContext(getFeatures());
    m_state.reset();
    if (hasFeature()) m_state = std::make_unique<UIOptionFeatureState>(*m_featureServices, m_feature);
}

// UIPickOneRadioMolecule asks this straight after creating a child, so a subclass has to be bound
// by the end of its construction. Unbound, it would answer 1 without any check.
int UIPickOneMolecule::getAvailability() {
    if (!hasFeature()) return 1;
    if (!m_featureServices->IsFeatureSupported(m_feature, true)) return 0;
    if (honoursHiddenState() && m_state) {
        const InterpretedState* state = m_state->getInterpretedState();
        if (state != nullptr && state->IsHidden()) return 0;
    }
    if (hideWhenSingleValue()) return 0;
    return 1;
}

bool UIPickOneMolecule::offersFewerThanTwoValues() const {
    const OptionCapability* capability = m_state ? m_state->getCapability() : nullptr;
    // No state or no capability counts as too few: null and 1 give true, 2 gives false.
    return capability == nullptr || capability->GetNumberOfValues() < 2;
}

bool UIPickOneMolecule::hasInfoMessage(const InterpretedState& state) {
    return m_state ? m_state->hasInfoMessage(state) : state.HasInfoBtnMsg();
}

bool UIPickOneMolecule::hasRestrictionMessage(const InterpretedState& state) {
    return m_state ? m_state->hasRestrictionMessage(state) : state.HasCbrBtnMsg();
}

CZString UIPickOneMolecule::getInfoButtonMessage(InfoButton* button) {
    if (!m_state) return UIMolecule::getInfoButtonMessage(button);
    // The capability is read before the text is requested; keep this order, as the text is taken
    // from the same state object.
    m_state->readCapability();
    return m_state->getInfoButtonText();
}

void UIPickOneMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                          std::set<DialogId>& propertySheets) {
    if (!hasFeature()) return;
    // The feature is recorded even when there is no capability; in that case no option's dialog is
    // added.
    settings.InsertSetting(m_feature);
    const OptionCapability* capability = m_state ? m_state->getCapability() : nullptr;
    for (const UIOptionData& option : getOptionDefinitions()) {
        const int value = option.getValue();
        // Both ends are included, so 21000 passes and 21001 is skipped. Values outside the range
        // are not looked up in the capability at all.
        if (value < kUnspecified || value > kPickMaxSettingValue) continue;
        if (capability == nullptr || !capability->ValueIsSupported(ValueId(option.getValue()))) continue;
        if (option.getActionKind() == kPickActionDialog || option.getActionKind() == kPickActionSettingsDialog) {
            dialogs.insert(option.getActionArgument());
        }
        if (option.getActionKind() == kPickActionPropertySheet) propertySheets.insert(option.getActionArgument());
    }
}

int UIPickOneMolecule::getCurrentValue() {
    ValueId value;  // 5001 until read
    // The result of GetValue is ignored on purpose of the default: a failed read, like a missing
    // feature, returns the value a fresh ValueId holds.
    if (hasFeature()) m_featureServices->GetOptionFeature(m_feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value.GetValueEnum();
}

// The option's text by its string kind; a kind without a rule keeps the
// definition's display name.
CZString UIPickOneMolecule::optionText(const UIOptionData& option) const {
    if (m_stringGenerator == nullptr) return option.getText();
    const CZString text = m_stringGenerator->getProductSpecificString(m_features, option);
    return text.IsEmpty() ? option.getText() : text;
}

// Entries are not filtered by the capability, so entry n belongs to option definition n and an
// index can be used for both.
std::vector<UIListItem> UIPickOneMolecule::makeItems() const {
    std::vector<UIListItem> items;
    for (const UIOptionData& option : getOptionDefinitions()) {
        UIListItem item;
        item.text = optionText(option);
        item.value = option.getValue();
        item.pictureFlags = option.getPictureFlags();
        item.enabled = true;
        items.push_back(item);
    }
    return items;
}

// Returns a pointer into the subclass's vector, valid only while that vector is unchanged. The
// first match wins for duplicates, and null, which runOptionAction accepts, means the value is not
// listed.
const UIOptionData* UIPickOneMolecule::findOptionOf(int value) const {
    for (const UIOptionData& option : getOptionDefinitions()) {
        if (option.getValue() == value) return &option;
    }
    return nullptr;
}

void UIPickOneMolecule::readReadOnly() {
    // Without a capability the read-only flag keeps its previous value.
    if (!hasFeature() || !m_state || m_state->getCapability() == nullptr) return;
    const OptionCapability& capability = *m_state->getCapability();
    setReadOnly(capability.IsReadOnly() && !capability.IsStateOnlyFeature());
}

// Any one reason is enough. A null state adds none, but read-only and suppressed still disable,
// which is how a radio that is off greys its child.
bool UIPickOneMolecule::stateDisables(const InterpretedState* state) const {
    return m_readOnly || m_suppressed || (state != nullptr && state->IsDisabled());
}

// The flags let a caller choose which actions may run; a kind whose flag is off, or that has no
// case, does nothing.
void UIPickOneMolecule::runOptionAction(const UIOptionData* option, HWND window, bool dialogs, bool calculated,
                                        bool trays) {
    if (option == nullptr || m_eventProcessor == nullptr) return;
    const DialogId key = option->getActionArgument();
    switch (option->getActionKind()) {
        case kPickActionDialog:
            if (dialogs) m_eventProcessor->displayDialog(key, m_features, window);
            break;
        case kPickActionConditionalDialog:
            if (dialogs) m_eventProcessor->displayConditionalDialog(key, m_features, window);
            break;
        case kPickActionCalculatedDialog:
            if (dialogs && calculated) m_eventProcessor->calculateAndDisplayDialog(key, m_features, window);
            break;
        case kPickActionPropertySheet:
            if (dialogs) m_eventProcessor->displayPropertySheet(key, m_features, window, nullptr);
            break;
        case kButtonCheckTrayInUse:
        case kButtonCheckTrayInUseToo:
            if (trays) {
                // The tray checks pass the bound feature, not the option's action argument.
                m_eventProcessor->notifyDataModel(static_cast<ButtonAction>(option->getActionKind()), m_feature,
                                                  nullptr, window);
            }
            break;
        default:
            break;
    }
}
