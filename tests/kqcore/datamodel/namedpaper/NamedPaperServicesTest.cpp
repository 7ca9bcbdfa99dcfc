#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "datamodel/namedpaper/NamedPaperSummaryItemList.h"
#include "datamodel/namedpaper/SelectedNamedPaperItems.h"
#include "tests/kqcore/NamedPaperTestSupport.h"
#include "tests/kqcore/XmllintCheck.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace named_paper_services_test {

using namespace kqcoretest;
using namespace MediaPaths;
using namespace DataModelIds;

namespace {

// Built from pointer and length, so the text does not depend on a terminator. The file helpers
// take this type.
std::u16string U16(const CZString& text) { return std::u16string(text.c_str(), text.c_str() + text.GetLength()); }

CZString UserFile() { return NamedPaperModel::StockFolder() + u"\\ZlrUserStocks.zcp"; }
// Expects the address in its file form, with dots and colons already replaced, as in 192_0_2_7.
CZString PrinterFile(const char16_t* address) {
    return NamedPaperModel::StockFolder() + u"\\ZlrPrinterStocks_" + address + u".zcp";
}

bool Exists(const CZString& path) { return OperatingSystem::FileExists(path); }
// The result is ignored, so removing a file that is not there is no error.
void Remove(const CZString& path) { std::remove(kqtest::LinuxPath(U16(path)).c_str()); }

// The device side of a refresh: records the path it is asked for and writes
// the document there, or removes the file when there is none.
class DeviceSide : public IObserver {
public:
    // Copies of the requested paths in order; the size tells how many requests were sent.
    std::vector<CZString> asked;
    // While this is empty the device has nothing to deliver, and a request removes the file.
    std::string document;
    void ProcessNotification(const INotification& notification, unsigned) override {
        // The cast gives null for a notification of another kind, and the event number is compared
        // before the parameter is touched: only for this event is it known to point to a path.
        const auto* event = dynamic_cast<const EventNotification*>(&notification);
        if (!event || event->GetEventId().GetEventEnum() != EVENT_LOAD_NAMED_PAPER_FROM_DEVICE) return;
        const CZString& path = *static_cast<const CZString*>(event->GetParam());
        asked.push_back(path);
        if (document.empty())
            Remove(path);
        else
            kqtest::PutFile(U16(path), document);
    }
};

// "name" of every item in list order.
std::string Names(const NamedPaperItemList& list) {
    std::string out;
    list.ResetIndex();
    while (const NamedPaperItem* item = list.GetNextItemPtr()) {
        if (!out.empty()) out += " ";
        out += kqtest::N(item->GetName().GetDisplayString().c_str());
    }
    list.ResetIndex();
    return out;
}

// The list is handed out as const, but selections take items that can be changed, hence the cast.
// A miss gives null.
NamedPaperItem* Find(const NamedPaperItemList& list, const char16_t* name) {
    list.ResetIndex();
    while (const NamedPaperItem* item = list.GetNextItemPtr())
        if (item->GetName() == NamedPaperModel::Name(name)) return const_cast<NamedPaperItem*>(item);
    return nullptr;
}

// A stock document of one model's current settings.
std::string StockDocument(NamedPaperModel& model, ZcapTranslator::ZcapContentsOfInterestEnum contents) {
    // Exports to memory, so no stock file is touched. The string is built from the byte range and
    // keeps its full length.
    ByteBuffer bytes;
    model.manager->GetZcapTranslator(contents)->ExportToBuffer(bytes, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    return std::string(bytes.begin(), bytes.end());
}

void Event(NamedPaperModel& model, EventEnum event) {
    model.Features().ProcessEvent(EventNotification(EventId(event)));
}

// False activates the printer's list. The switch goes through the feature and not straight into
// the settings, so that the services can react to it.
void ActivateUserList(NamedPaperModel& model, bool user) {
    model.Features()
        .GetOptionFeature(P({u"zdrv-active-named-paper-list"}))
        .SetValue(V(u"zdrv-active-named-paper-list", user ? u"named-paper-user" : u"named-paper-printer"));
}

// ---- Capabilities

std::vector<ValueId> Offered(NamedPaperModel& model, const FeatureIdWithContext& path) {
    // Stays empty when nothing is offered at the path, which is how a missing declaration shows.
    std::vector<ValueId> values;
    model.manager->GetCapabilitiesManager().GetSupportedValues(path, values);
    return values;
}

TEST(NamedPaperServicesTest, CapabilitiesAreDeclaredOnceMediaIsSupported) {
    StockPrinterSource plain;
    // The printer starts without "media", the condition for the declarations under test.
    plain.media = false;
    NamedPaperModel model(plain, CZString(u"192.0.2.7"));
    ICapabilitiesIntegrator& caps = model.manager->GetCapabilitiesManager();
    const FeatureIdWithContext user = NamedPaperItem::GetListContext(true);
    const FeatureIdWithContext types = Under(NamedPaperItem::GetItemContext(true, 0),
                                             {u"zdrv-effective-col", u"media-col", u"media-type"});
    // The result is not needed; the services are asked for first so that the next checks show them
    // holding back while "media" is missing.
    model.Services();
    EXPECT_FALSE(caps.IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"zdrv-user-paper-col"), false, true));
    EXPECT_TRUE(Offered(model, types).empty());

