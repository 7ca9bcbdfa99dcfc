/*
 * Checks the sorted in-memory list of named papers, and the selection of its items, against the
 * stocks in the settings. The model first adds stocks to the settings, where a stock's position is
 * its index; the list then reads them, and an item keeps the context that leads to its stock.
 * Strings such as "a@0 c@1" show list order and settings index together. After a delete or an edit
 * the two sides have to agree again, because the indexes of later stocks shift. The last two tests
 * use a selection and a single item without a list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "datamodel/namedpaper/SelectedNamedPaperItems.h"
#include "tests/kqcore/NamedPaperTestSupport.h"

namespace named_paper_item_list_test {

using namespace kqcoretest;
using namespace MediaPaths;

namespace {

class NamedPaperItemListTest : public ::testing::Test {
protected:
    // Builds an empty list on the current settings: true for the user's stocks, false for the
    // printer's. It holds nothing until ReinitializeFromSettings or AddNamedPaper fills it.
    NamedPaperItemList List(bool user = true) { return NamedPaperItemList(model.Features(), model.Current(), user); }

    // "name@index" in list order.
    static std::string Names(const NamedPaperItemList& list) {
        std::string out;
        // The walking position is part of the list, even of a const one. It is reset before the
        // walk so that an earlier one has no effect, and again after it for the next caller.
        list.ResetIndex();
        while (const NamedPaperItem* item = list.GetNextItemPtr()) {
            if (!out.empty()) out += " ";
            const CZString& name = item->GetName().GetDisplayString();
            out += std::string(name.c_str(), name.c_str() + name.GetLength()) + "@" +
                   std::to_string(SpecialPageItemIndex(*item));
        }
        list.ResetIndex();
        return out;
    }
    // Takes the index from the last list item on the context's path, the stock's own position. A
    // path without list items gives 0, the same as the first stock.
    static unsigned SpecialPageItemIndex(const NamedPaperItem& item) {
        ItemIds ids;
        item.GetFeatureIdWithContext().GetFeatureId(ids);
        return ids.empty() ? 0u : ids.back().GetItemIndex();
    }
    // The name stored at the item's own context.
    ValueId StoredName(const NamedPaperItem& item) {
        // Read through the item's context and not from the item, so that it shows whether the item
        // still points at its own stock after a shift.
        ValueId name;
        model.Current().GetOptionValue(Under(item.GetFeatureIdWithContext(), {u"media-col", u"media-key"}), name);
        return name;
    }
    // Leaves the walking position behind the hit, so a caller that walks the list next has to
    // reset it. The pointer belongs to the list and is null when no name matches.
    NamedPaperItem* Find(NamedPaperItemList& list, const char16_t* text) {
        list.ResetIndex();
        while (NamedPaperItem* item = list.GetNextItemPtr())
            if (item->GetName() == NamedPaperModel::Name(text)) return item;
        return nullptr;
    }
    using ItemIds = std::vector<ListOfValuesItemId>;

    NamedPaperModel model;
};

TEST_F(NamedPaperItemListTest, ReadsSortedWithoutRegardToCaseKeepingTheSettingsOrderOfEqualNames) {
    NamedPaperItemList list = List();
    list.ReinitializeFromSettings();
    EXPECT_TRUE(list.IsEmpty()) << "no list in the settings";
    // Indexes follow the order of adding: b 0, A 1, c 2, a 3. A and a count as equal, so A with
    // index 1 stays in front of a with index 3.
    for (const char16_t* name : {u"b", u"A", u"c", u"a"}) model.AddStock(true, name);
    list.ReinitializeFromSettings();
    EXPECT_EQ(Names(list), "A@1 a@3 b@0 c@2");

    NamedPaperItemList copy(list);
    EXPECT_TRUE(copy.IsEqual(list));
    NamedPaperItemList printer = List(false);
    EXPECT_FALSE(printer.IsEqual(list)) << "lengths differ";
    EXPECT_TRUE(printer.IsEqual(List(false))) << "two empty lists";
    // Four printer stocks against four user stocks: the lengths now match and the names have to
    // settle the comparison.
    model.AddStock(false, u"A");
    model.AddStock(false, u"B");
    model.AddStock(false, u"C");
    model.AddStock(false, u"D");
    printer.ReinitializeFromSettings();
    EXPECT_FALSE(printer.IsEqual(list)) << "same length, other names";
}

TEST_F(NamedPaperItemListTest, NewItemsGoBehindEqualNamesAndBehindTemporaryItemsInFront) {
    for (const char16_t* name : {u"m", u"b"}) model.AddStock(true, name);
    NamedPaperItemList list = List();
    list.ReinitializeFromSettings();
    NamedPaperItem temporary(model.Current(), model.AddStock(true, u"z"));
    temporary.SetIsTemporary(true);
    list.AddNamedPaper(temporary);
    EXPECT_EQ(Names(list), "b@1 m@0 z@2") << "a temporary item sorts as any other when placed";
    // A new item sorting first goes behind the temporary items at the front.
    NamedPaperItemList fronted = List();
    fronted.AddNamedPaper(temporary);
    // m sorts before z, yet goes behind it because z is temporary and at the front. Then a, index
    // 3, sorts before m and also stops behind z, which gives z a m.
    fronted.AddNamedPaper(NamedPaperItem(model.Current(), 0u, true));
    fronted.AddNamedPaper(NamedPaperItem(model.Current(), model.AddStock(true, u"a")));
    EXPECT_EQ(Names(fronted), "z@2 a@3 m@0");
    // The fifth user stock, so index 4. B equals b without regard to case and lands directly
    // behind it, before m.
    list.AddNamedPaper(NamedPaperItem(model.Current(), model.AddStock(true, u"B")));
    EXPECT_EQ(Names(list), "b@1 B@4 m@0 z@2");
}

TEST_F(NamedPaperItemListTest, NameOnlyCountsTheDescriptiveAttributes) {
    const FeatureIdWithContext stock = model.AddStock(true, u"plain");
    // A measured size and an order count leave the stock name-only; the size option written
    // further down does not.
    model.Current().SetDimensionValue(Under(stock, {u"media-col", u"media-size", u"x-dimension"}),
                                      Dimension(210.0, Dimension::MILLIMETERS));
    model.Current().SetIntegerValue(Under(stock, {u"media-col", u"media-order-count"}), 5);
    EXPECT_TRUE(NamedPaperItem(model.Current(), stock).IsNameOnly());
    model.Current().SetOptionValue(Under(stock, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}),
                                   V(u"zdrv-media-size-option", u"iso-a4"));
    EXPECT_FALSE(NamedPaperItem(model.Current(), stock).IsNameOnly());
    const FeatureIdWithContext recycled = model.AddStock(true, u"recycled");
    model.Current().SetOptionValue(Under(recycled, {u"media-col", u"media-recycled"}), V(u"media-recycled", u"standard"));
    EXPECT_FALSE(NamedPaperItem(model.Current(), recycled).IsNameOnly());
}

TEST_F(NamedPaperItemListTest, DeletesRenumberTheItemsBehind) {
    for (const char16_t* name : {u"a", u"b", u"c"}) model.AddStock(true, name);
    NamedPaperItemList list = List();
    list.ReinitializeFromSettings();
    // Removing b at index 1 moves c from 2 to 1, and the item of c must follow. The null delete
    // after it changes nothing.
    list.DeleteItem(Find(list, u"b"));
    list.DeleteItem(nullptr);
    EXPECT_EQ(Names(list), "a@0 c@1");

    // Settings order d e f g, list order g f e d: deleting e and g leaves
    // every item at its own stock.
    NamedPaperItemList other = List(false);
    // Stored as g 0, f 1, e 2, d 3 and listed as d e f g. With 0 and 2 gone, f moves from 1 to 0
    // and d from 3 to 1. An index noted before the first delete may name another stock after it.
    for (const char16_t* name : {u"g", u"f", u"e", u"d"}) model.AddStock(false, name);
    other.ReinitializeFromSettings();
    SelectedNamedPaperItems selection;
    selection.AddSelectedItem(Find(other, u"g"));
    selection.AddSelectedItem(Find(other, u"e"));
    other.DeleteItems(selection);
    EXPECT_EQ(Names(other), "d@1 f@0");
    other.ResetIndex();
    while (NamedPaperItem* item = other.GetNextItemPtr()) EXPECT_EQ(StoredName(*item), item->GetName());
}

// A selection with items of another list deletes only this list's own: the
// index of a foreign item names an unrelated stock here.
TEST_F(NamedPaperItemListTest, DeleteItemsLeavesStocksOfOtherSelectedListsAlone) {
    for (const char16_t* name : {u"a", u"b"}) model.AddStock(true, name);
    for (const char16_t* name : {u"p", u"q"}) model.AddStock(false, name);
    NamedPaperItemList user = List(true), printer = List(false);
    user.ReinitializeFromSettings();
    printer.ReinitializeFromSettings();
    SelectedNamedPaperItems selection;
    selection.AddSelectedItem(Find(printer, u"p"));  // index 0 of the printer list
    selection.AddSelectedItem(Find(user, u"b"));     // index 1 of the user list
    // Just b goes. Taking p's index 0 for one of this list would remove a as well.
    user.DeleteItems(selection);
    EXPECT_EQ(Names(user), "a@0");
    EXPECT_EQ(model.Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(true)), 1u);
    EXPECT_EQ(model.Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(false)), 2u);

    // Editing with a selected printer stock keeps every user stock.
    NamedPaperItem edited(model.Current(), model.AddStock(true, u"draft"));
    SelectedNamedPaperItems one;
    one.AddSelectedItem(Find(printer, u"q"));
    user.EditAndCreateNamedPaper(one, NamedPaperModel::Name(u"0 edited"),
                                 std::unique_ptr<NamedPaperItem>(new NamedPaperItem(edited)));
    EXPECT_EQ(Names(user), "0 edited@1 a@0");
}

TEST_F(NamedPaperItemListTest, EditAndCreateReplacesExactlyOneSelectedStock) {
    for (const char16_t* name : {u"a", u"b", u"c"}) model.AddStock(true, name);
    NamedPaperItemList list = List();
    list.ReinitializeFromSettings();
    SelectedNamedPaperItems two;
    two.AddSelectedItem(Find(list, u"a"));
    two.AddSelectedItem(Find(list, u"c"));
    // The draft is in the settings at index 3 but not in the list, so the refused edit leaves the
    // list with its three items.
    const FeatureIdWithContext draft = model.AddStock(true, u"draft");
    list.EditAndCreateNamedPaper(two, NamedPaperModel::Name(u"x"),
                                 std::unique_ptr<NamedPaperItem>(new NamedPaperItem(model.Current(), draft)));
    EXPECT_EQ(Names(list), "a@0 b@1 c@2") << "two selected: nothing changes";

    SelectedNamedPaperItems one;
    one.AddSelectedItem(Find(list, u"a"));
    // The first call consumed its item, so a new one is made on the same draft context. With a
    // gone from index 0, b moves to 0, c to 1 and the draft, now named z, from 3 to 2.
    list.EditAndCreateNamedPaper(one, NamedPaperModel::Name(u"z"),
                                 std::unique_ptr<NamedPaperItem>(new NamedPaperItem(model.Current(), draft)));
    EXPECT_EQ(Names(list), "b@0 c@1 z@2");
    EXPECT_EQ(model.Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(true)), 3u);
    EXPECT_EQ(StoredName(*Find(list, u"z")), NamedPaperModel::Name(u"z"));
}

TEST(SelectedNamedPaperItemsTest, DeselectingTheEntryJustReturnedDoesNotSkipTheNext) {
    NamedPaperModel model;
    // The vector owns the items and the selection is given plain pointers, so the vector is
    // declared first and destroyed last.
    std::vector<std::unique_ptr<NamedPaperItem>> items;
    SelectedNamedPaperItems selection;
    for (const char16_t* name : {u"a", u"b", u"c"}) {
        items.emplace_back(new NamedPaperItem(model.Current(), model.AddStock(true, name)));
        selection.AddSelectedItem(items.back().get());
    }
    std::vector<NamedPaperItem*> seen;
    selection.ResetIndex();
    while (selection.HasMoreSelectedItems()) {
        NamedPaperItem& item = selection.GetNextSelectedItem();
        seen.push_back(&item);
        // Removing a lets b move up into the place just visited. The walk has to allow for that,
        // or the next call would return c and miss b.
        if (&item == items[0].get()) selection.DeselectItem(&item);
    }
    EXPECT_EQ(seen, std::vector<NamedPaperItem*>({items[0].get(), items[1].get(), items[2].get()}));
    EXPECT_EQ(selection.GetNumberSelected(), 2u);
    selection.DeselectItem(nullptr);
    // The walk over the original has reached its end, but the copy starts at its own first entry.
    // It holds b and c, as the null deselect removed nothing.
    SelectedNamedPaperItems copy(selection);
    EXPECT_TRUE(copy.HasMoreSelectedItems());
    EXPECT_EQ(copy.GetFirstSelectedItem(), items[1].get());
    EXPECT_TRUE(copy.IsSelected(items[2].get()));
    EXPECT_FALSE(copy.IsSelected(items[0].get()));
}

TEST(NamedPaperItemTest, MarksAndDumpText) {
    NamedPaperModel model;
    NamedPaperItem item(model.Current(), model.AddStock(true, u"Blue"));
    EXPECT_EQ(item.GetUnsupportedFeatures(), nullptr);
    item.IdentifyFeatureAsUnsupported(F(u"media-weight-metric"));
    item.IdentifyFeatureAsHavingAnUnsupportedValue(F(u"media-color"));
    item.SetIsUsedInJob(true);
    const CZString dump = item.GetDumpDisplayString(false);
    EXPECT_EQ(dump.Find(u"Name: Blue, FeatureIdWithContext: "), 0) << dump.c_str();
    EXPECT_GT(dump.Find(u"Used in Job!, Has Unsupported Features, Has Unsupported Values - Paper not usable"), 0);
    NamedPaperItem copy(item);
    EXPECT_FALSE(copy.IsUsedInJob());
    EXPECT_FALSE(copy.ContainsUnsupportedFeatures());
    // Validation drops the earlier marks and judges anew. This stock has just a name, so no mark
    // comes back.
    item.ValidateAgainstCurrentDevice(model.Features());
    ASSERT_NE(item.GetUnsupportedFeatures(), nullptr) << "emptied, not freed";
    EXPECT_FALSE(item.ContainsUnsupportedFeatures());
    EXPECT_FALSE(item.ContainsUnsupportedValues());
    // Items are equal by name without regard to case, even when one is a user stock and the other
    // a printer stock.
    EXPECT_TRUE(item == NamedPaperItem(model.Current(), model.AddStock(false, u"BLUE")));
}

}  // namespace

}  // namespace named_paper_item_list_test
