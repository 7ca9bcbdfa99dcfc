#include <gtest/gtest.h>

#include <string>

#include "datamodel/datamodeldll/dictionaries/DictionaryRowText.h"

namespace dictionary_row_text_test {

namespace {

// Whatever the text, the result is what CZString(const char*) makes of it.
TEST(DictionaryRowText, MatchesTheAnsiConversion) {
    const std::string longText(300, 'k');
    const char* texts[] = {"", "a4", "12345678", "iso-a4-white-synchro", "caf\xe9", "1234567\xe9", "\x80", longText.c_str()};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const CZString expected(text);
        const CZString widened = DictionaryRowText(text);
        EXPECT_EQ(expected.GetLength(), widened.GetLength());
        EXPECT_TRUE(expected == widened);
    }
}

}  // namespace

}  // namespace dictionary_row_text_test
