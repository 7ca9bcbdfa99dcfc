#pragma once
// The values of the device-connection feature that the device-data sources
// write and read.
namespace DeviceConnectionValues {
enum : int {
    kConnectionNone = 8200,
    kConnected = 8201,
    kConnectedWithData = 8202,
    kDisconnected = 8203,
};
}  // namespace DeviceConnectionValues
