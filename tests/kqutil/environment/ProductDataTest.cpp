// Product data: mapping files, model identification (installer folders and
// queues), the mappings stored in printer data, product cabinets unpacked
// into their folders, data files and PDL commands, and the clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/encoding/Crc32.h"
#include "environment/PrintDriver.h"
#include "tests/kqutil/ProductCabinetWriter.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "utilities/registry/RegistryKey.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/TestSupport.h"
#include "environment/User.h"
#include "platform/system/HostContext.h"
#include "platform/setup/WinCabinet.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"
#include "platform/spooler/WinSpool.h"

namespace product_data_test {

namespace {

using kqtest::N;
using kqtest::W;
// Drives ProductData against a simulated Windows machine: Seed describes its queues in a text
// file, and a product cabinet built in memory is put where the driver keeps its files. Creating a
// ProductData for a queue then unpacks that cabinet, reads its mapping file and stores the
// mappings in the printer data. What was read is also kept in process-wide tables, so the fixture
// clears them round each test, and a test that wants to look like a new process clears them
// midway. The installer tests unpack without a queue, and the last group checks which folders,
// registry keys and cache files the clean-up removes.
typedef std::vector<unsigned char> Bytes;
using productcab::Entries;
using productcab::MakeCabinet;

// ---- Files, by Windows path --------------------------------------------------------------------
using kqtest::GetFile;
using kqtest::PutFile;
using kqtest::SeededMachineText;
using kqtest::SeededQueue;
// True for folders as well as files; several tests below ask about folders.
bool Exists(const std::u16string& path) { return std::filesystem::exists(kqtest::LinuxPath(path)); }

// ---- Product data fixtures of our own ------------------------------------------------------------
const char kModelsMap[] =
    "comment; models of the OBYC package\r\n"
    "Model:Zelor Velora 4500, 1.3.6.1.4.1.32473.2.45\r\n"
    "Model:Zelor Velora 5500\r\n"
    "FAMPATH:OBYC\r\n"
    "CONTROLLERFAMILY:M\r\n"
    "COMPANYNAME:ZC\r\n"
    "RATEDSPEED:45ppm\r\n"
    "COLORCAPABLE:color\r\n"
    "PDL:OBYC\\pdl.xml\r\n"
    "ZCAP:OBYC\\zcap.xml\r\n"
    "\r\n"
    "Model:Zelor Ostra 7000\r\n"
    "FAMPATH:OSTR\r\n"
    "CONTROLLERFAMILY:E\r\n"
    "COMPANYNAME:JZ\r\n"
    "USB_PRODUCT_ID:0x7000\r\n"
    "ALLOWCOLORCHANGEONDOC:no\r\n"
    "Model:Zelor Quill 9000\r\n"
    "FAMPATH:QSP1\r\n"
    "CONTROLLERFAMILY:D\r\n"
    "COMPANYNAME:HV\r\n"
    "Model:Zelor Fenn 300\r\n"
    "FAMPATH:FEN3\r\n"
    "CONTROLLERFAMILY:G\r\n"
    "COMPANYNAME:other\r\n"
    "comment; the Caldris line\r\n"
    "Model:Zelor Cald 200\r\n"
    "FAMPATH:CLD2\r\n"
    "CONTROLLERFAMILY:Y\r\n"
    "COLORCAPABLE:Monochrome\r\n"
    "Model:Zelor Odd 1\r\n"
    "FAMPATH:ODD1\r\n"
    "CONTROLLERFAMILY:X\r\n"
    "CONTROLLERFAMILY_ALT:G\r\n"
    "ALLOWBWDEVMODE:only pcl6 and xps\r\n"
    "Model:Zelor Odd 2\r\n"
    "FAMPATH:ODD2\r\n"
    "CONTROLLERFAMILY:m\r\n"
    "Model:Zelor Bare 1\r\n"
    "FAMPATH:BAR1\r\n"
    "CONTROLLERFAMILY_ALT:G\r\n"
    "Model:ALL_MODELS\r\n"
    "PLATFORMVERSION:5.1\r\n";

// The file that the PDL entry of the Velora models points to. The PS set with a qualifier stands
// before the one without, so a lookup that simply took the first PS set would give the wrong text.
const char kInstructions[] =
    "<FeatureSet><Description>PageSize</Description>\n"
    "  <FeatureItem><Description>A4</Description>\n"
    "    <PDLSet><PDL>PCL6</PDL><Instruction>&ubyte;&eA4Paper;&attr_ubyte;&MediaSize;</Instruction></PDLSet>\n"
    "    <PDLSet><PDL>pjl</PDL><Instruction>@PJL SET PAPER=\"A4\"</Instruction></PDLSet>\n"
    "    <PDLSet><PDL>PS</PDL><Qualifier>Q</Qualifier><Instruction>qualified</Instruction></PDLSet>\n"
    "    <PDLSet><PDL>PS</PDL><Instruction>unqualified</Instruction></PDLSet>\n"
    "  </FeatureItem>\n"
    "</FeatureSet>\n"
    "<FeatureSet><Description>Origin</Description><FeatureItem><Description>On</Description>\n"
    "  <PDLSet><PDL>PCL6</PDL><Instruction>&uint16_xy;&OriginXY;&SetPageOrigin;</Instruction></PDLSet>\n"
    "</FeatureItem></FeatureSet>\n";

// The contents cover the special steps of unpacking. One entry is itself a cabinet. The Orvisk
// folder has a FreeCP twin that shares only b.txt, with different text, so both a missing copy and
// an overwritten one would show. The profile under colour is treated differently for PostScript
// and other queues.
Entries ProductCabinetEntries() {
    return {
        {"V5.0\\models.map", kModelsMap},
        {"V5.0\\OBYC\\pdl.xml", kInstructions},
        {"V5.0\\OBYC\\zcap.xml", "<zcap/>"},
        {"V5.0\\OBYC\\nested\\inner.cab", MakeCabinet({{"inner.txt", "from the nested cabinet"}})},
        {"V5.0\\Orvisk\\a.txt", "plain a"},
        {"V5.0\\Orvisk\\b.txt", "plain b"},
        {"V5.0\\Orvisk\\sub\\c.txt", "plain c"},
        {"V5.0\\Orvisk.FreeCP\\b.txt", "free b"},
        {"V5.0\\OBYC\\colour\\Zelor Proof.ICC", "new profile"},
    };
}

const std::u16string kDriverFolder = u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64\\3";
// The last part is the name of the cabinet without its extension. This constant must stay below
// kDriverFolder, because namespace-level strings are built in the order they are defined.
const std::u16string kPackageFolder = kDriverFolder + u"\\Zelor\\Product Data\\kqOBYCQD";

// Two queues, so that tests can compare Office, which is not PostScript, with Poster, which is.
const std::string kMachine = SeededMachineText(
    {SeededQueue(), SeededQueue{"Poster", "OBYC", "Zelor Velora 5500", "PostScript"}});

// Replaces the machine description and loads it. The assertion leaves only this function, so after
// a failure the calling test runs on; the message gives the line of the description that was
// refused.
void Seed(const std::string& description) {
    const std::u16string path = u"C:\\seed\\machine.txt";
    PutFile(path, description);
    DWORD line = 0;
    ASSERT_TRUE(PlatformSeedMachine(path.c_str(), &line)) << "line " << line;
}

// Gives a test clean process-wide state and at most one open queue. Tests that work without a
// queue use UnpackForInstaller instead of OpenQueue.
class ProductDataTest : public testing::Test {
protected:
    // Mappings and driver capabilities outlive the objects that read them, so leftovers from an
    // earlier test in the same process could answer for this one.
    void SetUp() override {
        ProductData::ResetMappingsForTesting();
        PrintDriver::ClearCapabilityCacheForTesting();
        PlatformSetHostContext(PlatformHostContext::Spooler);
    }
    // Runs after a failed assertion too, so tests leave the handle from OpenQueue open and must
    // not close it themselves.
    void TearDown() override {
        if (m_printer != nullptr) ClosePrinter(m_printer);
        PlatformResetHostContext();
        ProductData::ResetMappingsForTesting();
        PrintDriver::ClearCapabilityCacheForTesting();
    }
    HANDLE OpenOffice() { return OpenQueue(u"Office"); }
    // The name is taken by value because OpenPrinterW wants a writable string. The cabinet is only
    // put in place here; unpacking starts when a ProductData is made for the handle. Call this
    // once per test, since m_printer remembers a single handle.
    HANDLE OpenQueue(std::u16string name) {
        Seed(kMachine);
        PutFile(kDriverFolder + u"\\kqOBYCQD.cab", MakeCabinet(ProductCabinetEntries()));
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
        EXPECT_TRUE(OpenPrinterW(name.data(), &m_printer, &defaults));
        return m_printer;
    }
    // The installer's form: the cabinet unpacked into a folder of its own.
    static void UnpackForInstaller(ProductData& product) {
        const std::u16string cabinet = u"C:\\media\\kqOBYCQD.cab";
        PutFile(cabinet, MakeCabinet(ProductCabinetEntries()));
        // The models read here are what later objects without a queue are identified from, so this
        // has to run before their Initialize.
        ASSERT_TRUE(product.UnpackProductCabFile(cabinet.c_str(), u"C:\\install\\models"));
    }

