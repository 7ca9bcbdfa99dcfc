#pragma once
// UIDataValidator: checks on PSN_APPLY that a secure, stored or form job has
// the passcode, name or location it needs. A failing check tells the user
// why, opens the dialog that completes the setting and refuses the apply
// (the page's answer becomes PSNRET_INVALID). Every other message, and
// every other job type, passes without reading anything. Made on the stack
// for one notification; UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/ground/UIMessageHandler.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class IEventProcessor;

class UIDataValidator {
public:
    // Not owned.
    UIDataValidator(FeatureServices* features, IEventProcessor* eventProcessor);
    virtual ~UIDataValidator();

    // True when the apply may go on; on refusal the page's dialog result
    // and the message's result are already set.
    bool validateOnApply(const _UIWindowsMessage& message);

    bool validateSecurePrint(HWND page);
    bool validateSaveJob(HWND page);
    bool validatePersonalSavedPrint(HWND page);
    bool validateSavedPrint(HWND page);
    bool validateBackgroundForm(HWND page);

    // A passcode for the field (638 or 640) drawn from the system's secure
    // random source: four characters when four fit its limits, else its
    // minimum length, from its allowed characters. Empty when no drawn
    // passcode keeps the limits.
    static CZString SuggestPasscode(FeatureServices& features, int field);

private:
    // Stores the message, shows it (popup 247) and opens the dialog that
    // completes the setting; always false.
    bool report(HWND page, const CZString& message, int dialog);
    CZString passcode(int field) const;
    // The message of a passcode that fails field 640's limits.
    CZString savedPasscodeMessage(int digitsText, int otherText, bool withMaximum, int nameText) const;

    FeatureServices* m_features;
    IEventProcessor* m_eventProcessor;
};
