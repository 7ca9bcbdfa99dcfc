// One model mapping: its model key, whole-key data lookups and the model
// and object-id matches.
#include <gtest/gtest.h>

#include "environment/MappingData.h"
#include "tests/support/TestSupport.h"

namespace mapping_data_test {

namespace {

using kqtest::N;
using kqtest::W;

TEST(MappingDataTest, ModelKeySplitsIntoNameAndTrimmedAlternateIds) {
    const MappingData mapping(u"Zelor Model 1234 , 1.3.6.1.4.1.32473.1 ,  1.3.6.1.4.1.32473.9", u"K=1;");
    EXPECT_EQ(N(mapping.GetModel()), "Zelor Model 1234 ");
    ASSERT_EQ(mapping.GetAlternateIds().size(), 2u);
    EXPECT_EQ(N(mapping.GetAlternateIds()[0]), "1.3.6.1.4.1.32473.1");
    EXPECT_EQ(N(mapping.GetAlternateIds()[1]), "1.3.6.1.4.1.32473.9");
    MappingData copy = mapping;
    copy.Clear();
    EXPECT_TRUE(copy.GetModel().IsEmpty());
    EXPECT_TRUE(copy.GetAlternateIds().empty());
    EXPECT_TRUE(copy.GetMapData().IsEmpty());
}

TEST(MappingDataTest, GetDataMatchesWholeKeysOnly) {
    struct Case {
        const char* data;
        const char* key;
        const char* value;
    } const cases[] = {
        {"FAMPATH=OBYC;ZCAP=x;", "FAMPATH", "OBYC"},
        {"FAMPATH=OBYC;ZCAP=x;", "ZCAP", "x"},
        // A longer key that begins with the key asked for is another key.
        {"CONTROLLERFAMILY_ALT=G;CONTROLLERFAMILY=M;", "CONTROLLERFAMILY", "M"},
        {"CONTROLLERFAMILY_ALT=G;", "CONTROLLERFAMILY", ""},
        // Nor does a key match inside a value or at the end of another key.
        {"NAME=FAMPATH;FAMPATH=QRST;", "FAMPATH", "QRST"},
        {"XPDL=a;PDL=b;", "PDL", "b"},
        {"NOTE=a=b;K=2;", "K", "2"},
        // The first entry of a key repeated by a later group wins.
        {"K=1;K=2;", "K", "1"},
        {"K=last", "K", "last"},
        {"K=;", "K", ""},
        {"", "K", ""},
        {"K", "K", ""},
    };
    for (const Case& c : cases) {
        const MappingData mapping(u"M", W(c.data).c_str());
        EXPECT_EQ(N(mapping.GetData(W(c.key).c_str())), c.value) << c.data << " / " << c.key;
    }
}

TEST(MappingDataTest, MatchesModelIgnoresTheMakerPieceExactlyOtherwise) {
    const MappingData mapping(u"Model 1234", CZString());
    struct Case {
        const char* name;
        bool matches;
    } const cases[] = {
        {"Model 1234", true},       {"Zelor Model 1234", true}, {"Model Zelor 1234", true},
        {"Model  1234", false},     {"model 1234", false},      {"ZELOR Model 1234", false},
        {"Model 1234 PS", false},   {"Model", false},
    };
    for (const Case& c : cases) EXPECT_EQ(mapping.MatchesModel(W(c.name).c_str()), c.matches) << c.name;
    EXPECT_TRUE(MappingData(u"Zelor Model 1234", CZString()).MatchesModel(u"Model 1234"));
}

TEST(MappingDataTest, MatchesSysObjectIdByLeadingDottedPieces) {
    const MappingData mapping(u"M,1.2.3, 9.8", CZString());
    struct Case {
        const char* objectId;
        bool matches;
    } const cases[] = {
        {"1.2.3", true}, {"1.2.3.4", true}, {"1.2.34.5", false}, {"7.1.2.3", false}, {"9.8.1", true},
        {"1.2", false},  {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(mapping.MatchesSysObjectId(W(c.objectId).c_str()), c.matches) << c.objectId;
    EXPECT_FALSE(MappingData(u"M", CZString()).MatchesSysObjectId(u"1.2.3"));
}

}  // namespace

}  // namespace mapping_data_test
