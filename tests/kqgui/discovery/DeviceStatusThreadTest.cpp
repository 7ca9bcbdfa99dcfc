// The status thread of a discovery list element against printers played by
// snmpd in a network namespace of the test's own (the maker's model read
// over SNMP, another maker's printer, an address nothing answers, a USB
// printer) and the maker's HTTP/XML status service (peers.py device), and
// the status document read as the thread reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "tests/kqgui/discovery/DiscoveryTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "platform/gdi/WinGdi.h"

namespace device_status_thread_test {

namespace {

using discoverytest::Network;
using discoverytest::Usb;

// Gives one override for a simulated printer's SNMP answers as text, so overrides are joined with
// + and handed over together in the extra field of a SimulatedPrinter.
std::string Int(const std::string& oid, int value) { return kqtest::OverrideInteger(oid, value); }
std::string Text(const std::string& oid, const std::string& text) { return kqtest::OverrideText(oid, text); }
using Element = DeviceListElement;

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

// Takes the feature as a bare number so that the tests can look up the expected value by keyword.
// Below, 168 goes with the media size, 175 with the media type, 174 with the media colour and 710
// with the tray itself.
int Value(int feature, const char16_t* keyword) {
    return ValueId(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)), CZString(keyword)).GetValueEnum();
}

// Builds one row of the Printer MIB input table for tray t. Length goes to column 6 and width to
// column 7, and both are counted in the given unit, so the three must fit together. The level is
// the same for each tray: 250 of 500.
std::string TrayColumns(int t, int unit, int width, int length) {
    const std::string c = "1.3.6.1.2.1.43.8.2.1.";
    // The column comes before the row index in an SNMP table: column 10 of tray 2 is
    // 1.3.6.1.2.1.43.8.2.1.10.1.2.
    auto at = [&](int column) { return c + std::to_string(column) + ".1." + std::to_string(t); };
    return Int(at(3), unit) + Int(at(6), length) + Int(at(7), width) + Int(at(9), 500) + Int(at(10), 250) +
           Int(at(11), 0) + Text(at(13), "Tray " + std::to_string(t)) + Text(at(18), "") + Int(at(20), 0) +
           Text(at(21), "Plain") + Text(at(22), "white");
}

// The options a printer reports, read by the model's automatic configuration.
const char kAutoConfig[] =
    "ACF_VALUE_EQUALS_MAP;zdrv-device-optional-finisher;1.3.6.1.4.1.32473.9.1.0;\r\n"
    "default;optional-finisher-not-installed\r\nS;optional-finisher-basic-office-finisher\r\nend\r\n"
    "ACF_VALUE_EQUALS_MAP;zdrv-device-optional-hole-punch;1.3.6.1.4.1.32473.9.2.0;\r\n"
    "default;optional-hole-punch-not-installed\r\nP;optional-hole-punch-2-hole\r\nend\r\n"
    "ACF_VALUE_EQUALS_MAP;zdrv-device-optional-lanfax;1.3.6.1.4.1.32473.9.3.0;\r\n"
    "default;optional-lanfax-not-installed\r\nF;optional-lanfax-installed\r\nend\r\n";

// The three object ids must stay the same as those in kAutoConfig, which maps S, P and F to
// installed options. Another text, such as "-", matches no entry there and so takes the default,
// not installed.
std::string Options(const char* finisher, const char* puncher, const char* fax) {
    return Text("1.3.6.1.4.1.32473.9.1.0", finisher) + Text("1.3.6.1.4.1.32473.9.2.0", puncher) +
           Text("1.3.6.1.4.1.32473.9.3.0", fax);
}

// On-off supplies: black empty, cyan some left (-3); magenta and yellow give no percentage.
std::string Supplies() {
    // Column 9 holds the level and column 8 the capacity; the last number is the supply. Magenta
    // has 50 of 1000, which would make 5 percent, so it shows that an on-off model does not turn
    // such a pair into a percentage.
    const std::string column = "1.3.6.1.2.1.43.11.1.1.";
    return Int(column + "9.1.1", 0) + Int(column + "9.1.2", -3) + Int(column + "8.1.3", 1000) +
           Int(column + "9.1.3", 50) + Int(column + "9.1.4", -1);
}

