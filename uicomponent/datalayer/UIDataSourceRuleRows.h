#pragma once
// The UI data source's rule rows, groups of UIRuleRows (handlers/UIRuleRows.h,
// written from uicomponent/rules/): its own (members IntegrateSourceData and
// IntegrateLanFaxSourceData) and the UI constraint tables its
// AddUIConstraints and AddColorRestrictionUIConstraints run.
#include "deviceinterface/DeviceRuleRows.h"
#include "uicomponent/ground/KqGuiApi.h"

namespace UIRuleRows {

extern const DeviceRuleRows::Group kDataSource;
// The tables every family gets: the dispatcher AddUIConstraints, the common
// tables and shared groups, and the colour-restriction rows.
extern const DeviceRuleRows::Group kCommon;
// Every group of UIRuleRows, in the order of members.tsv, for the calls
// across groups.
extern const DeviceRuleRows::Group* const kGroups[];
extern const int kGroupCount;

}  // namespace UIRuleRows
