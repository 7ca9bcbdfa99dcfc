#pragma once
// UIRuleRows: the UI's rule members as numbers, written by scripts/gen_rows.py
// from uicomponent/rules/ (one group per generated file, in the layout of
// DeviceRuleRows.h); DeviceRuleRunner hands them over, with kGroups for the
// calls across groups.
#include "deviceinterface/DeviceRuleRows.h"
#include "uicomponent/datalayer/UIDataSourceRuleRows.h"
#include "uicomponent/ground/KqGuiApi.h"

namespace UIRuleRows {

// kDataSource, the UI data source's own rows, is declared beside it.
// The UI constraint tables every family gets: the dispatcher AddUIConstraints,
// the common tables and shared groups, and the colour-restriction rows.
extern const DeviceRuleRows::Group kCommon;
// The family tables.
extern const DeviceRuleRows::Group kQuenta;
extern const DeviceRuleRows::Group kCaldris;
extern const DeviceRuleRows::Group kOstrel;
extern const DeviceRuleRows::Group kFennic;
extern const DeviceRuleRows::Group kQuillSP;

// Every group above, in the order of members.tsv.
extern const DeviceRuleRows::Group* const kGroups[];
extern const int kGroupCount;
// The natural-language colour data source's rows: member
// IntegrateNaturalLanguageRules.
extern const DeviceRuleRows::Group kNaturalLanguageColor;

}  // namespace UIRuleRows
