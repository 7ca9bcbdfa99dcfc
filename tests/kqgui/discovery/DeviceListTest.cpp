// The discovery page's device list, its views and its elements: list
// operations, filters and sort orders, the capability text and printer
// picture, the reverse name lookup, and teardown while threads are going.
// Printers that nothing answers sit on a network that a namespace of the
// test's own has no route to, so their questions fail at once.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>
#include "tests/kqgui/discovery/DiscoveryTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "uicomponent/discovery/DeviceListView.h"
#include "deviceinterface/DiscoveryComs.h"
#include "platform/gdi/WinGdi.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"

namespace device_list_test {

namespace {

using discoverytest::Network;
using discoverytest::Usb;

// Turns the list's strings into std::string, so expected values can be plain literals and a
// failure prints readable text.
std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

// The addresses of entries, in order.
std::string Addresses(const DeviceListView::Entries& entries) {
    std::string out;
    for (DeviceListElement* element : entries) {
        out += (out.empty() ? "" : " ") + (element->GetDiscoveryType() == DiscoveredDevice::USB
                                               ? "usb:" + N(element->GetModel())
                                               : N(element->GetAddress()));
    }
    return out;
}

// The tests that call this first run KQ_REQUIRE_NET_NAMESPACE. Body is a lambda, so an ASSERT
// inside it leaves only the lambda, not the test around it.
void InNamespace(const std::function<void()>& body) { devsrctest::InNamespace(body); }

TEST(DeviceListTest, KqcomsExportsEveryBoundOperation) {
    HMODULE coms = LoadLibraryA("kqcoms.dll");
    ASSERT_NE(coms, nullptr);
    unsigned count = 0;
    const char* const* names = DiscoveryComs::BoundOperationNames(count);
    // EXPECT rather than ASSERT, so one run names each missing export and FreeLibrary is still
    // reached.
    for (unsigned i = 0; i < count; ++i) EXPECT_NE(GetProcAddress(coms, names[i]), nullptr) << names[i];
    FreeLibrary(coms);
}

TEST(DeviceListTest, ListOperationsKeepOneElementPerPrinter) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([] {
        // Declared before the list, which gets a pointer to its molecule: locals are destroyed in
        // reverse order, so the page outlives the list.
        discoverytest::Page page;
        DeviceList list(nullptr, CZString(), CZString(u"public"), &page.molecule);

        // Found again by discovery: the non-blank fields of the new find, the custom name kept, its place kept.
        DiscoveredDevice first = Network(u"10.0.0.5", u"first", u"Model A");
        // Set on this find only. The manual find of the same address further down has a blank
        // location, and "Hall" must survive it.
        first.m_Location = u"Hall";
        DeviceListElement* a = list.AddDiscoveredDevice(first);
        DeviceListElement* b = list.AddDiscoveredDevice(Network(u"10.0.0.6", u"second"));
        DiscoveredDevice mine = Network(u"10.0.0.7", u"mine");
        mine.m_CallerText3 = u"My desk";
        list.AddMyPrinters({mine});
        // The lookup goes by the device's content, since mine is a local copy and not the list's
        // own object.
        DeviceListElement* myElement = list.FindElement(mine);
        ASSERT_NE(myElement, nullptr);
        EXPECT_FALSE(myElement->IsFoundByDiscovery());

        // Same address as the my-printers entry, with a blank system name, a new model and a
        // different custom name, so one call shows which fields are replaced and which are kept.
        DiscoveredDevice again = Network(u"10.0.0.7", u"", u"Model C");
        again.m_CallerText3 = u"other name";
        again.m_CallerText1 = u"caller";
        again.m_CallerFlag = 3;
        EXPECT_EQ(list.AddDiscoveredDevice(again), myElement);
        EXPECT_TRUE(myElement->IsFoundByDiscovery());
        EXPECT_TRUE(myElement->IsInMyPrinters());
        EXPECT_EQ(N(myElement->GetCustomName()), "My desk");
        EXPECT_EQ(N(myElement->GetSystemName()), "mine");  // blank: kept
        EXPECT_EQ(N(myElement->GetModel()), "Model C");
        // The caller fields are not treated alike: m_CallerText1 of the new find is not taken
        // over, while m_CallerFlag is.
        EXPECT_TRUE(myElement->GetDevice()->m_CallerText1.IsEmpty());
        EXPECT_EQ(myElement->GetDevice()->m_CallerFlag, 3);

        // Found again by a manual search.
        EXPECT_EQ(list.AddManualDevice(Network(u"10.0.0.5", u"", u"", u"", DiscoveredDevice::MANUAL), false), a);
        // The ways of being found add up: a manual find sets its own mark and leaves the discovery
        // mark in place.
        EXPECT_TRUE(a->IsFoundByManualSearch());
        EXPECT_TRUE(a->IsFoundByDiscovery());
        EXPECT_EQ(N(a->GetLocation()), "Hall");
        DeviceListElement* manual = list.AddManualDevice(Network(u"10.0.0.8"), true);
        EXPECT_TRUE(manual->IsFoundByManualSearch());
        EXPECT_FALSE(manual->IsFoundByDiscovery());
        EXPECT_TRUE(manual->IsReachable());  // forceReachable

        // USB: one element per product id and model.
        DeviceListElement* usb = list.AddDiscoveredDevice(Usb(u"0x0101", u"Zelor Lumen 100"));
        // Id and model both have to match. The two lines below change one of them at a time, and
        // each gets an element of its own.
        EXPECT_EQ(list.AddDiscoveredDevice(Usb(u"0x0101", u"Zelor Lumen 100")), usb);
        EXPECT_NE(list.AddDiscoveredDevice(Usb(u"0x0101", u"Zelor Lumen 200")), usb);
        EXPECT_NE(list.AddDiscoveredDevice(Usb(u"0x0102", u"Zelor Lumen 100")), usb);

        // The same printer twice among my printers gives two elements.
        DiscoveredDevice twin = Network(u"10.0.0.9", u"twin");
        list.AddMyPrinters({twin, twin});
        std::list<DiscoveredDevice*> devices;
        list.CollectMyPrinters(devices, nullptr);
        ASSERT_EQ(devices.size(), 3u);
        EXPECT_EQ(N(devices.front()->m_IPAddress), "10.0.0.7");

        // The selected printer comes first.
        devices.clear();
        list.CollectMyPrinters(devices, &twin);
        std::string order;
        for (DiscoveredDevice* device : devices) order += N(device->m_IPAddress) + " ";
        EXPECT_EQ(order, "10.0.0.9 10.0.0.9 10.0.0.7 ");

        // Marking takes a device and finds its element, while removing takes the element itself. b
        // was found by discovery only, so its mark comes from this call alone.
        list.MarkInMyPrinters(Network(u"10.0.0.6"));
        EXPECT_TRUE(b->IsInMyPrinters());
        list.RemoveFromMyPrinters(b);
        EXPECT_FALSE(b->IsInMyPrinters());
        list.ClearMyPrinters();
        devices.clear();
        list.CollectMyPrinters(devices, nullptr);
        EXPECT_TRUE(devices.empty());
    });
}

TEST(DeviceListTest, ViewsFilterAndSortAsAsked) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([] {
        // The filter case "connection" matches the USB printer only through this text, so the
        // table has to be in place before the views are built.
        kqguitest::UseTextTable("en", "278\tUSB connection\n");
        discoverytest::Page page;
        DeviceList list(nullptr, CZString(), CZString(u"public"), &page.molecule);
        // Made while the list is still empty. Rebuild reads the list anew, so printers added later
        // do show up.
        DeviceListView view(list);
        // Another maker's printers (their object ids lack the maker's arc) and the maker's.
        list.AddDiscoveredDevice(Network(u"10.0.0.10", u"ten", u"Zelor B", u"1.3.6.1.4.1.9.1"));
        list.AddDiscoveredDevice(Network(u"10.0.0.9", u"nine", u"Zelor A", u"1.3.6.1.4.1.32473.1.99"));
        list.AddDiscoveredDevice(Usb(u"0x0101", u"Zelor C"));
        // Neither system name nor model, so it must come last in those two sorts. Its object id
        // alone puts it among the maker's printers.
        list.AddDiscoveredDevice(Network(u"10.0.1.2", u"", u"", u"1.3.6.1.4.1.32473.1.98"));

        struct Case {
            const char* what;
            SortOrder sort;
            const char16_t* filter;
            // The test is on the object id: 1.3.6.1.4.1.32473 passes, 1.3.6.1.4.1.9 does not, and
            // neither does the USB printer without an id.
            bool makerOnly;
            std::string expected;
        } const cases[] = {
            // A USB printer of an unknown model has no object id with the maker's arc.
            {"1000: the maker's printers first", SORT_DEFAULT, u"", false, "10.0.0.9 10.0.1.2 10.0.0.10 usb:Zelor C"},
            {"1004: USB first, then by number", SORT_ADDRESS, u"", false, "usb:Zelor C 10.0.0.9 10.0.0.10 10.0.1.2"},
            {"1002: by model, empty last", SORT_MODEL, u"", false, "10.0.0.9 10.0.0.10 usb:Zelor C 10.0.1.2"},
            {"1008: by system name, empty last", SORT_SYSTEM_NAME, u"", false, "10.0.0.9 10.0.0.10 usb:Zelor C 10.0.1.2"},
            {"1001 leaves kind 2 alone", SORT_CUSTOM_NAME, u"", false, "10.0.0.10 10.0.0.9 usb:Zelor C 10.0.1.2"},
            {"part of an address", SORT_NONE, u".0.10", false, "10.0.0.10"},
            {"any case", SORT_NONE, u"NiNe", false, "10.0.0.9"},
            {"USB through text 278", SORT_NONE, u"connection", false, "usb:Zelor C"},
            {"the maker's only", SORT_NONE, u"", true, "10.0.0.9 10.0.1.2"},
        };
        for (const Case& c : cases) {
            // Fresh data for each case, so no filter or maker setting carries over. The view is
            // shared, so each Rebuild also has to replace the result before it.
            _ViewData data;
            data.sortOrder = c.sort;
            data.filter = c.filter;
            data.makerOnly = c.makerOnly;
            EXPECT_EQ(Addresses(view.Rebuild(PSC_DISCOVERED_PRINTERS, &data)), c.expected) << c.what;
        }

        // Kind 5 ignores filter and sort; another kind changes nothing.
        list.AddManualDevice(Network(u"10.0.0.30", u"b"), false);
        list.AddManualDevice(Network(u"10.0.0.4", u"a"), true);
        _ViewData manual;
        manual.sortOrder = SORT_ADDRESS;
        manual.filter = u"nothing matches";
        EXPECT_EQ(Addresses(view.Rebuild(PSC_MANUAL_SEARCH, &manual)), "10.0.0.30 10.0.0.4");
        _ViewData last;
        last.sortOrder = SORT_MODEL;
        EXPECT_EQ(Addresses(view.Rebuild(PSC_DISCOVERED_PRINTERS, &last)), "10.0.0.9 10.0.0.10 usb:Zelor C 10.0.1.2");
        // The data passed here would sort by address and filter everything out. The result is
        // still the model order of the call before, so the unknown kind left the entries
        // untouched.
        EXPECT_EQ(Addresses(view.Rebuild(3, &manual)), "10.0.0.9 10.0.0.10 usb:Zelor C 10.0.1.2");
    });
}