    // The printer's support of "media" arrives later.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"media")}, true);
    // The services declare their features in answer to this notification, not when the support is
    // added.
    model.manager->NotifyObservers();
    EXPECT_TRUE(caps.IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"zdrv-user-paper-col"), false, true));
    EXPECT_TRUE(caps.IsFeatureSupportedInContext(P({u"zdrv-user-paper-col"}), F(u"media-col-database"), false, true));
    EXPECT_TRUE(caps.IsFeatureSupportedInContext(P({u"zdrv-new-edit-named-paper-col"}), F(u"media-info-priv"), false, true));
    const std::vector<ValueId> offered = Offered(model, types);
    ASSERT_EQ(offered.size(), 15u);
    EXPECT_EQ(offered.front(), V(u"media-type", u"stationery"));
    EXPECT_EQ(offered.back(), V(u"media-type", u"textured"));
    // The order count is limited to 1 to 254 for user stocks, while printer stocks get no range.
    for (bool userList : {true, false}) {
        std::vector<RangeOfInteger> ranges;
        caps.GetListOfRanges(Under(NamedPaperItem::GetItemContext(userList, 0), {u"media-col", u"media-order-count"}),
                             ranges);
        EXPECT_EQ(ranges, userList ? std::vector<RangeOfInteger>{RangeOfInteger(1, 254)} : std::vector<RangeOfInteger>{});
    }
    EXPECT_TRUE(caps.IsUserDefinable(Under(P({u"zdrv-new-edit-named-paper-col"}), {u"zdrv-media-or-media-key-name"}), true));

    // A further change while "media" stays supported adds nothing.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"copies")}, true);
    // The second notification finds "media" still supported, and the number of media types stays
    // at 15.
    model.manager->NotifyObservers();
    EXPECT_EQ(Offered(model, types).size(), 15u);
    (void)user;
}

// ---- Stock files

TEST(NamedPaperServicesTest, ThePrinterFileIsNamedAfterACleanAddressOnly) {
    // Dots and colons each become an underscore, so the two colons of fe80::1 give two. An empty
    // address or one with a path separator gives no file name, which keeps the file inside the
    // stock folder.
    struct Case {
        const char16_t* address;
        const char16_t* file;  // null: no printer file
    } cases[] = {
        {u"192.0.2.7", u"192_0_2_7"}, {u"fe80::1", u"fe80__1"}, {u"", nullptr},
        {u"..\\..\\evil", nullptr}, {u"a/b", nullptr},
    };
    for (const Case& c : cases) {
        // A new model for each address, as the address is fixed when the model is built.
        NamedPaperModel model{CZString(c.address)};
        DeviceSide device;
        model.Features().RegisterObserver(device, EventId(EVENT_LOAD_NAMED_PAPER_FROM_DEVICE), 26010);
        model.Services().GetNamedPaperItemList();
        // Without a file name there is nothing to ask the device for, so no query is due from the
        // start.
        EXPECT_EQ(model.Services().DeviceNeedsToBeQueried(), c.file != nullptr) << kqtest::N(c.address);
        model.Services().RefreshPrinterPapers();
        // The device has no document here and leaves no file, yet the query counts as done. The
        // answer does not have to contain stocks.
        EXPECT_FALSE(model.Services().DeviceNeedsToBeQueried());
        if (!c.file) {
            EXPECT_TRUE(device.asked.empty()) << kqtest::N(c.address);
            continue;
        }
        ASSERT_EQ(device.asked.size(), 1u) << kqtest::N(c.address);
        EXPECT_EQ(U16(device.asked[0]), U16(PrinterFile(c.file)));
    }
}

