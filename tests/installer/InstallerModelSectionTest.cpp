#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/installer2/records/ElementsToInstall.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace installer_model_section_test {

namespace {

using kqtest::InstallerFolder;

const char kFiles[] =
    "<FilesSection><PackA><CD>!CDROOT!\\Drivers\\A</CD><Web>http://w/a.cab</Web><VantraHD>/a.cab</VantraHD>"
    "<Temp>!INSTALLERTEMPDIR!\\A</Temp><IsFolderOnCD>0</IsFolderOnCD><RunAsExe>1</RunAsExe></PackA>"
    "<PackB><CD>B</CD></PackB></FilesSection>";

TEST(InstallerModelSectionTest, PrinterGroupsModelsAndDrivers) {
    InstallerFolder folder;
    folder.Configuration(std::string("<AdminSection><InstallType>3</InstallType></AdminSection><ModelSection>") +
                         "<PrinterToInstall><USB_Vendor>V</USB_Vendor><USB_ProductID>P</USB_ProductID>"
                         "<USB_PnpID>ID</USB_PnpID><Printer>Zelor Q1</Printer><Printer>Zelor Q2</Printer>"
                         "<SysObjectID>1.3.6.1.4.1.1</SysObjectID><SysObjectID>1.3.6.1.4.1.2</SysObjectID>"
                         "<ModelInfo>Q</ModelInfo><InformationForwardingInfo>F</InformationForwardingInfo>"
                         "<Driver><Name>\"Zelor Q PCL6\"</Name><DriverType>PCL6</DriverType>"
                         "<TargetEnv><inf>q.inf</inf><OS>Win7_64</OS><FilePackData>PackA</FilePackData></TargetEnv>"
                         "<TargetEnv><inf>x.inf</inf><FilePackData>Missing</FilePackData></TargetEnv></Driver>"
                         "<Driver><Name>Only missing</Name><TargetEnv><FilePackData>Missing</FilePackData></TargetEnv></Driver>"
                         "<Driver><Name>Zelor Q PS</Name><DriverType>ps</DriverType><TargetEnv><FilePackData>PackB"
                         "</FilePackData></TargetEnv></Driver></PrinterToInstall>"
                         "<PrinterToInstall><Printer>No ids</Printer><Driver><Name>n</Name><TargetEnv><FilePackData>"
                         "PackB</FilePackData></TargetEnv></Driver></PrinterToInstall>"
                         "<ScannerToInstall><Scanner>Zelor S</Scanner><SysObjectID>1.3.6.1.4.1.1</SysObjectID>"
                         "<ModelInfo>S</ModelInfo><Driver><Name>scan</Name><TargetEnv><FilePackData>PackB</FilePackData>"
                         "</TargetEnv></Driver></ScannerToInstall>"
                         "<ModelInfoQ><FullModel>Zelor Q</FullModel><VantraHDCookieModel>Q</VantraHDCookieModel>"
                         "<SucceededURL>ok</SucceededURL></ModelInfoQ>"
                         "<ModelInfoS><VantraHDCookieModel>Q</VantraHDCookieModel></ModelInfoS>"
                         "<InformationForwardingInfoF><InfoForwardGetOID>1.2</InfoForwardGetOID>"
                         "<InfoForwardSet><SetData><ValType>oid</ValType><OID>1.3</OID><Val>1.3.6</Val></SetData>"
                         "<SetData><ValType>Integer</ValType><OID>1.4</OID><Val>7</Val><ValLength>4</ValLength></SetData>"
                         "<SetData><ValType>OID</ValType><OID>1.5</OID><Val>abc</Val><ValLength>0</ValLength></SetData>"
                         "</InfoForwardSet><InfoForwardSet/></InformationForwardingInfoF>"
                         "<Shortcuts><Enabled>1</Enabled><ShortcutEntry><Type>2</Type><UsesIP>1</UsesIP><Name>Web</Name>"
                         "<URL>http://!IPADDRESSORDNS!/</URL></ShortcutEntry></Shortcuts>"
                         "</ModelSection>" + kFiles);
    auto module = folder.Load();
    ASSERT_EQ(module->printerDrivers.size(), 2u) << "the driver without a pack and the group without ids are dropped";
    const DriverEntry& pcl = module->printerDrivers[0];
    EXPECT_EQ(pcl.name.Compare(u"Zelor Q PCL6"), 0) << "quotes removed";
    EXPECT_EQ(pcl.driverType, 2);
    EXPECT_EQ(module->printerDrivers[1].driverType, 0) << "words are case-sensitive";
    ASSERT_EQ(pcl.models.size(), 4u);
    EXPECT_EQ(pcl.models[1].m_Printer.Compare(u"Zelor Q1"), 0);
    EXPECT_EQ(pcl.models[1].m_SysObjectID.Compare(u"1.3.6.1.4.1.2"), 0);
    EXPECT_EQ(pcl.models[3].m_USBVendor.Compare(u"V"), 0);
    EXPECT_EQ(module->printerDrivers[1].models.size(), 4u) << "every driver of the group holds all models";
    ASSERT_EQ(pcl.targets.size(), 1u);
    EXPECT_EQ(pcl.targets[0].inf.Compare(u"q.inf"), 0);
    EXPECT_EQ(pcl.targets[0].osList.Compare(u"Win7_64"), 0);
    EXPECT_EQ(pcl.targets[0].webInstallPath.Compare(u"/a.cab"), 0);
    EXPECT_FALSE(pcl.targets[0].isFolderOnCD);
    EXPECT_TRUE(pcl.targets[0].runAsExe);
    EXPECT_TRUE(module->printerDrivers[1].targets[0].isFolderOnCD);

    ASSERT_EQ(module->scannerDrivers.size(), 1u);
    EXPECT_EQ(module->scannerDrivers[0].kind, 1);
    EXPECT_EQ(module->scannerDrivers[0].driverType, 5);

    ASSERT_EQ(module->modelInfos.size(), 3u) << "a group naming no ModelInfo block has no description";
    EXPECT_EQ(module->modelInfos[0].sysObjectIds.Compare(u"[1.3.6.1.4.1.1][1.3.6.1.4.1.2]"), 0);
    EXPECT_EQ(module->modelInfos[1].fullModel.Compare(u"Zelor Q"), 0);
    EXPECT_EQ(module->webInstallModels.size(), 1u) << "equal cookie models once";
    const InfoForwardingData& forwarding = module->modelInfos[0].infoForwarding;
    EXPECT_EQ(forwarding.getOid.Compare(u"1.2"), 0);
    ASSERT_EQ(forwarding.sets.size(), 1u) << "a set without SetData is dropped";
    ASSERT_EQ(forwarding.sets[0].size(), 3u);
    EXPECT_EQ(forwarding.sets[0][0].valueType, 6);
    EXPECT_EQ(forwarding.sets[0][0].stringValue.Compare(u"1.3.6"), 0);
    EXPECT_EQ(forwarding.sets[0][0].valueLength, 1);
    EXPECT_EQ(forwarding.sets[0][1].intValue, 7);
    EXPECT_EQ(forwarding.sets[0][1].valueLength, 4);
    EXPECT_EQ(forwarding.sets[0][2].valueLength, 4) << "0: the text's length plus 1";
    EXPECT_EQ(module->modelsToDiscover.GetModels().size(), 5u) << "the scanner's model joins, duplicates do not";
    ASSERT_TRUE(module->shortcutsEnabled);
    ASSERT_EQ(module->shortcuts.size(), 1u);
    EXPECT_EQ(module->shortcuts[0].type, 2);
    EXPECT_TRUE(module->shortcuts[0].usesIp);
}

TEST(InstallerModelSectionTest, SoftwareEntriesAndTheGroupsTheTypeSkips) {
    InstallerFolder folder;
    folder.Configuration(std::string("<AdminSection><InstallType>2</InstallType></AdminSection><ModelSection>") +
                         "<PrinterToInstall><Printer>P</Printer><SysObjectID>1</SysObjectID><Driver><Name>d</Name>"
                         "<TargetEnv><FilePackData>PackB</FilePackData></TargetEnv></Driver></PrinterToInstall>"
                         "<SoftwareToInstall><Software><Name>\"Tool\"</Name><RegKey>Tool</RegKey>"
                         "<SoftwareType>CUSTOMSOFTWARE</SoftwareType><TargetEnv><inf>i</inf><FilePackData>PackA"
                         "</FilePackData></TargetEnv></Software><Software><Name>Second</Name><TargetEnv>"
                         "<FilePackData>PackB</FilePackData></TargetEnv></Software><Software><Name>None</Name>"
                         "</Software></SoftwareToInstall></ModelSection>" + kFiles);
    auto module = folder.Load();
    EXPECT_TRUE(module->printerDrivers.empty()) << "scanners only";
    ASSERT_EQ(module->softwarePackages.size(), 2u);
    EXPECT_EQ(module->softwarePackages[0].name.Compare(u"\"Tool\""), 0) << "software names keep their quotes";
    EXPECT_EQ(module->softwarePackages[0].driverType, 9);
    EXPECT_TRUE(module->softwarePackages[0].targets[0].inf.IsEmpty());
    EXPECT_TRUE(module->softwarePackages[1].regKey.IsEmpty());
    EXPECT_EQ(module->softwarePackages[1].driverType, 7);
    EXPECT_EQ(module->softwarePackages[1].kind, 2);
}

TEST(InstallerModelSectionTest, ElementsToInstallAtThrowsOutsideTheList) {
    ElementsToInstall elements;
    EXPECT_THROW(elements.At(0), ExceptionIndexOutOfBounds);
    ElementToInstall element;
    element.queueName = CZString(u"Q");
    elements.Append(element);
    EXPECT_EQ(elements.At(0).queueName.Compare(u"Q"), 0);
    EXPECT_THROW(elements.At(1), ExceptionIndexOutOfBounds);
    EXPECT_THROW(elements.At(-1), ExceptionIndexOutOfBounds);
}

}  // namespace

}  // namespace installer_model_section_test
