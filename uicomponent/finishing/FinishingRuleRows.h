#pragma once
// FinishingRuleRows: the finishing helpers' rule members as numbers, written
// by scripts/gen_rows.py from uicomponent/finishing/rules/ in the layout of
// DeviceRuleRows.h (with its finishing forms); DeviceRuleRunner hands them
// over with the running helper as GateFacts.
#include "deviceinterface/DeviceRuleRows.h"
#include "uicomponent/ground/KqGuiApi.h"

namespace FinishingRuleRows {

// The rule operations FinishingCommonSync ... FinishingMultiRestriction and
// the row builders they call.
extern const DeviceRuleRows::Group kFinishing;

}  // namespace FinishingRuleRows
