/*
 * Checks how a list of wanted models filters discovered devices. Entry and Device build the two
 * sides from plain strings, and ValidateDiscoveredPrintingDevices then edits the device vector in
 * place, erasing what does not match and completing USB devices from the entry they matched. The
 * device's type decides which rule applies: object id or model words for network kinds, vendor,
 * product and model together for USB. An empty list filters nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include "communications/commdll/ModelsToDiscover.h"

namespace models_to_discover_test {

namespace {

// Copies the converted bytes within the one expression, so the result does not depend on how long
// the converted buffer lives.
std::string Text(const CZString& text) { return std::string(text.GetAsMultiByte().data()); }

_ModelToDiscover Entry(const char* printer, const char* pnp, const char* vendor, const char* product,
                       const char* objectIds) {
    _ModelToDiscover entry;
    entry.m_Printer = printer;
    entry.m_PnpID = pnp;
    entry.m_USBVendor = vendor;
    entry.m_USBProductID = product;
    entry.m_SysObjectID = objectIds;
    return entry;
}

PrintingDevice Device(int type, const char* model, const char* objectId, const char* vendor = "",
                      const char* product = "") {
    PrintingDevice device;
    device.m_DiscoveryType = type;
    device.m_Model = model;
    device.m_SysObjectID = objectId;
    device.m_USBVendor = vendor;
    device.m_USBProductID = product;
    // The address only repeats the model text, so these devices cannot be contacted.
    device.m_IPAddress = model;
    return device;
}

TEST(ModelsToDiscoverTest, AddKeepsOneOfEqualEntriesAndBothOfCaseVariants) {
    ModelsToDiscover models;
    models.AddModelIfUnique(Entry("Zelor C300", "USBPRINT\\ZelorC300", "0924", "42b6", "1.3.6.1.4.1.32473.1"));
    models.AddModelIfUnique(Entry("Zelor C300", "USBPRINT\\ZelorC300", "0924", "42b6", "1.3.6.1.4.1.32473.1"));
    EXPECT_EQ(1u, models.GetModels().size());
    // Only the case of the printer name differs, which is enough to make a second entry: the
    // comparison is exact.
    models.AddModelIfUnique(Entry("zelor c300", "USBPRINT\\ZelorC300", "0924", "42b6", "1.3.6.1.4.1.32473.1"));
    EXPECT_EQ(2u, models.GetModels().size());
    ModelsToDiscover copy(models);
    EXPECT_EQ(2u, copy.GetModels().size());
}

TEST(ModelsToDiscoverTest, EmptyFilterKeepsEverything) {
    // Neither the unlisted type 9 nor an empty object id gets a device dropped while the list is
    // empty.
    std::vector<PrintingDevice> devices = {Device(4, "Any", "1.2"), Device(9, "Odd", "")};
    ModelsToDiscover().ValidateDiscoveredPrintingDevices(devices);
    EXPECT_EQ(2u, devices.size());
}

TEST(ModelsToDiscoverTest, NetworkDevicesMatchByObjectIdArcsOrModelWords) {
    ModelsToDiscover models;
    models.AddModelIfUnique(Entry("Zelor C300", "", "", "", "1.3.6.1.4.1.32473.1"));
    // The listed id ends in 32473.1, so 32473.1.5 lies below it, while 32473.15 merely starts with
    // the same characters. One match is enough: C300 is kept although its id ends in 99. The type
    // 5 row would match both ways and is still dropped, so the type is checked as well.
    struct Case {
        int type;
        const char* model;
        const char* objectId;
        bool kept;
    } cases[] = {
        {4, "Other", "1.3.6.1.4.1.32473.1.5", true},    // under the listed id
        {4, "Other", "1.3.6.1.4.1.32473.15", false},    // a prefix of text, not of arcs
        {3, "C300", "1.3.6.1.4.1.99", true},            // model words without the maker word
        {6, "Zelor C300", "", true},
        {2, "Zelor  C300", "", false},                  // an empty word breaks the agreement
        {5, "C300", "1.3.6.1.4.1.32473.1.5", false},    // other kinds never match
    };
    for (const Case& c : cases) {
        // A fresh vector for each row, because validation erases from the one it is given.
        std::vector<PrintingDevice> devices = {Device(c.type, c.model, c.objectId)};
        models.ValidateDiscoveredPrintingDevices(devices);
        EXPECT_EQ(c.kept ? 1u : 0u, devices.size()) << c.type << " " << c.model << " " << c.objectId;
    }
}

TEST(ModelsToDiscoverTest, UsbDevicesNeedVendorProductAndModelAndAreCompleted) {
    ModelsToDiscover models;
    // The product is listed as 42B6 while the first device reports 42b6, so USB ids have to match
    // regardless of case. C300 needs only to occur in the longer printer name.
    models.AddModelIfUnique(Entry("Zelor C300 PCL", "USBPRINT\\ZelorC300", "0924", "42B6", "1.3.6.1.4.1.32473.1"));
    std::vector<PrintingDevice> devices = {
        Device(0, "C300", "", "0924", "42b6"),   // kept, completed
        Device(0, "C300", "", "0924", "42b7"),   // other product
        Device(0, "C900", "", "0924", "42b6"),   // model not in the entry's name
        Device(0, "", "", "0924", "42B6"),       // blank model: filled from the entry
    };
    models.ValidateDiscoveredPrintingDevices(devices);
    // Stops here on a wrong count, since the checks below index both survivors. They keep their
    // order: the first and the fourth device.
    ASSERT_EQ(2u, devices.size());
    // A model the device already reports stays as it is; only the blank one below takes the
    // entry's full name.
    EXPECT_EQ("C300", Text(devices[0].m_Model));
    EXPECT_EQ("USBPRINT\\ZelorC300", Text(devices[0].m_PnpID));
    EXPECT_EQ("1.3.6.1.4.1.32473.1", Text(devices[0].m_SysObjectID));
    EXPECT_EQ("Zelor C300 PCL", Text(devices[1].m_Model));
}

}  // namespace

}  // namespace models_to_discover_test