TEST(NamedPaperServicesTest, TheUserFileIsWrittenOncePerChangeAndReadByTheNextModel) {
    {
        NamedPaperModel model;
        NamedPaperServices& services = model.Services();
        EXPECT_EQ(services.FindUserDefinedPaper(NamedPaperModel::Name(u"none")), nullptr) << "builds the user list";
        SelectedNamedPaperItems nothing;
        // An empty selection gives a new stock with nothing copied into it. It has a context in
        // the settings at once, so its weight can be written there before it joins the list.
        std::unique_ptr<NamedPaperItem> created = services.CreateTemporaryNamedPaperItem(nothing);
        created->SetNameInSettings(NamedPaperModel::Name(u"Blue Bond"));
        model.Current().SetIntegerValue(Under(created->GetFeatureIdWithContext(), {u"media-col", u"media-weight-metric"}),
                                        90);
        // Hands the item over; the list owns it from here and created is empty. The change is
        // noted, but no file is written until a closing event.
        services.AddNamedPaper(std::move(created));
        EXPECT_FALSE(Exists(UserFile()));
        Event(model, EVENT_DRIVER_UI_MAIN_CANCEL);
        ASSERT_TRUE(Exists(UserFile())) << "written on cancel too";
        // Kept in memory because the file is removed below, so that a second write would be
        // noticed.
        const std::string written = kqtest::GetFile(U16(UserFile()));
        EXPECT_NE(written.find("Blue Bond"), std::string::npos) << written;
        ExpectXmllintReads(written, "user-stocks");
        Remove(UserFile());
        Event(model, EVENT_DRIVER_UI_MAIN_OK);
        // The cancel above has written the change, so neither OK nor Apply finds anything to
        // write.
        Event(model, EVENT_DRIVER_UI_MAIN_APPLY);
        EXPECT_FALSE(Exists(UserFile())) << "nothing changed since";
        // Put back for the next model, which reads it in place of the settings of this one.
        kqtest::PutFile(U16(UserFile()), written);
    }
    NamedPaperModel next;
    ActivateUserList(next, true);
    EXPECT_EQ(Names(next.Services().GetNamedPaperItemList()), "Blue Bond");
    EXPECT_TRUE(next.Services().DeviceNeedsToBeQueried()) << "no printer file";
    NamedPaperItem* stock = next.Services().FindUserDefinedPaper(NamedPaperModel::Name(u"Blue Bond"));
    ASSERT_NE(stock, nullptr);
    // The file was written with the integer 90 as metric weight. After import the same weight is
    // also there as an option named "90".
    ValueId weight;
    next.Current().GetOptionValue(Under(stock->GetFeatureIdWithContext(), {u"media-col", u"zdrv-media-weight-option"}),
                                  weight);
    EXPECT_EQ(weight.GetValueName().Compare(u"90"), 0) << "streamlined on import";

    // Without "media" nothing is imported.
    StockPrinterSource plain;
    // The user file still exists, so the empty list comes from the missing support and not from a
    // missing file.
    plain.media = false;
    NamedPaperModel without(plain, CZString(u"192.0.2.7"));
    ActivateUserList(without, true);
    EXPECT_TRUE(without.Services().GetNamedPaperItemList().IsEmpty());
    EXPECT_FALSE(without.Services().DeviceNeedsToBeQueried());
}