TEST(DeviceStatusThreadTest, PrintersOverSnmpGiveTheirResults) {
    KQ_REQUIRE_NET_NAMESPACE();
    // An ASSERT that fails in here leaves only this function object, not the test body around it.
    devsrctest::InNamespace([] {
        // BuildCapabilityText takes its words from this table, so the texts expected further down
        // are made of these entries. The black and white entry is not among them, as both printers
        // whose text is checked are in colour.
        kqguitest::UseTextTable("en", "11090\tColour\n42118\tBlack and white\n10157\tDuplex\n260\tStapling\n"
                                      "42119\tPunching\n10094\tLAN fax\n");
        kqtest::TempFolder folder;
        discoverytest::LumenMachine machine;
        CZString autoPath;
        ASSERT_TRUE(machine.Product("Lumen").GetPath(ProductData::InfoAuto, autoPath));
        // The configuration has to be in place before a device is added to the list, because the
        // status threads read it to learn which options the printer's answers stand for.
        kqtest::PutFile(std::u16string(autoPath.c_str()), kAutoConfig);

        kqtest::SnmpAgent maker, plain, other;
        kqtest::SimulatedPrinter lumen;
        // The object id leads to the Lumen 300 in kModels, whose entry sets the on-off toner and
        // names the configuration file. The agent takes the id with a leading dot; discovery
        // reports it without one.
        lumen.sysObjectId = ".1.3.6.1.4.1.32473.1.30";
        lumen.mediaPaths = {{1, 4}};
        lumen.extra = Supplies() + TrayColumns(1, 4, 210000, 297000) + TrayColumns(2, 3, 85000, 110000) +
                      Options("S", "P", "F");
        ASSERT_TRUE(maker.StartPrinter(folder.Path(), "maker", "127.0.0.1", lumen)) << maker.Error();
        // The copy keeps the object id, so it is the same model. Replacing extra drops the
        // supplies and trays, and the media path now ends in 1 instead of 4, which is what makes
        // the duplex answer differ.
        kqtest::SimulatedPrinter noFax = lumen;
        noFax.mediaPaths = {{1, 1}};
        noFax.extra = Options("-", "-", "-");
        ASSERT_TRUE(plain.StartPrinter(folder.Path(), "plain", "127.0.0.3", noFax)) << plain.Error();
        kqtest::SimulatedPrinter foreign;
        foreign.sysObjectId = ".1.3.6.1.4.1.9999.1";
        foreign.mediaPaths = {{1, 4}};
        foreign.colorants = {"black", "cyan"};
        ASSERT_TRUE(other.StartPrinter(folder.Path(), "other", "127.0.0.2", foreign)) << other.Error();

        // The page is declared outside the inner block because the list holds a pointer to its
        // molecule: the list and its threads must end before the page and its window go.
        discoverytest::Page page;
        {
            DeviceList list(machine.Printer(), CZString(u"Zelor Lumen 300"), CZString(u"public"), &page.molecule);
            Element* known = list.AddDiscoveredDevice(
                Network(u"127.0.0.1", u"lumen", u"Zelor Lumen 300", u"1.3.6.1.4.1.32473.1.30"));
            Element* bare = list.AddDiscoveredDevice(
                Network(u"127.0.0.3", u"bare", u"Zelor Lumen 300", u"1.3.6.1.4.1.32473.1.30"));
            Element* foreignElement =
                list.AddDiscoveredDevice(Network(u"127.0.0.2", u"other", u"Printer X", u"1.3.6.1.4.1.9999.1"));
            // This address has no agent behind it. The element is fetched by address alone,
            // without the name it was added under, so the address is enough to find it.
            list.AddMyPrinters({Network(u"10.0.0.5", u"gone")});
            Element* gone = list.FindElement(Network(u"10.0.0.5"));
            Element* usb = list.AddDiscoveredDevice(Usb(u"0x0101", u"Zelor Lumen 100"));
            // The runs of the five elements overlap, and the results are read only after both
            // threads of each have ended. The wait is bounded at 60 seconds per element, so a
            // hanging thread fails the test.
            for (Element* e : {known, bare, foreignElement, gone, usb}) ASSERT_TRUE(discoverytest::RunEnded(e));

            // The maker's model over SNMP: no alert, on-off toner, trays by size, the options.
            EXPECT_TRUE(known->IsMakerDevice());
            EXPECT_TRUE(known->IsProductDataValid());
            EXPECT_TRUE(known->IsColorDevice());
            EXPECT_EQ(known->GetDeviceState(), Element::kStateWarning);
            // Black at 0 stays 0, and cyan at -3 counts as full, 100, since an on-off supply knows
            // no steps between. Magenta and yellow give -1, which stands for no known level.
            EXPECT_EQ(std::vector<INT32>({known->GetBlackLevel(), known->GetCyanLevel(), known->GetMagentaLevel(),
                                          known->GetYellowLevel()}),
                      std::vector<INT32>({0, 100, -1, -1}));
            const std::vector<DeviceStatus::_TrayState> trays = known->GetTrays();
            ASSERT_EQ(known->GetTrayCount(), 2);
            ASSERT_EQ(trays.size(), 2u);
            // Both trays are recognised by measure, not by a name. In micrometres 210000 by 297000
            // is 210 by 297 mm, A4; in ten-thousandths of an inch 85000 by 110000 is 8.5 by 11
            // inches, Letter. Mixing up the units would lose both.
            EXPECT_EQ(trays[0].mediaSize, Value(168, u"iso-a4"));
            EXPECT_EQ(trays[1].mediaSize, Value(168, u"na-letter"));
            EXPECT_EQ(known->GetTrayLevel(0), trays[0].level);
            // Index 2 is one past the last of the two trays, and is answered with 0 instead of
            // being read.
            EXPECT_EQ(known->GetTrayLevel(2), 0);
            EXPECT_TRUE(known->CanDuplex());
            EXPECT_TRUE(known->CanStaple());
            EXPECT_TRUE(known->CanPunch());
            EXPECT_TRUE(known->HasLanFax());
            CZString text;
            // The return value is the number of lines. Colour and duplex share the first,
            // finishing and fax the second; a line with nothing to say is left out, as the printer
            // without options shows below.
            EXPECT_EQ(known->BuildCapabilityText(text), 2);
            EXPECT_EQ(N(text), "Colour, Duplex\nStapling, Punching, LAN fax");
            // The status read and the name "localhost" are posted.
            EXPECT_EQ(known->GetStatusRunState(), Element::kRunStatusRead);
            EXPECT_EQ(N(known->GetDnsName()), "localhost");
            // Posted first empties the queue into counts kept by element, so the number is the
            // total since the page was made, not what came since the last call.
            EXPECT_EQ(page.Posted(known), 2);

            // Nothing installed (the fax value 7920): no flag, one line.
            EXPECT_FALSE(bare->CanStaple() || bare->CanPunch() || bare->HasLanFax() || bare->CanDuplex());
            EXPECT_EQ(bare->BuildCapabilityText(text), 1);
            EXPECT_EQ(N(text), "Colour");

            // Another maker's unknown model: colour and duplex over SNMP, still answering.
            EXPECT_FALSE(foreignElement->IsMakerDevice());
            EXPECT_TRUE(foreignElement->IsColorDevice());
            EXPECT_TRUE(foreignElement->CanDuplex());
            EXPECT_EQ(foreignElement->GetDeviceState(), Element::kStateAnswering);
            EXPECT_EQ(foreignElement->GetStatusRunState(), Element::kRunIdentified);
            EXPECT_FALSE(foreignElement->IsProductDataValid());
            EXPECT_EQ(page.Posted(foreignElement), foreignElement->GetDnsName().IsEmpty() ? 1 : 2);

            // One of my printers that does not answer: one message, state 5, run 1; its name lookup
            // failed and posted nothing.
            EXPECT_TRUE(gone->GetDnsName().IsEmpty());
            EXPECT_EQ(gone->GetDeviceState(), Element::kStateNotAnswering);
            EXPECT_EQ(gone->GetStatusRunState(), Element::kRunNotAnswering);
            EXPECT_FALSE(gone->IsReachable());
            EXPECT_EQ(page.Posted(gone), 1);

            // A known USB printer: colour mode from the product data, the model as system name, no message.
            EXPECT_TRUE(usb->IsProductDataValid());
            // The USB model is listed as Monochrome in kModels. No SNMP answer is involved, as the
            // device has no address.
            EXPECT_FALSE(usb->IsColorDevice());
            EXPECT_EQ(N(usb->GetSystemName()), "Zelor Lumen 100");
            EXPECT_EQ(usb->GetStatusRunState(), Element::kRunIdentified);
            EXPECT_EQ(usb->GetDeviceState(), Element::kStateAnswering);
            EXPECT_EQ(page.Posted(usb), 0);
            EXPECT_EQ(usb->GetTrayCount(), 0);

            // Reported anew, the USB printer runs again after its earlier run.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(list.AddDiscoveredDevice(Usb(u"0x0101", u"Zelor Lumen 100")), usb);
            ASSERT_TRUE(discoverytest::RunEnded(usb));
            EXPECT_EQ(N(usb->GetSystemName()), "Zelor Lumen 100");
        }
        // The list is gone: every thread has ended; nothing more is posted for it.
        page.Collect();
    });
}

