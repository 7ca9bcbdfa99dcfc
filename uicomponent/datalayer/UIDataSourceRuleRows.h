#pragma once
// The UI data source's own rule rows (members IntegrateSourceData and
// IntegrateLanFaxSourceData), a group of UIRuleRows (handlers/UIRuleRows.h).
#include "deviceinterface/DeviceRuleRows.h"
#include "uicomponent/ground/KqGuiApi.h"

namespace UIRuleRows {

extern const DeviceRuleRows::Group kDataSource;

}  // namespace UIRuleRows