TEST(NamedPaperServicesTest, ARefreshImportsWhatTheDeviceLeavesAndKeepsTheOldStocksOtherwise) {
    std::string document;
    {
        // A separate model serves as the source of the document. It ends with its block, and just
        // the exported text passes to the model under test.
        NamedPaperModel printer;
        printer.Current().SetDimensionValue(
            Under(printer.AddStock(false, u"Office A4"), {u"media-col", u"media-size", u"x-dimension"}),
            Dimension(210.0, Dimension::MILLIMETERS));
        printer.AddStock(false, u"card");
        document = StockDocument(printer, ZcapTranslator::EZCAP_PRINTER_STOCKS);
    }
    NamedPaperModel model;
    DeviceSide device;
    device.document = document;
    model.Features().RegisterObserver(device, EventId(EVENT_LOAD_NAMED_PAPER_FROM_DEVICE), 26010);
    NamedPaperSummaryItemList summary;
    summary.PopulateFromNamedPaperServices(model.Services());
    EXPECT_TRUE(summary.GetItemList().empty());
    EXPECT_TRUE(model.Services().DeviceNeedsToBeQueried());

    // The refresh works within this call: the device side writes the file while the event is
    // handled, and the services import it before the call returns.
    Event(model, EVENT_DRIVER_UI_NAMED_PAPER_REFRESH);
    EXPECT_EQ(device.asked.size(), 1u);
    EXPECT_FALSE(model.Services().DeviceNeedsToBeQueried());
    EXPECT_TRUE(Exists(PrinterFile(u"192_0_2_7")));
    // The order ignores case: by character code the O of Office would come before the c of card.
    EXPECT_EQ(Names(model.Services().GetNamedPaperItemList()), "card Office A4");
    summary.PopulateFromNamedPaperServices(model.Services());
    EXPECT_EQ(summary.GetItemList().size(), 2u);

    // From now on a request removes the file. The refresh then finds nothing to import and must
    // not empty the list because of it.
    device.document.clear();
    model.Services().RefreshPrinterPapers();
    EXPECT_FALSE(Exists(PrinterFile(u"192_0_2_7")));
    EXPECT_EQ(Names(model.Services().GetNamedPaperItemList()), "card Office A4") << "old stocks stay";
}

// ---- Edits

class NamedPaperEditsTest : public ::testing::Test {
protected:
    // The stocks are in the settings before a test asks for a list, so both lists find two stocks
    // at indexes 0 and 1.
    NamedPaperEditsTest() {
        for (const char16_t* name : {u"p1", u"p2"}) model.AddStock(false, name);
        for (const char16_t* name : {u"u1", u"u2"}) model.AddStock(true, name);
    }
    const NamedPaperItemList& Active() { return model.Services().GetNamedPaperItemList(); }
    // Counts the stocks in the settings and not the items of the list, so a delete that reached
    // just one of them is noticed.
    unsigned Count(bool user) {
        return model.Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(user));
    }
    NamedPaperModel model;
};

TEST_F(NamedPaperEditsTest, DeletingLeavesPrinterStocksAloneAndMarksOnlyRealChanges) {
    // Taken while the printer list is active, as it is at the start, and used after the switch to
    // the user list.
    NamedPaperItem* printerStock = Find(Active(), u"p1");
    ActivateUserList(model, true);
    const NamedPaperItemList& user = Active();
    EXPECT_EQ(Names(user), "u1 u2");
    SelectedNamedPaperItems printerOnly;
    printerOnly.AddSelectedItem(printerStock);
    // The active list is the user's and p1 is not in it. A delete that removes nothing must not
    // count as a change, or OK would write the file.
    model.Services().DeleteItems(printerOnly);
    Event(model, EVENT_DRIVER_UI_MAIN_OK);
    EXPECT_FALSE(Exists(UserFile())) << "nothing deleted, nothing to write";

    ActivateUserList(model, false);
    // p2 has index 1 in the printer list, the index of u2 in the user list. Deleting by index
    // alone would take u2 along with u1; here the user count goes from 2 to 1 and the printer's
    // stays at 2.
    SelectedNamedPaperItems mixed;
    mixed.AddSelectedItem(Find(Active(), u"p2"));
    ActivateUserList(model, true);
    mixed.AddSelectedItem(Find(Active(), u"u1"));
    model.Services().DeleteItems(mixed);
    EXPECT_EQ(Count(true), 1u);
    EXPECT_EQ(Count(false), 2u);
    EXPECT_EQ(Names(Active()), "u2");
    Event(model, EVENT_DRIVER_UI_MAIN_APPLY);
    EXPECT_TRUE(Exists(UserFile()));
}