// A status document: the alerts, housings and trays given.
std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\"?><GetPrinterElementsResponse>" + body + "</GetPrinterElementsResponse>";
}

// An empty level makes an alert without a severity element: {"", "warning"} gives a bare alert
// followed by one with the severity warning.
std::string Alerts(const std::vector<std::string>& levels) {
    std::string out = "<alert-status-col>";
    for (const std::string& level : levels)
        out += "<alert>" + (level.empty() ? "" : "<alert-severity-level>" + level + "</alert-severity-level>") +
               "</alert>";
    return out + "</alert-status-col>";
}

TEST(DeviceStatusThreadTest, StatusDocumentsAreReadAsTheThreadReadsThem) {
    // The state is 3 for critical, 1 for warning and 0 otherwise. The most severe alert decides
    // wherever it stands, so a warning after the critical one must not lower 3 to 1.
    struct Case {
        const char* what;
        std::string body;
        INT32 state;
        std::vector<INT32> levels;  // black, cyan, magenta, yellow
    } const cases[] = {
        {"warning then critical", Alerts({"warning", "critical", "warning"}), 3, {-1, -1, -1, -1}},
        {"warning", Alerts({"", "warning"}), 1, {-1, -1, -1, -1}},
        {"info only", Alerts({"info"}), 0, {-1, -1, -1, -1}},
        {"no alert collection", "<other/>", 0, {-1, -1, -1, -1}},
        {"black1 and black2 add up",
         "<colorant-housing-col><h><colorant>black1</colorant><colorant-level>40</colorant-level></h>"
         "<h><colorant>black2</colorant><colorant-level>29.6</colorant-level></h>"
         "<h><colorant>cyan</colorant><colorant-level>-1</colorant-level></h>"
         "<h><colorant>yellow</colorant><colorant-level>55</colorant-level></h>"
         "<h><colorant-level>12</colorant-level></h></colorant-housing-col>",
         0, {70, -1, -1, 55}},
        {"a black housing without a level", "<colorant-housing-col><h><colorant>black2</colorant></h>"
         "<h><colorant>magenta</colorant><colorant-level>8</colorant-level></h></colorant-housing-col>",
         0, {-1, -1, 8, -1}},
    };
    // Results start fresh for each case, so a level left at -1 was not set by an earlier document.
    // For the two black housings 40 and 29.6 make 69.6, rounded to 70. The housing without a
    // colorant is passed over: its 12 turns up nowhere.
    for (const Case& c : cases) {
        Element::_StatusResults results;
        Element::ReadStatusDocument(devsrctest::Bytes(Document(c.body)), results);
        EXPECT_EQ(results.deviceState, c.state) << c.what;
        EXPECT_EQ(std::vector<INT32>({results.blackLevel, results.cyanLevel, results.magentaLevel,
                                      results.yellowLevel}),
                  c.levels)
            << c.what;
    }

    // A tray with media type and colour gets both, each in its own field.
    Element::_StatusResults results;
    // Three entries are put in beforehand to show that reading replaces the trays: two must
    // remain, not five.
    results.trays.resize(3);
    // The tray collection sits inside another element and is still found. The first tray has a
    // blank size keyword, and the second has neither name nor media.
    Element::ReadStatusDocument(
        devsrctest::Bytes(Document("<x><input-trays-col><tray><tray-name>tray-2</tray-name>"
                                   "<tray-level>49.5</tray-level><media><media-type>stationery</media-type>"
                                   "<media-color>blue</media-color><media-size-name> </media-size-name></media>"
                                   "</tray><tray><tray-level>-1</tray-level></tray></input-trays-col></x>")),
        results);
    ASSERT_EQ(results.trayCount, 2);
    ASSERT_EQ(results.trays.size(), 2u);
    EXPECT_EQ(results.trays[0].tray, Value(710, u"tray-2"));
    // 49.5 is rounded up to 50; cutting off the fraction would give 49.
    EXPECT_EQ(results.trays[0].level, 50);
    EXPECT_EQ(results.trays[0].mediaType, Value(175, u"stationery"));
    EXPECT_EQ(results.trays[0].mediaColor, Value(174, u"blue"));
    // A blank keyword counts as absent and leaves the default, where an unknown one would throw.
    EXPECT_EQ(results.trays[0].mediaSize, DeviceStatus::_TrayState().mediaSize);
    // A negative tray level becomes 0, unlike a negative colorant level, which stays at -1.
    EXPECT_EQ(results.trays[1].level, 0);
    EXPECT_EQ(results.trays[1].tray, DeviceStatus::_TrayState().tray);

    // A keyword no value has raises the system's exception; what came before it stays.
    Element::_StatusResults partial;
    // The alerts are read before the trays, so the warning is already in partial when tray-99
    // throws. A caller that catches the exception therefore still has the state.
    EXPECT_THROW(Element::ReadStatusDocument(
                     devsrctest::Bytes(Document(Alerts({"warning"}) +
                                                "<input-trays-col><tray><tray-name>tray-99</tray-name></tray>"
                                                "</input-trays-col>")),
                     partial),
                 ExceptionUnknownKeyRequest);
    EXPECT_EQ(partial.deviceState, 1);
    EXPECT_THROW(Element::ReadStatusDocument(devsrctest::Bytes("<unclosed>"), partial), std::exception);
}

