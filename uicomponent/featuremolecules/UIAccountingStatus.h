#pragma once
// What the accounting molecules share: whether the device's accounting
// prompt (240) is "never", so that entries are required in the driver, the
// status label at the right end of a molecule's first row that says so,
// and the watching of the settings it follows. Internal to kqgui.
#include <initializer_list>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "platform/gdi/WinGdi.h"
#include "datamodel/ground/FeatureIds.h"

class CZString;
class FeatureServices;
class INotification;
class IObserver;
class UIServices;
class UITextControl;

namespace UIAccountingStatus {

// The feature at the top level, without context.
FeatureIdWithContext TopLevel(int feature);
// The option's value number; 5001 without a value.
int OptionValue(FeatureServices& services, int feature);
// True while the device never prompts: the entries are required now.
bool PromptIsNever(FeatureServices& services);
// Whether the entry bound to feature is required now (244 and 245 only).
bool IsRequired(FeatureServices& services, int feature);

// Whether an entry is acceptable while the device prompts: only a text of
// spaces alone is refused, and only while the feature is enabled.
bool AcceptsPromptedEntry(FeatureServices& services, const FeatureIdWithContext& bound, const CZString& text);

// The right-aligned label, 80 by 8, at (x + width - 80, y).
UITextControl* MakeStatusLabel(HWND dialog, int id, UIServices& services, HFONT font, HFONT boldFont, int x, int y,
                               int width);
// The label's text: "required now" or "asked for when printing".
void SetStatusText(UITextControl* label, bool required);

// Registers (or unregisters) observer for each feature in the current
// settings.
void Watch(FeatureServices& services, IObserver& observer, std::initializer_list<int> features, bool watch);
// The number of changes of the current settings in notification whose
// setting is one of features.
int CountChanges(const INotification& notification, std::initializer_list<int> features);

}  // namespace UIAccountingStatus
