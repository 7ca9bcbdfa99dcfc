// The framework's object list and run-time classes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/CObList.h"

namespace c_ob_list_test {

namespace {

class Item : public CObject {
    DECLARE_DYNCREATE(Item)
public:
    int value = 0;
};
IMPLEMENT_DYNCREATE(Item, CObject)

std::vector<int> Values(CObList& list) {
    std::vector<int> values;
    for (POSITION position = list.GetHeadPosition(); position;) {
        values.push_back(static_cast<Item*>(list.GetNext(position))->value);
    }
    return values;
}

TEST(CObjectTest, RuntimeClassNamesTheClassAndItsBases) {
    Item item;
    EXPECT_STREQ(item.GetRuntimeClass()->m_lpszClassName, "Item");
    EXPECT_TRUE(item.IsKindOf(RUNTIME_CLASS(CObject)));
    CObList list;
    EXPECT_FALSE(list.IsKindOf(RUNTIME_CLASS(Item)));
    CObject* created = RUNTIME_CLASS(Item)->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(Item)));
    delete created;
    EXPECT_EQ(RUNTIME_CLASS(CObList)->CreateObject(), nullptr);
}

TEST(CObListTest, KeepsOrderThroughInsertsAndRemovals) {
    Item items[5];
    for (int i = 0; i < 5; ++i) items[i].value = i;
    CObList list;
    list.AddTail(&items[1]);
    list.AddHead(&items[0]);
    POSITION three = list.AddTail(&items[3]);
    list.InsertBefore(three, &items[2]);
    list.InsertAfter(three, &items[4]);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4}));
    list.RemoveAt(list.FindIndex(2));
    EXPECT_EQ(list.RemoveHead(), &items[0]);
    EXPECT_EQ(list.RemoveTail(), &items[4]);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.Find(&items[3]), list.GetTailPosition());
    EXPECT_EQ(list.Find(&items[0]), nullptr);
    EXPECT_EQ(list.FindIndex(2), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(CObListTest, GrowsInBlocksAndFreesThemWhenEmpty) {
    std::vector<Item> items(21);
    CObList list;
    for (int i = 0; i < 10; ++i) list.AddTail(&items[i]);
    EXPECT_EQ(list.GetBlockCount(), 1);
    list.AddTail(&items[10]);
    EXPECT_EQ(list.GetBlockCount(), 2);
    // Freed nodes are reused before a new block is taken.
    list.RemoveHead();
    list.AddTail(&items[11]);
    EXPECT_EQ(list.GetBlockCount(), 2);
    while (!list.IsEmpty()) list.RemoveTail();
    EXPECT_EQ(list.GetBlockCount(), 0);
    CObList small(3);
    for (int i = 0; i < 7; ++i) small.AddHead(&items[i]);
    EXPECT_EQ(small.GetBlockCount(), 3);
    EXPECT_EQ(small.GetCount(), 7);
}

}  // namespace

}  // namespace c_ob_list_test
