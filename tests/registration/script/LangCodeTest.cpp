// Language codes and their alias table.
#include <gtest/gtest.h>

#include "registration/script/LangCode.h"

namespace lang_code_test {

namespace {

TEST(LangCodeTest, AtMostThreeCharactersComparedOverAll) {
    EXPECT_STREQ(LangCode().AsString(), "???");
    EXPECT_STREQ(LangCode("DEUTSCH").AsString(), "DEU");
    LangCode wide;
    wide.AssignWide(u"fr\0x");
    EXPECT_EQ(wide, LangCode("fr"));
    EXPECT_NE(LangCode("EN"), LangCode("ENU"));
    EXPECT_EQ(LangCode("EN").Hash(), 69u * 33 + 78);
    EXPECT_EQ(LangCode("").Hash(), 0u);
}

TEST(LangCodeTest, AliasesAddReplaceAndMap) {
    EXPECT_EQ(MapLanguage(LangCode("CHS")), LangCode("CHS"));
    SetLanguageAlias(LangCode("CHS"), LangCode("ZH"));
    SetLanguageAlias(LangCode("NOR"), LangCode("NB"));
    SetLanguageAlias(LangCode("NOR"), LangCode("NO"));
    EXPECT_EQ(MapLanguage(LangCode("CHS")), LangCode("ZH"));
    EXPECT_EQ(MapLanguage(LangCode("NOR")), LangCode("NO"));
    EXPECT_EQ(MapLanguage(LangCode("ZH")), LangCode("ZH"));
    ClearLanguageAliases();
    EXPECT_EQ(MapLanguage(LangCode("CHS")), LangCode("CHS"));
}

}  // namespace

}  // namespace lang_code_test
