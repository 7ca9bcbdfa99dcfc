#pragma once
#include "datamodel/ground/ValueIds.h"
// The values of the device-connection feature that the device-data sources
// write and read.
namespace DeviceConnectionValues {}  // namespace DeviceConnectionValues
