// Writes a device setting into a queue's printer data and reads it back.
//
//   device_settings [queue]        (default queue: "Example")
//
// Runs on the machine KQ_MACHINE_ROOT names, seeded from the file
// KQ_MACHINE_SEED names (machine.txt beside this file describes one queue);
// the identity (KQ_IDENTITY) must be allowed to change the queue: an
// administrator, which the seed's user "operator" is. Exits non-zero when
// the queue cannot be opened, the value cannot be written (the cause, a full
// disk among them, said) or the value read back differs.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "environment/DeviceSettingsManager.h"
#include "environment/Printer.h"
#include "platform/system/MachineRoot.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

#include "ExampleText.h"

namespace {

// The device setting written: the address the user entered for the device.
const AttributeBytesFeatureId kAddressSetting(257);
const WCHAR kAddress[] = u"192.0.2.10";

std::string Text(const CZString& text) { return Utf8(text); }

// The queue opened, or none after saying why.
std::unique_ptr<Printer> Open(const CZString& queue, bool allAccess) {
    try {
        return std::make_unique<Printer>(queue, allAccess);
    } catch (const std::exception& e) {
        const std::string name = Text(queue);
        const bool blank = name.find_first_not_of(" \t") == std::string::npos;
        PrintFailure("cannot open queue \"" + name + "\"" + (allAccess ? " to change it" : "") + " on the machine " +
                     PlatformMachineRoot() + " (" +
                     (blank ? "an empty name names no queue"
                            : "does the machine KQ_MACHINE_SEED describes have it") +
                     (allAccess && !blank ? ", and may the identity KQ_IDENTITY change it?" : blank ? "" : "?") +
                     "): " + CauseOf(e));
        return nullptr;
    }
}

int Run(const CZString& queue) {
    std::printf("machine root: %s\n", PlatformMachineRoot().c_str());

    {
        const std::unique_ptr<Printer> printer = Open(queue, true);
        if (!printer) return 1;
        AttributeBytesIndexedList settings;
        settings.SetAttributeBytes(kAddressSetting, AttributeBytesStringValue(CZString(kAddress)));
        AttributeBytesRawList records;
        records.ImportFromIndexedList(settings);
        DeviceSettingsManager writer(*printer);
        SetLastError(ERROR_SUCCESS);
        writer.SaveUpdatedDeviceSettingsFromDataModel(records);
        // The manager leaves a failed write's cause in the thread's last error.
        const DWORD failure = GetLastError();
        if (failure != ERROR_SUCCESS) {
            PrintFailure("cannot write device setting " + std::to_string(kAddressSetting.GetFeatureId()) +
                         " into the printer data of queue \"" + Text(queue) + "\": " + SystemText(failure));
            return 1;
        }
        std::printf("wrote device setting %ld = \"%s\" into the printer data of queue \"%s\"\n",
                    static_cast<long>(kAddressSetting.GetFeatureId()), Text(CZString(kAddress)).data(),
                    Text(queue).data());
    }

    // A new handle and a new manager: what is read comes from the store.
    const std::unique_ptr<Printer> printer = Open(queue, false);
    if (!printer) return 1;
    DeviceSettingsManager reader(*printer);
    ByteBuffer stored;
    ULONG crc = 0;
    if (!reader.GetDeviceSettingsDataFromStorage(stored, crc)) {
        const DWORD cause = GetLastError();
        PrintFailure("queue \"" + Text(queue) + "\" has no device settings after writing them" +
                     (cause != ERROR_SUCCESS ? ": " + SystemText(cause) : std::string()));
        return 1;
    }
    std::printf("stored value \"PrinterDriverData\\ZlrDeviceSettings\": %zu bytes, CRC-32 %08lx\n",
                stored.size(), static_cast<unsigned long>(crc));

    bool specified = false;
    const CZString read = reader.GetStringValueFromAttributeBytes(kAddressSetting, &specified);
    if (!specified || read != kAddress) {
        PrintFailure("device setting " + std::to_string(kAddressSetting.GetFeatureId()) + " read back as \"" +
                     Text(read) + "\"" + (specified ? "" : " (not set)") + ", written \"" + Text(CZString(kAddress)) +
                     "\"");
        return 1;
    }
    std::printf("read device setting %ld back: \"%s\"\n", static_cast<long>(kAddressSetting.GetFeatureId()),
                Text(read).data());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ExampleArguments arguments = ReadExampleArguments(argc, argv, false);
    if (arguments.help) {
        std::printf("usage: %s [queue]\n"
                    "Writes a device setting into the printer data of the queue (default \"Example\") and reads it\n"
                    "back through a new handle. The machine is the folder KQ_MACHINE_ROOT names, seeded once from\n"
                    "the file KQ_MACHINE_SEED names; KQ_IDENTITY is the user (\"[DOMAIN\\]name[,admin]\").\n",
                    argv[0]);
        return 0;
    }
    if (!arguments.fault.empty() || arguments.positional.size() > 1) {
        if (!arguments.fault.empty()) std::fprintf(stderr, "error: %s\n", arguments.fault.c_str());
        std::fprintf(stderr, "usage: %s [queue]\n", argv[0]);
        return 2;
    }
    try {
        return Run(arguments.positional.empty() ? CZString("Example") : FromUtf8(arguments.positional[0]));
    } catch (const std::exception& e) {
        PrintFailure(CauseOf(e));
        return 1;
    }
}
