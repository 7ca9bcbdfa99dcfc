/*
 * Checks what happens when a named paper meets the job: its use in a job or tray collection, its
 * editing through a buffer collection, its validation against the printer and its mark as used in
 * the job. Tests write options straight into the settings, call the services of the same model and
 * read the settings or the item's marks back. User stocks are looked up by name through the
 * services, which build the user list on first need, so stocks meant to be in that list are added
 * before the first lookup. Marks from validation are read on the active list, which a test first
 * has to switch to the user's.
 */
#include <gtest/gtest.h>

#include <vector>
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "tests/kqcore/NamedPaperTestSupport.h"

namespace named_paper_services_job_test {

using namespace kqcoretest;
using namespace MediaPaths;

namespace {

// The empty context stands for the job level; paths joined to it start at the root of the
// settings.
const FeatureIdWithContext kJob;

class NamedPaperServicesJobTest : public ::testing::Test {
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can pass a printer with other capabilities. The source is handed on by
    // reference, so it has to exist before this constructor runs.
    explicit NamedPaperServicesJobTest(StockPrinterSource* source = nullptr)
        : model(source ? NamedPaperModel(*source, CZString(u"192.0.2.7")) : NamedPaperModel()) {}

    Settings& S() { return model.Current(); }
    void Option(const FeatureIdWithContext& at, Keywords path, const char16_t* feature, const char16_t* value) {
        S().SetOptionValue(Under(at, path), V(feature, value));
    }
    // Turns any result other than 1 into Unspecified, so a value that is stored but not in force
    // does not show. A test that wants such a value has to call GetOptionValue itself.
    ValueId Read(const FeatureIdWithContext& at, Keywords path) {
        ValueId value;
        return S().GetOptionValue(Under(at, path), value) == 1 ? value : Unspecified();
    }
    // Searches the user's stocks whichever list is active. The first call also builds the user
    // list from the settings, which some tests use for just that effect.
    NamedPaperItem* User(const char16_t* name) {
        return model.Services().FindUserDefinedPaper(NamedPaperModel::Name(name));
    }
    // Searches the active list, user or printer, and gives null when the name is not there. The
    // walking position is reset first, so calls can follow each other in any order.
    const NamedPaperItem* Active(const char16_t* name) {
        const NamedPaperItemList& list = model.Services().GetNamedPaperItemList();
        list.ResetIndex();
        while (const NamedPaperItem* item = list.GetNextItemPtr())
            if (item->GetName() == NamedPaperModel::Name(name)) return item;
        return nullptr;
    }

