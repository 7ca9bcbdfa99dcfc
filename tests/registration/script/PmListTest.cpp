// The growable list under the element tree and the string tables.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "registration/script/PmList.h"

namespace pm_list_test {

namespace {

class CountedList : public PmList {
public:
    using PmList::PmList;
    int Capacity() const { return m_capacity; }
};

TEST(PmListTest, GrowsByFourOrToTheSizeAskedAndRemovesWhatIsThere) {
    CountedList list(4);
    for (int32_t value = 10; value < 15; ++value) list.Add(&value);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.Capacity(), 8) << "4, then 4 more";
    const int32_t far = 99;
    list.SetAt(20, &far);
    EXPECT_EQ(list.GetCount(), 21);
    EXPECT_EQ(list.Capacity(), 21) << "straight to the size asked for";
    int32_t out = -1;
    ASSERT_NE(list.GetAt(10, &out), nullptr);
    EXPECT_EQ(out, 0) << "the new elements are zeroed";
    ASSERT_NE(list.GetAt(20, &out), nullptr);
    EXPECT_EQ(out, 99);
    EXPECT_EQ(list.GetAt(21, &out), nullptr);
    EXPECT_EQ(list.GetAt(0, nullptr), nullptr);
    list.SetAt(-1, &far);
    list.SetAt(0, nullptr);
    EXPECT_EQ(list.GetCount(), 21);

    list.RemoveAt(1, 2);  // 10 13 14 0 ...
    ASSERT_NE(list.GetAt(1, &out), nullptr);
    EXPECT_EQ(out, 13);
    list.RemoveAt(17, 100);  // cut to the count
    EXPECT_EQ(list.GetCount(), 17);
    list.RemoveAt(-1, 1);
    list.RemoveAt(0, 0);
    list.RemoveAt(17, 1);
    EXPECT_EQ(list.GetCount(), 17);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Capacity(), 21) << "the storage stays";
}

TEST(PmListTest, ACountWhoseBytesDoNotFitShowsOutOfMemoryAndKeepsTheList) {
    struct Case {
        int elementSize;
        int index;
    };
    for (const Case& c : {Case{8, 0x20000000}, Case{4, INT_MAX}, Case{1, INT_MAX}, Case{2048, 0x200000}}) {
        SCOPED_TRACE(c.index);
        PlatformResetMessageBoxes();
        CountedList list(c.elementSize);
        std::vector<unsigned char> element(static_cast<size_t>(c.elementSize), 7);
        list.Add(element.data());
        EXPECT_THROW(list.SetAt(c.index, element.data()), std::bad_alloc);
        EXPECT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.Capacity(), 4);
        std::vector<unsigned char> out(element.size());
        ASSERT_NE(list.GetAt(0, out.data()), nullptr);
        EXPECT_EQ(out, element);
        const auto boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, u"You are out of memory");
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    }
}

}  // namespace

}  // namespace pm_list_test
