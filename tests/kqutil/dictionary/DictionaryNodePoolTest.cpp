#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <utility>

#include "utilities/dictionary/DictionaryNodePool.h"

namespace dictionary_node_pool_test {

namespace {

using Table = std::unordered_map<int, std::string, std::hash<int>, std::equal_to<int>,
                                 DictionaryDetail::NodeAllocator<std::pair<const int, std::string>>>;

// Nodes are reused after an erase; many blocks, growth and a clear keep
// every value intact (the sanitizers see any node handed out twice).
TEST(DictionaryNodePool, ReusesFreedNodesAndKeepsEveryValue) {
    Table table;
    for (int i = 0; i < 2000; ++i) table.emplace(i, std::to_string(i));
    const void* freed = &*table.find(7);
    table.erase(7);
    table.emplace(5000, "again");
    EXPECT_EQ(freed, &*table.find(5000));
    for (int i = 0; i < 2000; i += 2) table.erase(i);
    for (int i = 10000; i < 11000; ++i) table.emplace(i, std::to_string(i));
    EXPECT_EQ(2000u, table.size());
    for (int i = 1; i < 2000; i += 2) {
        if (i == 7) continue;
        EXPECT_EQ(std::to_string(i), table.at(i));
    }
    for (int i = 10000; i < 11000; ++i) EXPECT_EQ(std::to_string(i), table.at(i));
    table.clear();
    table.emplace(1, "one");
    EXPECT_EQ("one", table.at(1));

    // Copies of a table have pools of their own.
    Table copy(table);
    table.clear();
    EXPECT_EQ("one", copy.at(1));
}

}  // namespace

}  // namespace dictionary_node_pool_test