    NamedPaperModel model;
};

TEST_F(NamedPaperServicesJobTest, ANameOnlyStockIsUsedByNameAndLeavesTheJobsAttributes) {
    // Blue has a name and no descriptive attributes, which is what makes the services refer to it
    // by name alone.
    model.AddStock(true, u"Blue");
    Option(kJob, {u"media-col", u"media-color"}, u"media-color", u"blue");
    model.Services().UseInJob(*User(u"Blue"), kJob);
    EXPECT_EQ(Read(kJob, {u"media"}), NamedPaperModel::Name(u"Blue"));
    bool byName = false;
    EXPECT_EQ(S().GetBooleanValue(P({u"zdrv-use-media-by-name"}), byName), 1);
    EXPECT_TRUE(byName);
    EXPECT_EQ(Read(kJob, {u"zdrv-named-paper-list-origin"}),
              V(u"zdrv-named-paper-list-origin", u"named-paper-user"));
    ValueId kept;
    // Read is no use here: the collection is unspecified by now, and Read would report that in
    // place of the colour still stored beneath it.
    S().GetOptionValue(P({u"media-col", u"media-color"}), kept);
    EXPECT_EQ(kept, V(u"media-color", u"blue")) << "not written (the media handler unspecifies the collection)";
}

TEST_F(NamedPaperServicesJobTest, AStockNotUsedByNameWritesEveryAttribute) {
    const FeatureIdWithContext stock = model.AddStock(false, u"Plain");
    // This flag decides the case: the stock is written out attribute by attribute, and its name
    // goes to the media-key of the collection and not to "media".
    S().SetBooleanValue(Under(stock, {u"zdrv-use-media-by-name"}), false);
    Option(stock, {u"media-col", u"zdrv-media-sides-coated"}, u"zdrv-media-sides-coated", u"uncoated");
    Option(stock, {u"media-col", u"zdrv-media-coating"}, u"zdrv-media-coating", u"glossy");
    // The job starts with a colour the stock lacks and a coating the stock contradicts. Both have
    // to be cleared, or the job would mix the old medium with the new one.
    Option(kJob, {u"media-col", u"media-color"}, u"media-color", u"blue");
    Option(kJob, {u"media-col", u"zdrv-media-coating"}, u"zdrv-media-coating", u"glossy");
    model.Services().UseInJob(NamedPaperItem(S(), stock), kJob);
    EXPECT_EQ(Read(kJob, {u"media-col", u"media-key"}), NamedPaperModel::Name(u"Plain"));
    EXPECT_EQ(Read(kJob, {u"media-col", u"media-color"}), Unspecified());
    EXPECT_EQ(Read(kJob, {u"media-col", u"zdrv-media-sides-coated"}), V(u"zdrv-media-sides-coated", u"uncoated"));
    // The stock itself says glossy, but its sides are uncoated, and that wins over the stored
    // coating.
    EXPECT_EQ(Read(kJob, {u"media-col", u"zdrv-media-coating"}), Unspecified()) << "uncoated: no coating";
    EXPECT_EQ(Read(kJob, {u"zdrv-named-paper-list-origin"}),
              V(u"zdrv-named-paper-list-origin", u"named-paper-printer"));
}

TEST_F(NamedPaperServicesJobTest, TheTrayCollectionKeepsItsEffectiveSize) {
    const FeatureIdWithContext tray = P({u"zdrv-ui-pcl-tray-temp-col"});
    const FeatureIdWithContext stock = model.AddStock(true, u"Labels");
    Option(stock, {u"media-col", u"media-type"}, u"media-type", u"labels");
    // The stock brings an effective size of A4 while the tray has Letter. The type is copied to
    // the effective and the plain collection alike; the size is the exception and stays Letter.
    Option(stock, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}, u"zdrv-media-size-option",
           u"iso-a4");
    Option(stock, {u"zdrv-effective-col", u"media-col", u"media-type"}, u"media-type", u"labels");
    Option(tray, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}, u"zdrv-media-size-option",
           u"na-letter");
    model.Services().UseInJob(*User(u"Labels"), tray);
    EXPECT_EQ(Read(tray, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}),
              V(u"zdrv-media-size-option", u"na-letter"));
    EXPECT_EQ(Read(tray, {u"zdrv-effective-col", u"media-col", u"media-type"}), V(u"media-type", u"labels"));
    EXPECT_EQ(Read(tray, {u"media-col", u"media-type"}), V(u"media-type", u"labels"));
}

TEST_F(NamedPaperServicesJobTest, TheBufferIsFilledAndStoredWithoutListOrigin) {
    const FeatureIdWithContext buffer = P({u"zdrv-new-edit-named-paper-col"});
    const FeatureIdWithContext blue = model.AddStock(true, u"Blue");
    Option(blue, {u"media-col", u"media-color"}, u"media-color", u"blue");
    model.Services().InitializeNewEditNamedPaper(User(u"Blue"));
    EXPECT_TRUE(S().IsSpecified(buffer));
    EXPECT_EQ(Read(buffer, {u"media-col", u"media-color"}), V(u"media-color", u"blue"));
    // The new name is entered in the buffer's name feature and arrives as the media-key of the
    // stock.
    S().SetOptionValue(Under(buffer, {u"zdrv-media-or-media-key-name"}), NamedPaperModel::Name(u"Navy"));
    // The lookup still uses the old name, since the stock is called Blue until this call has
    // stored the buffer. Saving also unspecifies the buffer.
    model.Services().SaveNewEditNamedPaper(User(u"Blue"));
    EXPECT_FALSE(S().IsSpecified(buffer));
    EXPECT_EQ(Read(blue, {u"media-col", u"media-key"}), NamedPaperModel::Name(u"Navy"));
    // The origin tells a job which list its paper came from; a stock in the list does not carry
    // it.
    EXPECT_FALSE(S().IsSpecified(Under(blue, {u"zdrv-named-paper-list-origin"})));
}