    // Owned by the fixture: null until OpenQueue sets it, closed in TearDown.
    HANDLE m_printer = nullptr;
};

// ---- Mapping files -------------------------------------------------------------------------------------

std::map<std::string, std::string> TransientMappings() {
    // Mappings read by an object that has no queue are filed under "Transient". Keyed by model, so
    // if a model were listed twice only its last data would be seen; the separate count of
    // m_productMappings in the test does not depend on this list.
    std::map<std::string, std::string> out;
    for (const MappingData& mapping : ProductData::m_oProductMappings[u"Transient"]) {
        out[N(mapping.GetModel())] = N(mapping.GetMapData());
    }
    return out;
}

TEST_F(ProductDataTest, MappingFileGroupsBuildEachModelsData) {
    ProductData product;
    // No handle, no model and no fall-back: the object is only there to parse files, and its
    // result is not checked.
    product.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
    // Model lines that follow one another share the entries after them, so A and B both get KEY. A
    // returns later and gains OTHER. ALL_MODELS adds K2 to the models read so far, A, B and C, but
    // not to "A B", which comes after it. Blanks round names, keys and values are cut, while the
    // one inside "A B" stays.
    PutFile(u"C:\\maps\\a.map",
            "Model:A\nModel:B\nKEY:1\n"
            "\n"
            "comment; about A\n"
            "Model:A\nOTHER:2\n"
            "Model:C\nModel:ALL_MODELS\nK2:3\n"
            "Model:  A B \nSPACED : yes \n"
            "comment; the last line is read as an entry and ends the file");
    product.ParseMapFile(u"C:\\maps\\a.map");
    const std::map<std::string, std::string> expected = {
        {"A", "KEY=1;OTHER=2;K2=3;"},
        {"B", "KEY=1;K2=3;"},
        {"C", "K2=3;"},
        {"A B", "SPACED=yes;"},
    };
    EXPECT_EQ(TransientMappings(), expected);
    // Four models, as ALL_MODELS is not entered as a model of its own.
    EXPECT_EQ(ProductData::m_productMappings.size(), 4u);

    // A key without a value ends the file; the groups before it count.
    ProductData::ResetMappingsForTesting();
    PutFile(u"C:\\maps\\b.map", "Model:D\nKEY:1\nKEY:\nModel:E\nKEY:2\n");
    product.ParseMapFile(u"C:\\maps\\b.map");
    EXPECT_EQ(TransientMappings(), (std::map<std::string, std::string>{{"D", "KEY=1;"}}));

    // A key read before keeps its first data in the process-wide table.
    PutFile(u"C:\\maps\\c.map", "Model:D\nKEY:9\n");
    product.ParseMapFile(u"C:\\maps\\c.map");
    EXPECT_EQ(N(ProductData::m_productMappings[u"D"]), "KEY=1;");

    // An unreadable file adds nothing.
    product.ParseMapFile(u"C:\\maps\\missing.map");
    // Just D from b.map: E was not reached there, and c.map named no new model.
    EXPECT_EQ(ProductData::m_productMappings.size(), 1u);
}

// ---- Model identification -----------------------------------------------------------------------------

TEST_F(ProductDataTest, ModelsIdentifyTheirControllerFamilyAndProductLine) {
    ProductData installer;
    UnpackForInstaller(installer);
    EXPECT_TRUE(Exists(u"C:\\install\\models\\V5.0\\OBYC\\zcap.xml"));
    struct Case {
        const char* model;
        int family;
        const char* productLine;
        int company;
    } const cases[] = {
        {"Zelor Velora 4500", ProductData::kFamilyQuenta, "OBYC", ProductData::kCompanyMaker},
        {"Velora 5500", ProductData::kFamilyQuenta, "OBYC", ProductData::kCompanyMaker},
        {"Zelor Ostra 7000", ProductData::kFamilyOstrel, "OSTR", ProductData::kCompanyAffiliate},
        {"Zelor Quill 9000", ProductData::kFamilyQuillSP, "QSP1", ProductData::kCompanyEdition},
        {"Zelor Fenn 300", ProductData::kFamilyFennic, "FEN3", ProductData::kCompanyMaker},
        {"Zelor Cald 200", ProductData::kFamilyCaldris, "CLD2", ProductData::kValueNone},
        {"Zelor Odd 1", ProductData::kFamilyFennic, "ODD1", ProductData::kValueNone},
        {"Zelor Odd 2", ProductData::kFamilyCaldris, "ODD2", ProductData::kValueNone},
        {"Zelor Bare 1", ProductData::kValueNone, "BAR1", ProductData::kValueNone},
    };
    for (const Case& c : cases) {
        ProductData product;
        // Identification by name also takes a model without its maker's name: "Velora 5500" finds
        // "Zelor Velora 5500".
        EXPECT_TRUE(product.Initialize(INVALID_HANDLE_VALUE, W(c.model).c_str(), ProductData::ModelTypeModelName,
                                       CZString()))
            << c.model;
        EXPECT_EQ(product.GetControllerFamily(), c.family) << c.model;
        EXPECT_EQ(N(product.GetPrinterProductUniqueId()), c.productLine) << c.model;
        EXPECT_EQ(product.GetCompanyName(), c.company) << c.model;
        // The version is given once, in the ALL_MODELS group that closes the mapping file, and so
        // must have reached all the models before it.
        EXPECT_DOUBLE_EQ(product.GetPlatformVersion(), 5.1) << c.model;
    }

    // One digit away from a known model: names must match exactly, not by likeness.
    ProductData unknown;
    EXPECT_FALSE(unknown.Initialize(INVALID_HANDLE_VALUE, u"Zelor Velora 4501", ProductData::ModelTypeModelNameOnly,
                                    CZString()));
    EXPECT_EQ(unknown.GetControllerFamily(), ProductData::kValueNone);
    // Starts with text in it to show that GetInfo empties the string for an unidentified object,
    // while still returning true.
    CZString name = u"x";
    EXPECT_TRUE(unknown.GetInfo(ProductData::InfoModelName, name));
    EXPECT_TRUE(name.IsEmpty());

    // The id asked for has one more part, ".1", than the id in the mapping file, so an id that
    // begins with the stored one is accepted.
    ProductData byObjectId;
    EXPECT_TRUE(byObjectId.Initialize(INVALID_HANDLE_VALUE, u"1.3.6.1.4.1.32473.2.45.1",
                                      ProductData::ModelTypeSysObjectIdOnly, CZString()));
    EXPECT_EQ(N(byObjectId.GetModelName()), "Zelor Velora 4500");
    ProductData byUsb;
    EXPECT_TRUE(byUsb.Initialize(INVALID_HANDLE_VALUE, u"0x7000", ProductData::ModelTypeUsbProductId, CZString()));
    EXPECT_EQ(N(byUsb.GetModelName()), "Zelor Ostra 7000");
    // An empty USB id names no model, though most mappings have none.
    ProductData noUsb;
    EXPECT_FALSE(noUsb.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeUsbProductId, CZString()));
    // The fall-back model of a transient object.
    ProductData fallback;
    // The first name is unknown, yet the call succeeds because the last argument names a model
    // that exists.
    EXPECT_TRUE(fallback.Initialize(INVALID_HANDLE_VALUE, u"no such", ProductData::ModelTypeModelName,
                                    u"Zelor Fenn 300"));
    EXPECT_EQ(N(fallback.GetPrinterProductUniqueId()), "FEN3");
}

TEST_F(ProductDataTest, ModelFactsFromTheMappingsData) {
    ProductData installer;
    UnpackForInstaller(installer);
    // Builds a new object for each question, which lives until the end of the statement that uses
    // it. The result of Initialize is not looked at; a model that was not found shows up in the
    // facts asked for.
    auto identified = [](const char* model) {
        auto product = std::make_unique<ProductData>();
        product->Initialize(INVALID_HANDLE_VALUE, W(model).c_str(), ProductData::ModelTypeModelName, CZString());
        return product;
    };
    // Only the number at the front of "45ppm" counts, and a model without the entry has speed 0.
    EXPECT_EQ(identified("Zelor Velora 4500")->GetRatedSpeed(), 45);
    EXPECT_EQ(identified("Zelor Ostra 7000")->GetRatedSpeed(), 0);
    // Colour change is allowed unless something forbids it; the four cases below are each refused
    // for a different reason.
    EXPECT_TRUE(identified("Zelor Quill 9000")->AllowColorChangeOnDoc());
    EXPECT_FALSE(identified("Zelor Velora 4500")->AllowColorChangeOnDoc());  // the product line OBYC
    EXPECT_FALSE(identified("Zelor Ostra 7000")->AllowColorChangeOnDoc());  // "no"
    EXPECT_FALSE(identified("Zelor Fenn 300")->AllowColorChangeOnDoc());    // the Fennic family
    EXPECT_FALSE(identified("Zelor Cald 200")->AllowColorChangeOnDoc());    // monochrome
    EXPECT_TRUE(identified("Zelor Cald 200")->AllowMonochromeDevmode());
    CZString path;
    // The entry in the mapping file is relative, so the path is made from the unpack folder, the
    // version folder and that entry. A model without the entry has no path and gets false.
    EXPECT_TRUE(identified("Zelor Velora 4500")->GetPath(ProductData::InfoZcap, path));
    EXPECT_EQ(N(path), "C:\\install\\models\\V5.0\\OBYC\\zcap.xml");
    EXPECT_FALSE(identified("Zelor Ostra 7000")->GetPath(ProductData::InfoZcap, path));
}

// ---- A queue's product cabinet ----------------------------------------------------------------------------

TEST_F(ProductDataTest, QueueUnpacksItsProductCabinetIntoItsFolderAndStoresTheMappings) {
    HANDLE printer = OpenOffice();
    // The empty name with ModelTypeQueueModel makes the object take the model from the queue
    // itself. The cabinet is unpacked along the way, so the files can be checked straight after.
    ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
    ASSERT_TRUE(product.IsValidated());
    EXPECT_EQ(N(product.GetModelName()), "Zelor Velora 4500");
    EXPECT_EQ(product.GetControllerFamily(), ProductData::kFamilyQuenta);
    EXPECT_EQ(N(product.GetProductDataFolderWithVersion()), N((kPackageFolder + u"\\V5.0").c_str()));
    EXPECT_TRUE(product.HasProductCabBeenExtracted());

    const std::u16string data = kPackageFolder + u"\\V5.0";
    EXPECT_EQ(GetFile(data + u"\\OBYC\\zcap.xml"), "<zcap/>");
    // A nested cabinet is unpacked in its own folder and removed.
    EXPECT_EQ(GetFile(data + u"\\OBYC\\nested\\inner.txt"), "from the nested cabinet");
    EXPECT_FALSE(Exists(data + u"\\OBYC\\nested\\inner.cab"));
    // The FreeCP twin gets what it lacks and keeps its own copies.
    EXPECT_EQ(GetFile(data + u"\\Orvisk.FreeCP\\a.txt"), "plain a");
    EXPECT_EQ(GetFile(data + u"\\Orvisk.FreeCP\\b.txt"), "free b");
    EXPECT_EQ(GetFile(data + u"\\Orvisk.FreeCP\\sub\\c.txt"), "plain c");
    // Colour profiles stay with the product data of a queue that is not PostScript.
    EXPECT_EQ(GetFile(data + u"\\OBYC\\colour\\Zelor Proof.ICC"), "new profile");

    std::set<CZString> models;
    product.EnumerateInstalledDriverModels(models);
    // The mapping file names nine real models; ALL_MODELS must not be listed among them.
    EXPECT_EQ(models.size(), 9u);
    EXPECT_EQ(models.count(u"Zelor Quill 9000"), 1u);

    // The mappings went into the queue's printer data: a later process finds
    // the model without the cabinet or its folder.
    Printer queue(printer);
    ByteBuffer stored;
    ASSERT_TRUE(queue.GetPrinterDataW(u"ZProductData", stored));
    EXPECT_EQ(queue.GetPrinterDataType(), REG_BINARY);
    // The tables, the folder and the cabinet all have to go. With any one of them left, the next
    // object could find its model there and the test would say nothing about the printer data.
    ProductData::ResetMappingsForTesting();
    std::filesystem::remove_all(kqtest::LinuxPath(kPackageFolder));
    std::filesystem::remove(kqtest::LinuxPath(kDriverFolder + u"\\kqOBYCQD.cab"));
    // Asks for another model than the queue's own, which shows that the whole set of mappings was
    // stored and not just the entry in use.
    ProductData later(printer, u"Zelor Ostra 7000", ProductData::ModelTypeModelNameOnly, CZString());
    EXPECT_TRUE(later.IsValidated());
    EXPECT_EQ(N(later.GetPrinterProductUniqueId()), "OSTR");
    EXPECT_FALSE(later.HasProductCabBeenExtracted());
}

// Programs started together on a fresh machine each unpack the queue's
// product cabinet: one at a time, so that every one of them succeeds and
// the files end whole.
TEST_F(ProductDataTest, ProcessesUnpackingTogetherAllSucceedAndLeaveTheFilesWhole) {
    Entries entries = ProductCabinetEntries();
    // 3 << 20 is 3145728 bytes. A file of this size makes a copy cut short by another process easy
    // to tell by its contents.
    const std::string big(3 << 20, 'z');
    entries.push_back({"V5.0\\OBYC\\big.bin", big});
    Seed(kMachine);
    PutFile(kDriverFolder + u"\\kqOBYCQD.cab", MakeCabinet(entries));
    // A child can only answer with a number, so it leaves its failure text in a file with its own
    // index at the end of the name.
    const std::string said = kqtest::MachineRoot() + "/unpack-failure-";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Takes away the result of the round before, so that all six children start without the
        // folder.
        std::filesystem::remove_all(kqtest::LinuxPath(kPackageFolder));
        // The answers are 0 for success, 10 when the queue did not open, 11 when unpacking failed
        // and 12 when it reported success but left a failure text behind.
        const std::vector<int> answers = kqtest::RunInChildren(6, [&](int index) {
            // Makes the child as ignorant of the models as a program just started.
            ProductData::ResetMappingsForTesting();
            HANDLE printer = nullptr;
            PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
            WCHAR name[] = u"Office";
            if (!OpenPrinterW(name, &printer, &defaults)) return 10;
            ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
            // Unpacks once more on request, after the constructor has already identified the
            // queue, so the processes meet on files that may be there already.
            const bool unpacked = product.UnpackProductCabFile(0);
            // Written before the answer is worked out, so that the text is there for failures too.
            // The temporary stream is closed at the end of the statement.
            std::ofstream(said + std::to_string(index)) << N(product.GetUnpackFailure());
            ClosePrinter(printer);
            if (!unpacked) return 11;
            return product.GetUnpackFailure().IsEmpty() ? 0 : 12;
        });
        // Gathered only as the message for the check below; the answers alone decide the result.
        std::string failures;
        for (int index = 0; index < 6; ++index) {
            std::ifstream in(said + std::to_string(index));
            failures += std::string(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_EQ(answers, std::vector<int>(6, 0)) << failures;
        // Compares to a bool so that a failure does not print megabytes of text.
        EXPECT_EQ(GetFile(kPackageFolder + u"\\V5.0\\OBYC\\big.bin") == big, true);
        EXPECT_EQ(GetFile(kPackageFolder + u"\\V5.0\\OBYC\\zcap.xml"), "<zcap/>");
    }
}

TEST_F(ProductDataTest, PostScriptQueueMovesColourProfilesToTheColourFolder) {
    const std::u16string profile = u"C:\\WINDOWS\\system32\\spool\\drivers\\color\\Zelor Proof.ICC";
    // An older profile of the same name is already there, so the test also covers replacing it.
    PutFile(profile, "old profile");
    HANDLE printer = OpenQueue(u"Poster");
    ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
    ASSERT_TRUE(product.IsValidated());
    EXPECT_EQ(GetFile(profile), "new profile");
    // The profile is moved, not copied: nothing may stay behind in the product data.
    EXPECT_FALSE(Exists(kPackageFolder + u"\\V5.0\\OBYC\\colour\\Zelor Proof.ICC"));
}

TEST_F(ProductDataTest, MonochromeDeviceModesFollowTheQueuesPdl) {
    Seed(kMachine);
    PutFile(kDriverFolder + u"\\kqOBYCQD.cab", MakeCabinet(ProductCabinetEntries()));
    struct Case {
        const char16_t* queue;
        bool allowed;
    } const cases[] = {{u"Office", true}, {u"Poster", false}};  // PCL XL, PostScript
    for (const Case& c : cases) {
        // The model is the same for both queues and its entry reads "only pcl6 and xps", so the
        // PDL of the queue alone makes the difference. queue is declared before product and
        // therefore outlives it, which matters because product works on its handle.
        Printer queue(CZString(c.queue), true);
        ProductData product(queue.GetPrinterHandle(false), u"Zelor Odd 1", ProductData::ModelTypeModelNameOnly,
                            CZString());
        ASSERT_TRUE(product.IsValidated()) << N(c.queue);
        EXPECT_EQ(product.AllowMonochromeDevmode(), c.allowed) << N(c.queue);
    }
}

TEST_F(ProductDataTest, UnreadableStoredMappingsFallBackToTheCabinet) {
    HANDLE printer = OpenOffice();
    // Begins with the signature of a cabinet file but has only 11 bytes, so a check of the
    // signature alone would let it through. It must be in the printer data before the ProductData
    // is made.
    const BYTE garbage[] = {'M', 'S', 'C', 'F', 0, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(Printer(printer).SetPrinterDataW(u"ZProductData", REG_BINARY, garbage, sizeof(garbage)));
    ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
    EXPECT_TRUE(product.IsValidated());
    EXPECT_EQ(N(product.GetModelName()), "Zelor Velora 4500");
    EXPECT_TRUE(product.HasProductCabBeenExtracted());
}

TEST_F(ProductDataTest, StoredMappingsRefuseWhatTheirLengthsCannotHold) {
    // The second key holds a model and its object id, parted by a comma; reading it back must give
    // just the model "B" as the name.
    std::map<CZString, CZString> mappings = {{u"A", u"K=1;"}, {u"B,1.2", u"K=2;"}};
    ByteBuffer payload;
    ASSERT_TRUE(ProductData::BuildStoredMappingsPayload(mappings, payload));
    std::vector<MappingData> read;
    ASSERT_TRUE(ProductData::ReadStoredMappingsPayload(payload, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(N(read[1].GetModel()), "B");
    EXPECT_EQ(N(read[1].GetMapData()), "K=2;");

    // 32768 characters are 65536 bytes: one more than the length field holds.
    mappings[u"C"] = CZString(u'x', 32768);
    // Kept to show that a refused build leaves the buffer it was given untouched, here with the
    // two mappings from before.
    ByteBuffer unchanged = payload;
    EXPECT_FALSE(ProductData::BuildStoredMappingsPayload(mappings, payload));
    EXPECT_EQ(payload, unchanged);
    // 32767 characters are 65534 bytes, the longest text whose length still fits.
    mappings[u"C"] = CZString(u'x', 32767);
    EXPECT_TRUE(ProductData::BuildStoredMappingsPayload(mappings, payload));

    // Cut, padded or over-counted payloads are refused whole.
    ByteBuffer small;
    ProductData::BuildStoredMappingsPayload({{u"A", u"K=1;"}}, small);
    // An empty payload, one without its last byte, and two copies spoiled below: one gets an extra
    // byte, the other a first byte of 0xFF, which claims more entries than there are.
    std::vector<ByteBuffer> bad = {ByteBuffer(), ByteBuffer(small.begin(), small.end() - 1), small, small};
    bad[2].push_back(0);
    bad[3][0] = 0xFF;
    for (size_t i = 0; i < bad.size(); ++i) {
        std::vector<MappingData> entries;
        EXPECT_FALSE(ProductData::ReadStoredMappingsPayload(bad[i], entries)) << i;
        // In the padded payload the one entry is sound and only the byte after it is wrong, yet it
        // must not be handed out either.
        EXPECT_TRUE(entries.empty()) << i;
    }
}

TEST_F(ProductDataTest, PdlCommandsComeFromTheModelsInstructionFile) {
    HANDLE printer = OpenOffice();
    ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
    ASSERT_TRUE(product.IsValidated());
    // The data files live in the model's folder; a missing one unpacks again.
    std::filesystem::remove_all(kqtest::LinuxPath(kPackageFolder));
    ByteBuffer out;
    // Looks up one instruction and returns its expanded bytes. "(none)" keeps an instruction that
    // was not found apart from one that was found but expands to nothing.
    auto command = [&](const char* feature, const char* item, ProductData::PdlType pdl, const char* qualifier) {
        // Without this, bytes from the call before could end up in front of the new ones.
        out.clear();
        const bool found = product.GetPDLCommand(W(feature).c_str(), W(item).c_str(), pdl, out, nullptr,
                                                 W(qualifier).c_str(), true);
        return found ? std::string(out.begin(), out.end()) : std::string("(none)");
    };
    EXPECT_EQ(command("PageSize", "A4", ProductData::PDL_PCL6, ""), std::string("\xC0\x02\xF8\x25"));
    EXPECT_EQ(command("PageSize", "A4", ProductData::PDL_PCL, ""), "@PJL SET PAPER=A4\r\n");
    // An empty qualifier picks the set without one, although the qualified set stands first in the
    // file.
    EXPECT_EQ(command("PageSize", "A4", ProductData::PDL_PS, ""), "unqualified\r\n");
    EXPECT_EQ(command("PageSize", "A4", ProductData::PDL_PS, "Q"), "qualified\r\n");
    // No set has the qualifier "R", so the lookup falls back to the unqualified set instead of
    // failing.
    EXPECT_EQ(command("PageSize", "A4", ProductData::PDL_PS, "R"), "unqualified\r\n");
    EXPECT_EQ(command("PageSize", "Letter", ProductData::PDL_PCL6, ""), "(none)");
    // Feature names are compared with their case, unlike PDL names such as "pjl".
    EXPECT_EQ(command("pagesize", "A4", ProductData::PDL_PCL6, ""), "(none)");
    // Called directly because the helper above passes no coordinates. 300 and 10 become 2C 01 and
    // 0A 00, between the one-byte codes of the entities on either side.
    const ProductData::PdlCoordinates origin = {{300, 10, 0, 0}};
    out.clear();
    ASSERT_TRUE(product.GetPDLCommand(u"Origin", u"On", ProductData::PDL_PCL6, out, &origin, CZString(), true));
    EXPECT_EQ(Bytes(out.begin(), out.end()), (Bytes{0xD1, 0x2C, 0x01, 0x0A, 0x00, 0x75}));
}

TEST_F(ProductDataTest, CopiesShareOrReopenTheQueue) {
    HANDLE printer = OpenOffice();
    ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
    ProductData shared;
    // Assignment shares the handle and takes over the identified model, so nothing has to be
    // identified again.
    shared = product;
    EXPECT_EQ(shared.GetAssociatedPrinterHandle(), printer);
    EXPECT_TRUE(shared.IsValidated());
    EXPECT_EQ(N(shared.GetModelName()), "Zelor Velora 4500");
    {
        // The inner block ends the life of the copy, so that the checks after it see what its
        // destruction did to the original queue.
        ProductData reopened;
        // Here the copy opens the queue for itself: its handle is valid but a different one, while
        // the model facts are carried over.
        reopened.CopyFromAnother(product, true, true);
        EXPECT_NE(reopened.GetAssociatedPrinterHandle(), printer);
        EXPECT_TRUE(Printer::IsValidHandle(reopened.GetAssociatedPrinterHandle()));
        EXPECT_EQ(reopened.GetControllerFamily(), ProductData::kFamilyQuenta);
    }
    // The copy's own handle is closed with it; the shared one stays open.
    CZString name;
    EXPECT_TRUE(Printer(printer).GetPrinterName(name));
    EXPECT_EQ(N(name), "Office");
}

TEST_F(ProductDataTest, ProductValuesGoIntoThePrinterData) {
    HANDLE printer = OpenOffice();
    ProductData product(printer, CZString(), ProductData::ModelTypeQueueModel, CZString());
    product.UpdateRegistryWithProductDataValues();
    Printer queue(printer);
    EXPECT_EQ(N(queue.GetPrinterDataString(u"PrinterDriverData", u"zColor")), "color");
    EXPECT_EQ(N(queue.GetPrinterDataString(u"PrinterDriverData", u"zUPDCurrentModel")), "Zelor Velora 4500");
    // The mapping has no entry for this value, and it is then left out of the printer data instead
    // of being written empty.
    EXPECT_EQ(queue.GetPrinterDataExW(u"PrinterDriverData", u"ZPCL6LangLevelLow"), nullptr);
}

// ---- Clean-up ---------------------------------------------------------------------------------------------

TEST_F(ProductDataTest, OrphanedProductDataFoldersAreRemoved) {
    Seed(kMachine);
    // Three folders: one whose cabinet belongs to an installed driver, one of the same naming form
    // that no driver uses, and one with a foreign name. Only the second may go.
    const std::u16string base = kDriverFolder + u"\\Zelor\\Product Data\\";
    PutFile(base + u"kqOBYCQD\\V5.0\\models.map", "Model:A\nK:1\n");
    PutFile(base + u"kqGONEQD\\V5.0\\models.map", "Model:B\nK:1\n");
    PutFile(base + u"other\\keep.txt", "not ours");
    std::vector<CZString> used;
    ASSERT_TRUE(ProductData::EnumerateProductDataFoldersUsedByInstalledDrivers(used));
    ASSERT_FALSE(used.empty());
    // The names come back in small letters, though the folder on disk is kqOBYCQD. Matching them
    // against folders must therefore ignore case, or the folder in use would be deleted as well.
    for (const CZString& folder : used) EXPECT_EQ(N(folder), "kqobycqd");
    ASSERT_TRUE(ProductData::DeleteOrphanedProductDataFolders());
    EXPECT_TRUE(Exists(base + u"kqOBYCQD\\V5.0\\models.map"));
    EXPECT_FALSE(Exists(base + u"kqGONEQD"));
    EXPECT_TRUE(Exists(base + u"other\\keep.txt"));
}

// Adds registry keys to the fixture. The same set is built under the machine hive or the user
// hive, so the two tests differ only in the hive and in what the clean-up may conclude from it.
class PerPrinterKeysTest : public ProductDataTest {
protected:
    // Under root: per-printer keys of an installed queue, a gone queue, a
    // queue key without caches, a connection this user does not have and a
    // published queue's hidden form.
    static void MakeKeys(HKEY root) {
        RegistryKey rootKey(root, false);
        RegistryKey base = RegistryKey::CreateRegistryKey(rootKey, User::GetUserBasePathFromRegistry(true),
                                                          KEY_ALL_ACCESS, false);
        // The clean-up needs both values: together with the name of a removed key they give the
        // name of its cache file. The machine hive test works out the same name from "alice" and
        // this folder.
        base.SetStringValue(u"TPath", u"C:\\temp\\");
        base.SetStringValue(u"User", u"alice");
        // A backslash separates registry keys, so connection names are written with slashes:
        // "//PRINTSRV/Lobby" is a single key with PrinterPorts beneath it.
        for (const WCHAR* key : {u"Office\\MergedDms", u"Gone\\MergedDms\\1stLevel", u"Bare\\Settings",
                                 u"//PRINTSRV/Lobby\\PrinterPorts", u"//CSR|guid\\MergedDms"}) {
            RegistryKey::CreateRegistryKey(base, key, KEY_ALL_ACCESS, false);
        }
    }
    // Gives the names directly under the base key. They are put in a set, so the order in which
    // the registry lists them does not matter.
    static std::set<std::string> KeysLeft(HKEY root) {
        RegistryKey rootKey(root, false);
        auto base = RegistryKey::OpenRegistryKey(rootKey, User::GetUserBasePathFromRegistry(true), KEY_READ);
        std::set<std::string> names;
        // A base key that cannot be opened reads as no keys left, which fails the comparisons
        // below.
        if (!base) return names;
        std::vector<CZString> keys;
        base->EnumKeyNames(keys);
        for (const CZString& key : keys) names.insert(N(key));
        return names;
    }
};

TEST_F(PerPrinterKeysTest, MachineHiveKeepsConnectionKeysItCannotKnowToBeGone) {
    Seed(kMachine);
    MakeKeys(HKEY_LOCAL_MACHINE);
    std::vector<CZString> queueKeys;
    ASSERT_TRUE(ProductData::EnumeratePerPrinterRegKeysForInstalledPrinters(queueKeys));
    EXPECT_NE(std::find(queueKeys.begin(), queueKeys.end(), CZString(u"Office")), queueKeys.end());
    EXPECT_EQ(std::find(queueKeys.begin(), queueKeys.end(), CZString(u"Gone")), queueKeys.end());
    // Made from the same user and folder that MakeKeys stored, so this is the file the clean-up
    // has to work out for the key "Gone".
    const CZString cacheFile = ProductData::GenerateDmCacheFileName(u"Gone", u"alice", u"C:\\temp\\");
    PutFile(cacheFile.c_str(), "cache");
    ASSERT_TRUE(ProductData::DeleteOrphanedPerPrinterRegKeys(ProductData::CleanupLocalMachine));
    // Only "Gone" is removed. A connection belongs to a user, so its absence here proves nothing
    // and the key stays, as do "Bare", which has no caches, and the hidden form of the published
    // queue.
    EXPECT_EQ(KeysLeft(HKEY_LOCAL_MACHINE), (std::set<std::string>{"Office", "Bare", "//PRINTSRV/Lobby", "//CSR|guid"}));
    EXPECT_FALSE(Exists(cacheFile.c_str()));
}

TEST_F(PerPrinterKeysTest, CurrentUserHiveLosesTheKeysOfItsGoneConnections) {
    Seed(kMachine);
    MakeKeys(HKEY_CURRENT_USER);
    ASSERT_TRUE(ProductData::DeleteOrphanedPerPrinterRegKeys(ProductData::CleanupCurrentUser));
    // For the current user the connections are known, so the key of one that no longer exists goes
    // too. That is the sole difference from the machine hive.
    EXPECT_EQ(KeysLeft(HKEY_CURRENT_USER), (std::set<std::string>{"Office", "Bare", "//CSR|guid"}));
    // A target outside the known values is refused with false.
    EXPECT_FALSE(ProductData::DeleteOrphanedPerPrinterRegKeys(static_cast<ProductData::CleanupTarget>(9)));
}

TEST_F(ProductDataTest, DeviceModeCacheFileNamesHashUserAndKey) {
    CZString expected;
    // The hash of the user comes first in the file name and that of the key second, the reverse of
    // the argument order below. %x writes no leading zeros, so the length of the name varies.
    expected.Format(u"C:\\temp\\Zelor\\l2c_%x_%x.tmp", Hash32::GetHash32(CZString(u"u")),
                    Hash32::GetHash32(CZString(u"k")));
    EXPECT_EQ(N(ProductData::GenerateDmCacheFileName(u"k", u"u", u"C:\\temp\\")), N(expected));
    // Asking for the name also creates the folder, so a caller can write the file straight away.
    EXPECT_TRUE(Exists(u"C:\\temp\\Zelor"));
}

}  // namespace

}  // namespace product_data_test
