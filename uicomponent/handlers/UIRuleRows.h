#pragma once
// UIRuleRows: the UI's rule members as numbers, written by scripts/gen_rows.py
// from uicomponent/rules/ (one group per generated file, in the layout of
// DeviceRuleRows.h); DeviceRuleRunner hands them over, with kGroups for the
// calls across groups.
#include "deviceinterface/DeviceRuleRows.h"
#include "uicomponent/datalayer/UIDataSourceRuleRows.h"
#include "uicomponent/ground/KqGuiApi.h"

namespace UIRuleRows {

// kDataSource, the UI data source's own rows, kCommon, the UI constraint
// tables every family gets, and kGroups with kGroupCount, every group in the
// order of members.tsv, are declared beside the data source that runs them.

// The family tables.
extern const DeviceRuleRows::Group kQuenta;
extern const DeviceRuleRows::Group kCaldris;
extern const DeviceRuleRows::Group kOstrel;
extern const DeviceRuleRows::Group kFennic;
extern const DeviceRuleRows::Group kQuillSP;
// The natural-language colour data source's rows: member
// IntegrateNaturalLanguageRules.
extern const DeviceRuleRows::Group kNaturalLanguageColor;

}  // namespace UIRuleRows
