#pragma once
// UIRuleRows: the UI's rule members as numbers, written by scripts/gen_rows.py
// from uicomponent/rules/ (one group per generated file, in the layout of
// DeviceRuleRows.h); DeviceRuleRunner hands them over.
#include "deviceinterface/DeviceRuleRows.h"
#include "uicomponent/KqGuiApi.h"

namespace UIRuleRows {

// The UI data source's own rows: members IntegrateSourceData and
// IntegrateLanFaxSourceData.
extern KQGUI_API const DeviceRuleRows::Group kDataSource;
// The natural-language colour data source's rows: member
// IntegrateNaturalLanguageRules.
extern KQGUI_API const DeviceRuleRows::Group kNaturalLanguageColor;

}  // namespace UIRuleRows
