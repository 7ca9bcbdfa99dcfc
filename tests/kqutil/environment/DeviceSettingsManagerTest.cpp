#include <gtest/gtest.h>

#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "environment/DeviceSettingsManager.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "utilities/attributebytes/PersistentAttributes.h"
#include "environment/Printer.h"
#include "platform/registry/WinRegistry.h"

namespace device_settings_manager_test {

namespace {

class DeviceSettingsManagerTest : public envtest::EnvironmentTest {
protected:
    static AttributeBytesRawList Settings(LONG mode, const WCHAR* address) {
        AttributeBytesIndexedList list;
        list.SetAttributeBytes(AttributeBytesFeatureId(256), AttributeBytesOptionValue(AttributeBytesValueId(mode)));
        list.SetAttributeBytes(AttributeBytesFeatureId(257), AttributeBytesStringValue(CZString(address)));
        AttributeBytesRawList raw;
        raw.ImportFromIndexedList(list);
        return raw;
    }
};

// Two queues on one driver keep their own settings.
TEST_F(DeviceSettingsManagerTest, EachQueueKeepsItsOwnSettings) {
    envtest::BecomeAdministrator();
    Printer office(CZString(u"Office"), true);
    Printer lobby(CZString(u"Lobby"), true);
    DeviceSettingsManager(office).SaveUpdatedDeviceSettingsFromDataModel(Settings(7752, u"10.1.1.1"));
    DeviceSettingsManager(lobby).SaveUpdatedDeviceSettingsFromDataModel(Settings(7751, u""));

    DeviceSettingsManager officeSettings(office);
    EXPECT_EQ(officeSettings.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(256)), 7752);
    EXPECT_EQ(officeSettings.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(257)), CZString(u"10.1.1.1"));
    DeviceSettingsManager lobbySettings(lobby);
    EXPECT_EQ(lobbySettings.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(256)), 7751);

    AttributeBytesRawList read;
    ASSERT_TRUE(DeviceSettingsManager(office).GetDeviceSettingsRawListForDataModel(read));
    EXPECT_EQ(read, Settings(7752, u"10.1.1.1"));
    // The stored value: a persistent-attributes blob with the document namespace only.
    ByteBuffer stored;
    ULONG crc = 0;
    ASSERT_TRUE(DeviceSettingsManager(office).GetDeviceSettingsDataFromStorage(stored, crc));
    EXPECT_EQ(office.GetPrinterDataType(), static_cast<DWORD>(REG_BINARY));
    PersistentAttributes blob(stored, false, nullptr);
    EXPECT_EQ(blob.GetAttributeBytesNameSpaces().GetNumberOfNameSpaces(), 1u);
    EXPECT_FALSE(office.GetPrinterDataW(CZString(u"ZlrDeviceSettingsCrc")) != nullptr);
}

TEST_F(DeviceSettingsManagerTest, MissingSettingsReadEmptyAndSavingCreatesThem) {
    envtest::BecomeAdministrator();
    Printer office(CZString(u"Office"), true);
    DeviceSettingsManager manager(office);
    // Nothing read yet: nothing to save.
    manager.SaveUpdatedAttributeBytesIndexedList();
    EXPECT_EQ(office.GetPrinterDataW(CZString(u"ZlrDeviceSettings")), nullptr);

    ByteBuffer stored(3, 1);
    ULONG crc = 7;
    EXPECT_FALSE(manager.GetDeviceSettingsDataFromStorage(stored, crc));
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(manager.GetAttributeBytesIndexedListRef().IsEmpty());

    manager.GetAttributeBytesIndexedListRef().SetAttributeBytes(AttributeBytesFeatureId(257),
                                                                AttributeBytesStringValue(CZString(u"host")));
    manager.SaveUpdatedAttributeBytesIndexedList();
    EXPECT_EQ(DeviceSettingsManager(office).GetStringValueFromAttributeBytes(AttributeBytesFeatureId(257)),
              CZString(u"host"));

    // An unreadable value reads as empty.
    const BYTE junk[] = {1, 2, 3};
    office.SetPrinterDataW(CZString(u"ZlrDeviceSettings"), REG_BINARY, junk, 3);
    DeviceSettingsManager broken(office);
    AttributeBytesRawList raw;
    EXPECT_FALSE(broken.GetDeviceSettingsRawListForDataModel(raw));
    EXPECT_TRUE(broken.GetAttributeBytesIndexedListRef().IsEmpty());
}

}  // namespace

}  // namespace device_settings_manager_test
