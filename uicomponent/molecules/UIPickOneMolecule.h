#pragma once
// UIPickOneMolecule: the base of every molecule that lets the user choose
// one value of an option feature (combo and list boxes, the radio groups).
// It holds the bound feature (the wildcard feature 1 until a subclass reads
// its main control), the option-feature state made for it, the suppressed
// flag a pick-one radio sets while its own radio is off, availability and
// the info-button texts; the operations a pick-one radio drives its child
// through follow. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "datamodel/ground/ValueIds.h"

class UIControlData;
class UIOptionData;

class UIPickOneMolecule : public UIMolecule {
public:
    // The values of the option lists.
    static constexpr int kUnspecified = ValueIds::kAny_Unspecified;
    static constexpr int kUserDefined = 1;
    static constexpr int kFirstTypedValue = 10146;

    ~UIPickOneMolecule() override;

    // 0 when the feature is unsupported, hidden where the definition honours
    // that, or single-valued where it asks; else 1.
    int getAvailability() override;
    bool hasInfoMessage(const InterpretedState& state) override;
    bool hasRestrictionMessage(const InterpretedState& state) override;
    CZString getInfoButtonMessage(InfoButton* button) override;
    // The bound feature, and the dialogs (25, 26) and property sheets (35)
    // the offered options' actions open.
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;

    virtual FeatureIdWithContext getFeatureIdWithContext() const { return m_feature; }
    virtual void selectIndex(int index) = 0;
    // The notification code and control id of the selection, as the
    // control's WM_COMMAND carries them.
    virtual int getSelectionCode() = 0;
    virtual int getSelectionControlId() = 0;
    // The bound feature's current value; 5001 when it has none.
    virtual int getCurrentValue();
    virtual void setEnable(bool enable) = 0;
    // Enables, clears and shows by the feature's interpreted state; true
    // when the controls are enabled.
    virtual bool applyInterpretedState() = 0;
    virtual bool honoursHiddenState() { return false; }
    virtual const std::vector<UIOptionData>& getOptionDefinitions() const = 0;
    virtual bool hideWhenSingleValue() { return false; }

    bool isSuppressed() const { return m_suppressed; }
    void setSuppressed(bool suppressed) { m_suppressed = suppressed; }
    bool hasFeature() const;
    UIOptionFeatureState* getOptionFeatureState() const { return m_state.get(); }

protected:
    explicit UIPickOneMolecule(const _UIMoleculeInitStruct& init);

    // Binds the molecule to the control's feature and makes its state.
    void bindFeature(const UIControlData& control);
    // The capability offers fewer than two values.
    bool offersFewerThanTwoValues() const;
    // The shown text of an option: its display name for string kind 0.
    CZString optionText(const UIOptionData& option) const;
    // One unmarked entry per option definition, in definition order.
    std::vector<UIListItem> makeItems() const;
    const UIOptionData* findOptionOf(int value) const;
    // The read-only flag from the capability (not for a state-only feature).
    void readReadOnly();
    // The option's action: the dialog actions (25, 27, 35; 28 only with
    // calculated) when dialogs is set, the tray checks (55, 56) with trays.
    void runOptionAction(const UIOptionData* option, HWND window, bool dialogs, bool calculated, bool trays);
    // The feature's interpreted state disables the controls.
    bool stateDisables(const InterpretedState* state) const;

    FeatureIdWithContext m_feature;
    std::unique_ptr<UIOptionFeatureState> m_state;
    bool m_suppressed;
};