TEST(DeviceListTest, MyPrintersGroupReachableOnesFirst) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([] {
        discoverytest::Page page;
        DeviceList list(nullptr, CZString(), CZString(u"public"), &page.molecule);
        DeviceListView view(list);
        // My printers that nothing answers (state 5), and one found by discovery (state 2).
        list.AddMyPrinters({Network(u"10.0.0.21", u"", u"Zelor D"), Network(u"10.0.0.22", u"", u"Zelor B")});
        list.AddDiscoveredDevice(Network(u"10.0.0.23", u"", u"Zelor C"));
        list.MarkInMyPrinters(Network(u"10.0.0.23"));
        list.AddMyPrinters({Network(u"10.0.0.24", u"", u"Zelor A")});
        std::vector<DeviceListElement*> elements;
        list.ForEachElement([&](DeviceListElement* element) { elements.push_back(element); });
        // The states settle while the elements' threads run, so they are read and sorted by only
        // once each run has ended.
        for (DeviceListElement* element : elements) ASSERT_TRUE(discoverytest::RunEnded(element));

        _ViewData data;
        data.sortOrder = SORT_MODEL;
        data.group = true;
        for (DeviceListElement* element : elements) {
            EXPECT_EQ(element->GetDeviceState(), element->GetAddress() == u"10.0.0.23" ? 2 : 5);
        }
        EXPECT_EQ(Addresses(view.Rebuild(PSC_MY_PRINTERS, &data)), "10.0.0.23 10.0.0.24 10.0.0.22 10.0.0.21");
        data.group = false;
        EXPECT_EQ(Addresses(view.Rebuild(PSC_MY_PRINTERS, &data)), "10.0.0.24 10.0.0.22 10.0.0.23 10.0.0.21");
        data.showUnavailable = false;
        // Only state 2 is left: the three printers in state 5 are dropped.
        EXPECT_EQ(Addresses(view.Rebuild(PSC_MY_PRINTERS, &data)), "10.0.0.23");
        data.sortOrder = SORT_DEFAULT;
        data.showUnavailable = true;
        EXPECT_EQ(Addresses(view.Rebuild(PSC_MY_PRINTERS, &data)), "10.0.0.21 10.0.0.22 10.0.0.23 10.0.0.24");
        // State 2 sorts before state 5, and the three equal ones keep their list order 21, 22, 24.
        data.sortOrder = SORT_DEVICE_STATE;
        EXPECT_EQ(Addresses(view.Rebuild(PSC_MY_PRINTERS, &data)), "10.0.0.23 10.0.0.21 10.0.0.22 10.0.0.24");
    });
}