// The user list object may hold fewer stocks than the settings: a new stock
// goes behind the settings' last one, never over it.
TEST_F(NamedPaperServicesJobTest, ANewStockGoesBehindTheStocksOfTheSettings) {
    model.AddStock(true, u"a");
    ASSERT_NE(User(u"a"), nullptr);  // the list is built with one stock
    // Added after the list was built, so the list has one item and the settings have two. An index
    // taken from the list's length would be 1 and overwrite b; the settings' count gives 2.
    const FeatureIdWithContext unlisted = model.AddStock(true, u"b");
    // Null means a new paper in place of an existing one, both when the buffer is prepared and
    // when it is saved.
    model.Services().InitializeNewEditNamedPaper(nullptr);
    S().SetOptionValue(P({u"zdrv-new-edit-named-paper-col", u"zdrv-media-or-media-key-name"}),
                       NamedPaperModel::Name(u"c"));
    model.Services().SaveNewEditNamedPaper(nullptr);
    EXPECT_EQ(S().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(true)), 3u);
    EXPECT_EQ(Read(unlisted, {u"media-col", u"media-key"}), NamedPaperModel::Name(u"b"));
    EXPECT_EQ(Read(NamedPaperItem::GetItemContext(true, 2), {u"media-col", u"media-key"}), NamedPaperModel::Name(u"c"));
    EXPECT_NE(User(u"c"), nullptr) << "placed in the list";

    // Without a user list the stock is stored all the same.
    NamedPaperModel fresh;
    // No lookup has built a user list in this model, so there is nothing to place the item in, but
    // the settings still go from no stock to one.
    fresh.Services().InitializeNewEditNamedPaper(nullptr);
    fresh.Services().SaveNewEditNamedPaper(nullptr);
    EXPECT_EQ(fresh.Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(true)), 1u);
}

TEST_F(NamedPaperServicesJobTest, ANewPaperStartsEmptyAfterTheBufferHeldAnother) {
    const FeatureIdWithContext stock = model.AddStock(true, u"Cabinet");
    Option(stock, {u"media-col", u"media-color"}, u"media-color", u"blue");
    const FeatureIdWithContext buffer = P({u"zdrv-new-edit-named-paper-col"});
    model.Services().InitializeNewEditNamedPaper(User(u"Cabinet"));
    EXPECT_EQ(Read(buffer, {u"media-col", u"media-color"}), V(u"media-color", u"blue"));
    // As a dialog leaves it: the buffer unspecified again.
    model.Features().GetListOfFeatures(buffer).SetIsSpecified(false);
    // Starting a new paper specifies the buffer again. The colour and key of Cabinet must not come
    // back with it, so both are read afterwards.
    model.Services().InitializeNewEditNamedPaper(nullptr);
    EXPECT_TRUE(model.Features().GetListOfFeatures(buffer).IsSpecified());
    EXPECT_EQ(Read(buffer, {u"media-col", u"media-color"}), Unspecified());
    EXPECT_EQ(Read(buffer, {u"media-col", u"media-key"}), Unspecified());
}

// ---- Validation against the printer