TEST(DeviceStatusThreadTest, TheStatusServiceAndItsFailures) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        discoverytest::LumenMachine machine;
        kqtest::SnmpAgent agent;
        kqtest::SimulatedPrinter lumen;
        // This id belongs to the Lumen 400, whose entry in kModels has ZBDS_SUPPORT set, so the
        // status comes from the HTTP service and not over SNMP.
        lumen.sysObjectId = ".1.3.6.1.4.1.32473.1.40";
        ASSERT_TRUE(agent.StartPrinter(folder.Path(), "bds", "127.0.0.1", lumen)) << agent.Error();
        const std::string good = Document(Alerts({"warning"}) +
                                          "<colorant-housing-col><h><colorant>black</colorant>"
                                          "<colorant-level>64</colorant-level></h></colorant-housing-col>");
        const std::string unknownTray =
            Document("<input-trays-col><tray><tray-name>no-such-tray</tray-name></tray></input-trays-col>");
        // The first request for this path gets the good document and the next one the unknown
        // tray. The first element's run must therefore have ended before another element starts,
        // or the two replies could change places.
        auto peer = devsrctest::StartDevicePeer({devsrctest::Route{"/get-printer-attributes?", good, "", true}},
                                                {{"/get-printer-attributes?", {unknownTray}}});
        ASSERT_TRUE(peer->Started());

        discoverytest::Page page;
        DeviceList list(machine.Printer(), CZString(u"Zelor Lumen 300"), CZString(u"public"), &page.molecule);
        const DiscoveredDevice bds = Network(u"127.0.0.1", u"bds", u"Zelor Lumen 400", u"1.3.6.1.4.1.32473.1.40");
        Element* first = list.AddDiscoveredDevice(bds);
        ASSERT_TRUE(discoverytest::RunEnded(first));
        EXPECT_EQ(first->GetStatusRunState(), Element::kRunStatusRead);
        EXPECT_EQ(first->GetDeviceState(), Element::kStateWarning);
        EXPECT_EQ(first->GetBlackLevel(), 64);
        EXPECT_EQ(page.Posted(first), 2);  // the status and the name

        // The second reply names a tray no value has: the run ends identified, and the page hears of it.
        Element* second = list.AddManualDevice(Network(u"127.0.0.1"), false);
        EXPECT_EQ(second, first);
        DeviceList other(machine.Printer(), CZString(u"Zelor Lumen 300"), CZString(u"public"), &page.molecule);
        Element* failing = other.AddDiscoveredDevice(bds);
        ASSERT_TRUE(discoverytest::RunEnded(failing));
        EXPECT_TRUE(failing->IsMakerDevice());
        // The exception from the unknown tray ends the status run but does not undo the
        // identification made before it.
        EXPECT_EQ(failing->GetStatusRunState(), Element::kRunIdentified);
        EXPECT_EQ(failing->GetDeviceState(), Element::kStateReady);  // no alert collection, read before the trays
        // Counts are kept by element, so the first element's two messages are not among these: one
        // is for the ended run and one for the name.
        EXPECT_EQ(page.Posted(failing), 2);
    });
}

}  // namespace

}  // namespace device_status_thread_test
