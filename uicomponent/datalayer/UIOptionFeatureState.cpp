/*
 * Marks the entries of a pick list against an option capability and picks the text behind a
 * feature's info button. An instance fetches the capability when constructed and answers its
 * message queries from that object until readCapability runs again; the static methods work on
 * what the caller passes or fetch what they need. buildItems marks the unspecified entry, then the
 * offered values, then the user-defined entry, and this order matters because the last step asks
 * whether the earlier ones found the current value.
 */
#include "uicomponent/datalayer/UIOptionFeatureState.h"

#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "utilities/ground/ZelorException.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr DataModelIds::tagValueEnum kPickUnspecified = ValueIds::kAny_Unspecified;
constexpr DataModelIds::tagValueEnum kPickUserDefined = static_cast<DataModelIds::tagValueEnum>(1);
constexpr DataModelIds::tagFeatureEnum kMediaSizeOption = FeatureIds::kZdrvMediaSizeOption;

// The first match wins, so later duplicates of a value are not reached through it. The pointer can
// go stale once items grows, which is why buildItems looks the entry up anew for each value.
UIListItem* FirstPickItemOf(std::vector<UIListItem>& items, DataModelIds::tagValueEnum value) {
    for (UIListItem& item : items) {
        if (item.value == value) return &item;
    }
    return nullptr;
}
}  // namespace

UIOptionFeatureState::UIOptionFeatureState(FeatureServices& services, const FeatureIdWithContext& feature)
    : m_feature(feature), m_services(services) {
    readCapability();
}

// Defined here because the header only forward-declares OptionCapability, and unique_ptr needs the
// full type to delete it.
UIOptionFeatureState::~UIOptionFeatureState() = default;

void UIOptionFeatureState::readCapability() {
    // The assignment destroys the previous capability, so pointers handed out by getCapability
    // before this call must not be used afterwards.
    m_capability = m_services.GetOptionFeature(m_feature).GetOptionCapabilities();
}

const InterpretedState* UIOptionFeatureState::getInterpretedState() const {
    return m_capability ? &m_capability->GetInterpretedState() : nullptr;
}

bool UIOptionFeatureState::optionHasRestrictionMessage(int value) const {
    if (!m_capability) return false;
    for (int i = 0; i < m_capability->GetNumberOfValues(); ++i) {
        const OptionWithState& option = m_capability->GetOptionWithState(static_cast<unsigned>(i));
        if (option.GetValueId().GetValueEnum() == value) return option.GetInterpretedState().HasCbrBtnMsg();
    }
    return false;
}

// The passed state is asked first, then the options of m_capability; without a capability only the
// state counts.
bool UIOptionFeatureState::hasInfoMessage(const InterpretedState& state) const {
    if (state.HasInfoBtnMsg()) return true;
    if (!m_capability) return false;
    for (int i = 0; i < m_capability->GetNumberOfValues(); ++i) {
        if (m_capability->GetOptionWithState(static_cast<unsigned>(i)).GetInterpretedState().HasInfoBtnMsg()) {
            return true;
        }
    }
    return false;
}

bool UIOptionFeatureState::hasRestrictionMessage(const InterpretedState& state) const {
    if (state.HasCbrBtnMsg()) return true;
    if (!m_capability) return false;
    for (int i = 0; i < m_capability->GetNumberOfValues(); ++i) {
        if (m_capability->GetOptionWithState(static_cast<unsigned>(i)).GetInterpretedState().HasCbrBtnMsg()) {
            return true;
        }
    }
    return false;
}

CZString UIOptionFeatureState::getInfoButtonText(bool restrictionsOnly) const {
    if (!m_capability) return CZString();
    const InterpretedState& state = m_capability->GetInterpretedState();
    if (restrictionsOnly) {
        const CZString text = state.GetCbrBtnMsg();
        return text.IsEmpty() ? m_capability->GetCombinedOptionCbrButtonMsg() : text;
    }
    // hasRestrictionMessage is also true when just an option is restricted. The feature's own
    // restriction text can then be empty and the options' combined texts are used instead; the
    // feature's information text is not considered in that case.
    CZString text = hasRestrictionMessage(state) ? state.GetCbrBtnMsg() : state.GetInfoBtnMsg();
    if (text.IsEmpty()) text = m_capability->GetCombinedOptionCbrButtonMsg();
    if (text.IsEmpty()) text = m_capability->GetCombinedOptionInfoButtonMsg();
    return text;
}