TEST_F(NamedPaperEditsTest, CopyingPrinterStocksAppendsThemAndKeepsThePrinterListActive) {
    SelectedNamedPaperItems selection;
    // Selected against the list order, p2 before p1. The copies follow the order of selection, so
    // p2 gets index 2 behind the two user stocks and p1 index 3.
    selection.AddSelectedItem(Find(Active(), u"p2"));
    selection.AddSelectedItem(Find(Active(), u"p1"));
    model.Services().CopyPrinterPapersToUserList(selection);
    EXPECT_EQ(Names(Active()), "p1 p2") << "the printer list is active";
    ASSERT_EQ(Count(true), 4u);
    ValueId third, fourth;
    // Read from the settings by index, since the user list would show the copies sorted by name.
    model.Current().GetOptionValue(Under(NamedPaperItem::GetItemContext(true, 2), {u"media-col", u"media-key"}), third);
    model.Current().GetOptionValue(Under(NamedPaperItem::GetItemContext(true, 3), {u"media-col", u"media-key"}), fourth);
    EXPECT_EQ(third, NamedPaperModel::Name(u"p2"));
    EXPECT_EQ(fourth, NamedPaperModel::Name(u"p1"));
    // p1 is now found as a user stock although the printer list is still the active one.
    EXPECT_NE(model.Services().FindUserDefinedPaper(NamedPaperModel::Name(u"p1")), nullptr);
    EXPECT_EQ(model.Services().FindUserDefinedPaper(NamedPaperModel::Name(u"nowhere")), nullptr);
}

TEST_F(NamedPaperEditsTest, FindingAUserStockIgnoresPrinterStocksAndEditingRenames) {
    // p1 exists, but as a printer stock, and the active printer list must not influence the
    // search.
    EXPECT_EQ(model.Services().FindUserDefinedPaper(NamedPaperModel::Name(u"p1")), nullptr);
    NamedPaperItem* u1 = model.Services().FindUserDefinedPaper(NamedPaperModel::Name(u"u1"));
    ASSERT_NE(u1, nullptr);
    SelectedNamedPaperItems selection;
    selection.AddSelectedItem(u1);
    // The selected stock is copied into a new one behind the others, so the count goes from 2 to 3
    // and u1 itself stays untouched until the edit is stored.
    std::unique_ptr<NamedPaperItem> edited = model.Services().CreateTemporaryNamedPaperItem(selection);
    // Starts as true, so that the false below has to come from the settings.
    bool byName = true;
    EXPECT_EQ(model.Current().GetBooleanValue(Under(edited->GetFeatureIdWithContext(), {u"zdrv-use-media-by-name"}),
                                              byName),
              1);
    EXPECT_FALSE(byName);
    EXPECT_EQ(Count(true), 3u);
    // Removes u1 and keeps the renamed copy, which brings the count from 3 back to 2. The old
    // pointer u1 must not be used after this; u9 is looked up again by name.
    model.Services().EditAndCreateNamedPaper(selection, NamedPaperModel::Name(u"u9"), std::move(edited));
    EXPECT_EQ(Count(true), 2u);
    EXPECT_EQ(model.Services().FindUserDefinedPaper(NamedPaperModel::Name(u"u1")), nullptr);
    NamedPaperItem* u9 = model.Services().FindUserDefinedPaper(NamedPaperModel::Name(u"u9"));
    ASSERT_NE(u9, nullptr);
    ValueId stored;
    model.Current().GetOptionValue(Under(u9->GetFeatureIdWithContext(), {u"media-col", u"media-key"}), stored);
    EXPECT_EQ(stored, NamedPaperModel::Name(u"u9"));
}

TEST_F(NamedPaperEditsTest, SwitchingTheActiveListRebuildsEachFlavour) {
    EXPECT_EQ(Names(Active()), "p1 p2");
    ActivateUserList(model, true);
    EXPECT_EQ(Names(Active()), "u1 u2");
    // Switching back must give the printer's stocks again and not a list left over from the
    // user's.
    ActivateUserList(model, false);
    EXPECT_EQ(Names(Active()), "p1 p2");
    // Empties the active list, here the printer's, together with its stocks in the settings. The
    // two user stocks are not affected.
    model.Services().DeleteAllItems();
    EXPECT_TRUE(Active().IsEmpty());
    EXPECT_EQ(Count(false), 0u) << "the printer's stock list in the settings is emptied";
    EXPECT_EQ(Count(true), 2u);
}

}  // namespace

}  // namespace named_paper_services_test
