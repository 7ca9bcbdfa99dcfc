#pragma once
// UIOptionFeatureState: the option capability of one option feature, read
// through the feature services, and buildItems, which marks a pick list's
// entries against it: which values are offered (supported), which may be
// chosen (enabled) and which holds the current value (selected).
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class InterpretedState;
class OptionCapability;
class UIDataDrivenStringGenerator;
class ValueId;

// One entry of a pick list while it is built.
struct UIListItem {
    CZString text;
    DataModelIds::tagValueEnum value = static_cast<DataModelIds::tagValueEnum>(0);
    int word = 0;
    // Bit 0: skipped when a picture cycles the selection.
    int pictureFlags = 0;
    unsigned char mark = 0;
    bool supported = false;
    bool enabled = false;
    bool selected = false;
};

class UIOptionFeatureState {
public:
    // The list kinds buildItems serves.
    enum ListKind : int { kComboOrList = 5, kListBox = 6, kRadioButtons = 8, kMenu = 23 };

    // Reads the capability at once; the services are not owned.
    UIOptionFeatureState(FeatureServices& services, const FeatureIdWithContext& feature);
    ~UIOptionFeatureState();
    UIOptionFeatureState(const UIOptionFeatureState&) = delete;
    UIOptionFeatureState& operator=(const UIOptionFeatureState&) = delete;

    void readCapability();
    // Null when the feature has no option capability.
    const OptionCapability* getCapability() const { return m_capability.get(); }
    // Of the capability node; null without one.
    const InterpretedState* getInterpretedState() const;
    // The offered value's option carries a restriction message.
    bool optionHasRestrictionMessage(int value) const;
    // The state's message, or one of any offered option.
    bool hasInfoMessage(const InterpretedState& state) const;
    bool hasRestrictionMessage(const InterpretedState& state) const;
    // The feature's restriction message when it or an option has one, else
    // its information message; when that is empty, the options' combined
    // restriction message, then their combined information message. With
    // restrictionsOnly: the feature's restriction message, else the
    // options' combined one.
    CZString getInfoButtonText(bool restrictionsOnly = false) const;

    // True when an offered value of the feature shows text (without case
    // when ignoreCase); displayString then holds the value's own spelling.
    static bool FindOptionValueByDisplayString(FeatureServices& services, const FeatureIdWithContext& feature,
                                               const CZString& text, bool ignoreCase, CZString& displayString);

    // The page-size text of a paper size ("8.5 x 11", "210 x 297 mm"); empty
    // when the media handler has none for it.
    static CZString pageSizeText(FeatureServices& services, const ValueId& size);

    // The text a list shows for an offered value without a definition text
    // of its own: a paper size's page-size text, else the value text of
    // strings (the product's wording, else the display string).
    static CZString valueText(FeatureServices& services, const UIDataDrivenStringGenerator* strings,
                              const ValueId& value);

    // Marks items against capability (the unspecified entry 5001 unless the
    // capability is required, each offered value, the user-defined entry 1
    // when user-defined values are allowed); with addMissing, offered values
    // no item has are appended. Other list kinds, or no capability, leave
    // items alone.
    static void buildItems(std::vector<UIListItem>& items, const FeatureIdWithContext& feature,
                           FeatureServices& services, const OptionCapability* capability, int listKind,
                           bool addMissing, const UIDataDrivenStringGenerator* strings = nullptr);

private:
    FeatureIdWithContext m_feature;
    FeatureServices& m_services;
    std::unique_ptr<const OptionCapability> m_capability;
};
