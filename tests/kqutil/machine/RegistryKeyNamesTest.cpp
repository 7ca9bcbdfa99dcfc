#include <gtest/gtest.h>

#include <string>
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/HostContext.h"
#include "platform/registry/WinRegistry.h"

namespace registry_key_names_test {

using namespace ZelorUtilities;

namespace {
std::u16string S(const CZString& text) { return text.c_str(); }
}  // namespace

TEST(RegistryKeyNamesTest, PortKey) {
    struct Case {
        const WCHAR* port;
        const WCHAR* key;
    };
    const Case cases[] = {
        {u"IP_10.0.0.1", u"PrinterPorts\\IP_10.0.0.1"},
        {u"\\\\srv\\port,x", u"PrinterPorts\\//srv/port"},
        {u"", u"PrinterPorts"},
        {u",tail", u"PrinterPorts\\"},
        {u"USB001", u"PrinterPorts\\USB001"},
    };
    for (const Case& c : cases) EXPECT_EQ(S(ConvertPortNameToRegistryKey(c.port)), c.key) << S(c.port).size();
}

TEST(RegistryKeyNamesTest, PrinterKeyAndFileName) {
    struct Case {
        const WCHAR* printer;
        const WCHAR* key;
        const WCHAR* fileName;
    };
    const Case cases[] = {
        {u"\\\\Srv\\Color:1", u"//Srv/Color:1", u"__srv_color_1"},
        {u"Office Printer,winspool,Ne01:", u"Office Printer", u"office printer"},
        {u"HTTP://Host/Printers/Q?", u"HTTP://Host/Printers/Q?", u"http_host_printers_q_"},
        {u"a\"b<c>d|e", u"a\"b<c>d|e", u"a_b_c_d_e"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(ConvertPrinterNameToRegistryKey(c.printer, nullptr)), c.key);
        EXPECT_EQ(S(ConvertPrinterNameToFilenameCompatible(c.printer, nullptr)), c.fileName);
    }
}

TEST(RegistryKeyNamesTest, PrinterAndPortKey) {
    EXPECT_EQ(S(CombinePrinterNameAndPortIntoRegistryKey(u"\\\\srv\\q", u"IP_1,x", nullptr)),
              u"//srv/q\\PrinterPorts\\IP_1");
    EXPECT_EQ(S(CombinePrinterNameAndPortIntoRegistryKey(u"", u"LPT1:", nullptr)), u"PrinterPorts\\LPT1:");
    EXPECT_EQ(S(CombinePrinterNameAndPortIntoRegistryKey(u"Q", u"", nullptr)), u"Q\\PrinterPorts");
}

TEST(RegistryKeyNamesTest, HiveFollowsTheHostContext) {
    struct Case {
        PlatformHostContext context;
        HKEY hive;
    };
    const Case cases[] = {
        {PlatformHostContext::Spooler, HKEY_LOCAL_MACHINE},
        {PlatformHostContext::Application, HKEY_CURRENT_USER},
        {PlatformHostContext::PrintHost, HKEY_CURRENT_USER},
        {PlatformHostContext::Service, HKEY_CURRENT_USER},
    };
    for (const Case& c : cases) {
        PlatformSetHostContext(c.context);
        EXPECT_EQ(GetRegistryHiveByContext(), c.hive) << static_cast<int>(c.context);
    }
    PlatformResetHostContext();
}

}  // namespace registry_key_names_test