// A 24-bit BMP file of that size.
std::string Bmp(int width, int height) {
    // BMP rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12, width 5
    // needs 15 and takes 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header. A 3 by 2 picture makes 54 + 12 *
    // 2 = 78 bytes.
    const int size = 54 + stride * height;
    std::string file(static_cast<size_t>(size), '\0');
    // Writes the low byte first, as the format wants, whatever the byte order of the machine.
    auto put32 = [&](int at, int value) {
        for (int i = 0; i < 4; ++i) file[static_cast<size_t>(at + i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    // Two 16-bit fields in one write: 1 plane at offset 26 and 24 bits per pixel at 28. The
    // compression field at 30 stays 0, meaning uncompressed.
    put32(26, 1 | (24 << 16));
    put32(34, stride * height);
    return file;
}

// Takes over the bitmap and deletes it, so the handle must not be used afterwards. For a null
// handle the check fails and the width is 0, as info starts zeroed.
int WidthOf(HBITMAP bitmap) {
    BITMAP info{};
    EXPECT_NE(GetObjectW(bitmap, sizeof info, &info), 0);
    DeleteObject(bitmap);
    return info.bmWidth;
}

TEST(DeviceListTest, PrinterPicturesComeFromTheFamilyFolder) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([] {
        discoverytest::LumenMachine machine;
        ProductData family(machine.Printer(), CZString(u"Zelor Lumen 100"), ProductData::ModelTypeModelNameOnly,
                           CZString());
        CZString folder;
        ASSERT_TRUE(family.GetPath(ProductData::InfoFamPath, folder));
        const std::u16string base(folder.c_str());
        // The two pictures differ in width, 3 and 5, so the width alone tells which file was
        // loaded.
        kqtest::PutFile(base + u"\\MpdPrinterMimic.bmp", Bmp(3, 2));
        kqtest::PutFile(base + u"\\MpdPrinterMimicDisabled.bmp", Bmp(5, 4));

        discoverytest::Page page;
        DeviceList list(machine.Printer(), CZString(u"Zelor Lumen 300"), CZString(), &page.molecule);
        DeviceListElement* known = list.AddDiscoveredDevice(Usb(u"0x0101", u"Zelor Lumen 100"));
        DeviceListElement* unknown = list.AddDiscoveredDevice(Usb(u"0x0199", u"Printer Y"));
        ASSERT_TRUE(discoverytest::RunEnded(known));
        ASSERT_TRUE(discoverytest::RunEnded(unknown));
        ASSERT_TRUE(known->IsProductDataValid());
        EXPECT_EQ(WidthOf(known->LoadPrinterPicture(true)), 3);
        EXPECT_EQ(WidthOf(known->LoadPrinterPicture(false)), 5);
        // Not validated: the generic icon is the list's.
        EXPECT_FALSE(unknown->IsProductDataValid());
        EXPECT_EQ(unknown->LoadPrinterPicture(true), nullptr);
        // A picture that is not there, or no bitmap.
        kqtest::PutFile(base + u"\\MpdPrinterMimic.bmp", "not a bitmap");
        // The same call gave a bitmap before the file was overwritten, so the picture is read from
        // the folder on each call and not kept from an earlier one.
        EXPECT_EQ(known->LoadPrinterPicture(true), nullptr);
        ASSERT_TRUE(DeleteFileW((base + u"\\MpdPrinterMimicDisabled.bmp").c_str()));
        EXPECT_EQ(known->LoadPrinterPicture(false), nullptr);
    });
}

TEST(DeviceListTest, DeletingTheListWaitsForRunsGoingOn) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([] {
        kqtest::TempFolder folder;
        // The first request answered late, so the identification is still going when the list goes.
        kqtest::SnmpResponder late;
        ASSERT_TRUE(late.Start(folder.Path(), "late:x,error2", "127.0.0.6"));
        discoverytest::Page page;
        DeviceList* list = new DeviceList(nullptr, CZString(), CZString(u"public"), &page.molecule);
        list->AddMyPrinters({Network(u"127.0.0.6", u"a")});
        list->AddDiscoveredDevice(Network(u"10.0.0.6", u"b"));
        // A logged request proves that the identification has started. Deleting the list earlier
        // could miss the case this test is about.
        ASSERT_TRUE(discoverytest::WaitUntil([&] { return !late.Log().empty(); }, 20000));
        std::vector<DeviceListElement*> elements;
        list->ForEachElement([&](DeviceListElement* element) { elements.push_back(element); });
        bool going = false;
        for (DeviceListElement* element : elements) going = going || !element->ThreadsEndedForTesting();
        // Guards the test itself: if all threads had already ended, the delete below would have
        // nothing to wait for.
        EXPECT_TRUE(going);
        // The pointers in elements dangle from here on. The page is still alive, so threads that
        // finish during the delete can still reach its molecule.
        delete list;  // joins every thread; the sanitizers see no use after free
        page.Collect();
    });
}

}  // namespace