TEST_F(NamedPaperServicesJobTest, UserStocksAreCheckedAgainstThePrintersOffer) {
    const FeatureIdWithContext heavy = model.AddStock(true, u"heavy");
    // The printer takes weights, but not 300, so the value is marked and not the feature. The 221
    // of the pink stock is accepted, which leaves its colour as the one mark.
    S().SetIntegerValue(Under(heavy, {u"media-col", u"media-weight-metric"}), 300);
    const FeatureIdWithContext pink = model.AddStock(true, u"pink");
    Option(pink, {u"media-col", u"media-color"}, u"media-color", u"pink");
    S().SetIntegerValue(Under(pink, {u"media-col", u"media-weight-metric"}), 221);
    const FeatureIdWithContext own = model.AddStock(true, u"own");
    // A type made from a free string and not from a keyword; it passes just where the printer
    // offers user-defined media types.
    S().SetOptionValue(Under(own, {u"zdrv-effective-col", u"media-col", u"media-type"}),
                       ValueId::GetValueIdForStringValue(F(u"media-type"), CZString(u"my-special-type")));
    // The marks live on the active user list.
    model.Features()
        .GetOptionFeature(P({u"zdrv-active-named-paper-list"}))
        .SetValue(V(u"zdrv-active-named-paper-list", u"named-paper-user"));
    // The three pointers are read after further calls for the active list, so those calls must
    // leave its items in place.
    const NamedPaperItem* h = Active(u"heavy");
    const NamedPaperItem* p = Active(u"pink");
    const NamedPaperItem* o = Active(u"own");
    ASSERT_TRUE(h && p && o);
    EXPECT_FALSE(h->ContainsUnsupportedFeatures());
    ASSERT_TRUE(h->ContainsUnsupportedValues());
    EXPECT_EQ(*h->GetFeaturesWithUnsupportedValues(), std::vector<FeatureId>({F(u"media-weight-metric")}));
    ASSERT_TRUE(p->ContainsUnsupportedValues());
    EXPECT_EQ(*p->GetFeaturesWithUnsupportedValues(), std::vector<FeatureId>({F(u"media-color")})) << "221 fits";
    EXPECT_TRUE(o->ContainsUnsupportedValues()) << "no user-defined media types";
}

// Runs the same fixture against a printer that reports no weights and takes user-defined media
// types, which turns round two of the results above.
class NamedPaperOpenPrinterTest : public NamedPaperServicesJobTest {
protected:
    // Static because it supplies an argument for the base constructor, when no member of this
    // class exists yet. The source outlives the single test, so its settings are written again on
    // each call.
    static StockPrinterSource* Open() {
        static StockPrinterSource source;
        source.weights.clear();
        source.userDefinedTypes = true;
        return &source;
    }
    NamedPaperOpenPrinterTest() : NamedPaperServicesJobTest(Open()) {}
};

TEST_F(NamedPaperOpenPrinterTest, WithoutAWeightCapabilityTheWeightIsUnsupported) {
    const FeatureIdWithContext heavy = model.AddStock(true, u"heavy");
    S().SetIntegerValue(Under(heavy, {u"media-col", u"media-weight-metric"}), 300);
    S().SetOptionValue(Under(heavy, {u"zdrv-effective-col", u"media-col", u"media-type"}),
                       ValueId::GetValueIdForStringValue(F(u"media-type"), CZString(u"my-special-type")));
    model.Features()
        .GetOptionFeature(P({u"zdrv-active-named-paper-list"}))
        .SetValue(V(u"zdrv-active-named-paper-list", u"named-paper-user"));
    const NamedPaperItem* h = Active(u"heavy");
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->ContainsUnsupportedFeatures());
    // The same 300 that counted as a bad value above is now a missing feature: without a weight
    // capability there is no range to compare it with.
    EXPECT_EQ(*h->GetUnsupportedFeatures(), std::vector<FeatureId>({F(u"media-weight-metric")}));
    EXPECT_FALSE(h->ContainsUnsupportedValues()) << "user-defined media types are offered";
}

