#pragma once
// The device status tests' machine and printers: one queue per model of
// each controller family and "TONERTYPE" layout, and snmpd playing a
// printer from override lines, each agent on a loopback address of the
// test's own network namespace.
#include <map>
#include <string>
#include <vector>
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/support/SnmpPeers.h"

namespace statustest {

// Queue name, controller family code, platform version, toner layout, extra product lines.
struct StatusModel {
    const char* queue;
    const char* family;
    const char* platform;
    const char* tonerType;
    const char* extra;
};

inline const std::vector<StatusModel>& Models() {
    static const std::vector<StatusModel> models = {
        {"Q31", "M", "3.1", "ColorKCMY_Order", ""},
        {"Q35", "M", "3.5", "ColorKCMY_Order", ""},
        {"QBW", "M", "3.5", "QuentaBW", ""},
        {"KCMY", "E", "3.5", "ColorKCMY_Order", ""},
        {"KYMC", "E", "3.5", "ColorKYMC_Order", ""},
        {"KKCMY", "E", "3.5", "ColorKKCMY_Order", ""},
        {"Mono", "E", "3.5", "MonoSingleBlack", ""},
        {"Double", "E", "3.5", "SpecialCaseMonoDoubleBlack", ""},
        {"ColorOnOff", "E", "3.5", "ColorOnOff", ""},
        {"MonoOnOff", "E", "3.5", "MonoOnOff", ""},
        {"NoToner", "E", "3.5", "StatusButNoToner", ""},
        {"NoMore", "E", "3.5", "NoMoreStatus", ""},
        {"Fennic", "G", "3.5", "ColorKCMY_Order", ""},
        {"QuillSP", "D", "3.5", "ColorKCMY_Order", ""},
        {"Caldris", "Y", "3.5", "ColorKCMY_Order", ""},
        {"ZBDS", "M", "3.5", "ColorKCMY_Order", "ZBDS_SUPPORT:yes\r\n"},
    };
    return models;
}

inline std::string ModelsMap() {
    std::string map;
    for (const StatusModel& m : Models())
        map += std::string("Model:Status ") + m.queue + "\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:" + m.family +
               "\r\nPLATFORMVERSION:" + m.platform + "\r\nTONERTYPE:" + m.tonerType + "\r\n" + m.extra;
    return map;
}

inline std::map<std::string, std::string> ModelQueues() {
    std::map<std::string, std::string> queues;
    for (const StatusModel& m : Models()) queues[m.queue] = std::string("Status ") + m.queue;
    return queues;
}

class StatusMachine : public devsrctest::DeviceMachine {
public:
    StatusMachine() : DeviceMachine(ModelsMap(), ModelQueues()) {}
};

// snmpd override lines.
inline std::string Int(const std::string& oid, long value) {
    return "override ." + oid + " integer " + std::to_string(value) + "\n";
}
inline std::string Text(const std::string& oid, const std::string& text) {
    return "override ." + oid + " octet_str \"" + text + "\"\n";
}
// Octets given in hexadecimal ("0602").
inline std::string Octets(const std::string& oid, const std::string& hex) {
    return "override ." + oid + " octet_str 0x" + hex + "\n";
}
inline std::string Oid(const std::string& oid, const std::string& value) {
    return "override ." + oid + " object_id ." + value + "\n";
}

// snmpd at address:161 answering the lines (and the simulated printer's
// identification); a peer that cannot start fails the test.
inline bool StartAgent(kqtest::SnmpAgent& agent, const std::string& folder, const std::string& name,
                       const std::string& address, const std::string& lines,
                       std::vector<std::pair<int, int>> deviceTypes = {{1, 5}}) {
    kqtest::SimulatedPrinter printer;
    printer.deviceTypes = std::move(deviceTypes);
    printer.extra = lines;
    const bool started = agent.StartPrinter(folder, name, address, printer);
    EXPECT_TRUE(started) << agent.Error();
    return started;
}

}  // namespace statustest