namespace {

// Uses only the page's molecule, with no list and no network, so it needs no namespace.
TEST(DeviceListTest, ThePageServesItsElementThreads) {
    discoverytest::Page page;
    // Finishing checks against the finisher database, for values it knows and does not know.
    const struct {
        int value;
        bool staples, punches;
    } cases[] = {
        {7795, true, false},   // optional-finisher-basic-office-finisher
        {7788, false, false},  // optional-finisher-not-installed
        {7879, false, true},   // optional-hole-punch-2-hole
        {7831, false, false},  // optional-hole-punch-not-installed
    };
    for (const auto& c : cases) {
        const auto value = static_cast<DataModelIds::tagValueEnum>(c.value);
        EXPECT_EQ(page.molecule.doesSupportStapling(value), c.staples) << c.value;
        EXPECT_EQ(page.molecule.doesSupportPunching(value), c.punches) << c.value;
    }
    // One dictionary, made on first use.
    PageSizeDictionary* sizes = page.molecule.GetPageSizeDictionary();
    ASSERT_NE(sizes, nullptr);
    // The same pointer on the second call shows that the dictionary is kept and not built again.
    EXPECT_EQ(page.molecule.GetPageSizeDictionary(), sizes);
    // The element-changed message goes to the host with 0 and the element.
    DeviceListElement* element = reinterpret_cast<DeviceListElement*>(0x1234);
    // The element is a made-up address with no object behind it, so sending may pass the pointer
    // on but must not read through it. Two sends must give two messages, not one merged.
    page.molecule.SendDeviceListElementNotification(element);
    page.molecule.SendDeviceListElementNotification(element);
    EXPECT_EQ(page.Posted(element), 2);
}

}  // namespace

}  // namespace device_list_test
