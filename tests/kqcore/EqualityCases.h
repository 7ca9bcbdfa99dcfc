#pragma once
// Checks a table of equality cases (name, left, right, equal) of a value
// type with == and <, and that over all their sides the key order is strict
// and agrees with equality; dump names a value in failure messages.
#include <cstddef>
#include <vector>
#include <gtest/gtest.h>

namespace kqcoretest {

template <class Case, std::size_t Count, class Dump>
void ExpectEqualityAndOrder(const Case (&cases)[Count], Dump dump) {
    using Value = decltype(cases[0].left);
    std::vector<const Value*> all;
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
        all.push_back(&c.left);
        all.push_back(&c.right);
    }
    for (const Value* a : all) {
        for (const Value* b : all) {
            bool ab = *a < *b, ba = *b < *a;
            EXPECT_FALSE(ab && ba);
            EXPECT_EQ(!ab && !ba, *a == *b) << dump(*a) << " / " << dump(*b);
        }
    }
}

}  // namespace kqcoretest