// ---- Stocks the job uses

TEST_F(NamedPaperServicesJobTest, TheJobMarksTheStocksWhoseAttributesItCarries) {
    // An order count of 0 and a null size mean that the stock is stored without that attribute.
    struct Stock {
        const char16_t* name;
        const char16_t* type;
        int orderCount;
        const char16_t* size;
    } stocks[] = {
        {u"same", u"stationery", 0, nullptr},
        {u"other-type", u"labels", 0, nullptr},
        {u"tabs", u"pre-cut-tabs", 5, nullptr},
        {u"plain-count", u"stationery", 7, u"iso-a4"},
    };
    for (const Stock& s : stocks) {
        const FeatureIdWithContext at = model.AddStock(true, s.name);
        Option(at, {u"zdrv-effective-col", u"media-col", u"media-type"}, u"media-type", s.type);
        if (s.orderCount) S().SetIntegerValue(Under(at, {u"media-col", u"media-order-count"}), s.orderCount);
        if (s.size)
            Option(at, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}, u"zdrv-media-size-option", s.size);
    }
    // Builds the user list now that the four stocks are in the settings; the lookups in the lambda
    // depend on it.
    ASSERT_NE(User(u"same"), nullptr);
    const FeatureIdWithContext cover = P({u"cover-front"});
    // The cover's stock reference, declared once the special pages have
    // declared the cover's own members.
    model.manager->GetCapabilitiesManager().AddSupportedFeatures(
        cover, {F(u"zdrv-media-or-media-key-name"), F(u"zdrv-named-paper-list-origin")}, true);
    // The added support takes effect when the observers are told, so this comes before the first
    // write to the cover.
    model.manager->NotifyObservers();
    // The job's medium: each stock's name in turn, of the stationery type,
    // with an effective size and order count 3.
    auto used = [&](const FeatureIdWithContext& c, const char16_t* name, const char16_t* type) {
        // Names the stock at the given place and gives that place the same size and an order count
        // of 3, so the stock's own attributes decide the result.
        S().SetOptionValue(Under(c, {u"zdrv-media-or-media-key-name"}), NamedPaperModel::Name(name));
        Option(c, {u"zdrv-named-paper-list-origin"}, u"zdrv-named-paper-list-origin", u"named-paper-user");
        Option(c, {u"zdrv-effective-col", u"media-col", u"media-type"}, u"media-type", type);
        Option(c, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}, u"zdrv-media-size-option",
               u"iso-a4");
        S().SetIntegerValue(Under(c, {u"media-col", u"media-order-count"}), 3);
        model.Services().UpdateFlagForNamedPapersCurrentlyUsedInJob();
        const bool marked = User(name)->IsUsedInJob();
        // Takes the name away again after the mark has been read. Otherwise the job level would
        // still refer to the stock when the cover is tried next, and could mark it in the cover's
        // place.
        S().SetOptionValue(Under(c, {u"zdrv-media-or-media-key-name"}), Unspecified(), false);
        return marked;
    };
    EXPECT_TRUE(used(kJob, u"same", u"stationery")) << "the job level takes a stock without size";
    EXPECT_FALSE(used(cover, u"same", u"stationery")) << "on a special page the stock needs a size";
    EXPECT_FALSE(used(kJob, u"other-type", u"stationery"));
    // Type and name agree, but the stock counts 5 tabs and the job 3.
    EXPECT_FALSE(used(kJob, u"tabs", u"pre-cut-tabs")) << "tab counts differ";
    // 7 against 3 differs as well, but for stationery the number is not compared.
    EXPECT_TRUE(used(kJob, u"plain-count", u"stationery")) << "order counts of plain stock do not count";
    // This stock has the effective size A4 that the cover also has, which is what "same" lacked.
    EXPECT_TRUE(used(cover, u"plain-count", u"stationery"));
}

}  // namespace

}  // namespace named_paper_services_job_test
