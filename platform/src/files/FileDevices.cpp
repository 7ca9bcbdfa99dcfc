// The devices installed for the file calls.
#include "platform/src/files/FileDevices.h"

namespace kqplatform {
namespace {

// Constant-initialized, so an installation from any source's load-time code
// finds it ready.
FileDevice g_fileDevices[2];

}  // namespace

void InstallFileDevice(FileDeviceKind kind, const FileDevice& device) {
    g_fileDevices[static_cast<int>(kind)] = device;
}

const FileDevice& InstalledFileDevice(FileDeviceKind kind) { return g_fileDevices[static_cast<int>(kind)]; }

}  // namespace kqplatform