bool UIOptionFeatureState::FindOptionValueByDisplayString(FeatureServices& services,
                                                          const FeatureIdWithContext& feature, const CZString& text,
                                                          bool ignoreCase, CZString& displayString) {
    std::unique_ptr<const OptionCapability> capability = services.GetOptionFeature(feature).GetOptionCapabilities();
    if (!capability) return false;
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        const CZString shown = capability->GetOptionWithState(static_cast<unsigned>(i)).GetOptionDisplayString();
        if ((ignoreCase ? shown.CompareNoCase(text) : shown.Compare(text)) == 0) {
            // Written on a match alone, so the caller's string survives a false return. When two
            // options show the same text, the one with the lower index is taken.
            displayString = shown;
            return true;
        }
    }
    return false;
}

CZString UIOptionFeatureState::pageSizeText(FeatureServices& services, const ValueId& size) {
    // A ZelorException ends in an empty text rather than reaching the caller, so valueText can go
    // on to its other sources.
    try {
        MediaHandler& media = services.GetMediaHandlerRef();
        if (media.Exists(size)) return media.GetPageSize(size).GetDisplayString();
    } catch (const ZelorException&) {
        // No page sizes here.
    }
    return CZString();
}

CZString UIOptionFeatureState::valueText(FeatureServices& services, const UIDataDrivenStringGenerator* strings,
                                         const ValueId& value) {
    // A paper size shows its page-size text ("8.5 x 11", "A4"), not its keyword.
    if (value.IsAssociatedWithThisFeature(FeatureId(kMediaSizeOption))) {
        const CZString text = pageSizeText(services, value);
        if (!text.IsEmpty()) return text;
    }
    return strings != nullptr ? strings->valueText(value.GetValueEnum()) : value.GetDisplayString();
}

void UIOptionFeatureState::buildItems(std::vector<UIListItem>& items, const FeatureIdWithContext& feature,
                                      FeatureServices& services, const OptionCapability* capability, int listKind,
                                      bool addMissing, const UIDataDrivenStringGenerator* strings) {
    if (capability == nullptr) return;
    if (listKind != kComboOrList && listKind != kListBox && listKind != kRadioButtons && listKind != kMenu) {
        return;
    }
    ValueId current;  // 5001 until read
    const bool hasValue = services.GetOptionFeature(feature).GetValue(current, FeatureRef::UFAE_NO_ASSERT);
    bool currentFound = false;
    // With a required capability this step leaves an unspecified entry as it came. The entry is
    // looked up but not added here, even with addMissing.
    if (!capability->IsRequired()) {
        if (UIListItem* unspecified = FirstPickItemOf(items, kPickUnspecified)) {
            unspecified->supported = true;
            // A menu also disables the unspecified entry when the whole feature is disabled; the
            // other kinds go by the unspecified state alone.
            unspecified->enabled = !capability->GetUnspecifiedInterpretedState().IsDisabled() &&
                                   (listKind != kMenu || !capability->GetInterpretedState().IsDisabled());
            unspecified->selected = !hasValue;
            if (!hasValue) currentFound = true;
        }
    }
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        const OptionWithState& option = capability->GetOptionWithState(static_cast<unsigned>(i));
        const DataModelIds::tagValueEnum value = option.GetValueId().GetValueEnum();
        const bool selected = hasValue && current.GetValueEnum() == value;
        UIListItem* item = FirstPickItemOf(items, value);
        if (item == nullptr) {
            if (!addMissing) continue;
            // Growing the vector may move its elements, so item is taken from back() only
            // afterwards.
            items.emplace_back();
            item = &items.back();
            item->text = valueText(services, strings, option.GetValueId());
            item->value = value;
        } else if (item->text.IsEmpty()) {
            // A definition's option without a text of its own shows the value's.
            item->text = valueText(services, strings, option.GetValueId());
        }
        item->supported = true;
        item->enabled = !option.GetInterpretedState().IsDisabled();
        // Written for both outcomes, so an old selection on an offered value is cleared.
        item->selected = selected;
        if (selected) currentFound = true;
    }
    if (capability->SupportsUserDefinedValues()) {
        for (UIListItem& item : items) {
            if (item.value != kPickUserDefined) continue;
            item.supported = true;
            item.enabled = true;
            // Selected when the current value matched no entry so far: with 42 current and not
            // offered, entry 1 becomes the selected one. The second test covers a required
            // capability without a value, where the unspecified step was skipped and currentFound
            // is still false, but current is still 5001.
            item.selected = !currentFound && current.GetValueEnum() != kPickUnspecified;
        }
    }
}
