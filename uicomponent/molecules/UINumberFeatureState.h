#pragma once
// UINumberFeatureState: what the number molecules (spins, ranges, sliders,
// custom sizes and colours) read of a feature's capabilities at one moment:
// whether it is supported, required or read-only, its interpreted state and
// whether it holds a value. The wildcard feature reads as supported,
// enabled, visible and specified. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "platform/windows/WinUser.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"

class CapabilitiesNode;
class FeatureChangeNotification;
class ListOfFeaturesRef;
class UICheckBoxControl;
class UIControlData;
class UIDataDrivenStringGenerator;
class UIServices;
class FeatureServices;
class INotification;
class InterpretedState;
class UIToolTips;

class UINumberFeatureState {
public:
    UINumberFeatureState(FeatureServices& services, const FeatureIdWithContext& feature);
    ~UINumberFeatureState();
    UINumberFeatureState(const UINumberFeatureState&) = delete;
    UINumberFeatureState& operator=(const UINumberFeatureState&) = delete;

    static bool IsNoFeature(const FeatureIdWithContext& feature);
    // The feature changes a notification carries, alone or in a bundle.
    static std::vector<const FeatureChangeNotification*> FeatureChanges(const INotification& notification);
    // Whether one of them is of that settings instance and, unless
    // change is 0, of that kind, and, when feature is given, of it.
    static bool HasChange(const INotification& notification, int instance, int change,
                          const FeatureIdWithContext* feature = nullptr);
    // A text definition's (kind 12) text: its string kind's, its label as
    // the default, or the label.
    static CZString LabelText(const UIControlData& text, UIDataDrivenStringGenerator* strings,
                              const ListOfFeaturesRef& features);
    // The check box of a check definition (kind 6: word 1 label, word 5
    // string kind), its label's tooltip shown when the label is cut off.
    static UICheckBoxControl* MakeCheckBox(HWND dialog, int id, UIServices& services, HFONT font, HFONT boldFont,
                                           POINT at, SIZE size, const UIControlData& check,
                                           UIDataDrivenStringGenerator* strings, const ListOfFeaturesRef& features,
                                           UIToolTips* tips);
    // The integer feature's declared range; a feature without one reads as
    // the whole integer range, which declares nothing (false).
    static bool DeclaredIntegerRange(FeatureServices& services, const FeatureIdWithContext& feature, int& lower,
                                     int& upper);
    // Where an arrow's step from a value to another lands on an integer
    // feature whose ranges leave gaps: the value itself when one of the
    // ranges holds it (or none is declared), else the nearest value beyond
    // it, in the step's direction, that a range holds; from when no range
    // lies that way.
    static int HeldStep(FeatureServices& services, const FeatureIdWithContext& feature, int from, int to);
    // The tooltip of a control record's text number (0: none).
    static void AddTip(UIToolTips* tips, HWND control, int textNumber);

    bool isNoFeature() const { return m_capabilities == nullptr; }
    // Read-only and not a state-only feature.
    bool isReadOnly() const;
    bool isRequired() const;
    bool isDisabled() const;
    bool isHidden() const;
    bool isCleared() const;
    // Not read-only and not disabled.
    bool isEnabled() const { return !isReadOnly() && !isDisabled(); }
    bool isSpecified() const { return m_specified; }
    // Null for the wildcard feature.
    const InterpretedState* getInterpretedState() const;

private:
    std::unique_ptr<CapabilitiesNode> m_capabilities;
    bool m_specified;
};
