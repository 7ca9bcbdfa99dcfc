/*
 * Checks the conversions between syntax enum values and their strings, and the derived forms:
 * simple, 1setOf and leaf. The table test goes from enum to string and back, which is not a
 * perfect round trip, because the two dimension syntaxes share their strings with integer and
 * rangeOfInteger. The other tests cover strings that must be refused, and the values chosen when a
 * syntax has no exact counterpart.
 */
#include <gtest/gtest.h>

#include "datamodel/ground/CpssSyntax.h"

namespace cpss_syntax_test {

namespace {

using S = CpssSyntax;

TEST(CpssSyntaxTest, SyntaxStringsOfEveryRowAndWhatTheyReadBackAs) {
    struct Row {
        S::CpssSyntaxEnum syntax;
        const char16_t* text;
        // Differs from syntax only in the two dimension rows: ECPSS_DIMENSION is written as
        // "integer" and so reads back as ECPSS_INTEGER.
        S::CpssSyntaxEnum readBack;
    };
    const Row rows[] = {
        {S::ECPSS_INTEGER, u"integer", S::ECPSS_INTEGER},
        {S::ECPSS_BOOLEAN, u"boolean", S::ECPSS_BOOLEAN},
        {S::ECPSS_KEYWORD, u"keyword", S::ECPSS_KEYWORD},
        {S::ECPSS_ENUM, u"enum", S::ECPSS_ENUM},
        {S::ECPSS_TEXT, u"text", S::ECPSS_TEXT},
        {S::ECPSS_NAME, u"name", S::ECPSS_NAME},
        {S::ECPSS_URI, u"uri", S::ECPSS_URI},
        {S::ECPSS_RANGE, u"rangeOfInteger", S::ECPSS_RANGE},
        {S::ECPSS_MIMEMEDIA, u"mimeMediaType", S::ECPSS_MIMEMEDIA},
        {S::ECPSS_RESOLUTION, u"resolution", S::ECPSS_RESOLUTION},
        {S::ECPSS_OCTETSTRING, u"octetString", S::ECPSS_OCTETSTRING},
        {S::ECPSS_DATETIME, u"dateTime", S::ECPSS_DATETIME},
        {S::ECPSS_DIMENSION, u"integer", S::ECPSS_INTEGER},
        {S::ECPSS_RANGEOFDIMENSION, u"rangeOfInteger", S::ECPSS_RANGE},
        {S::ECPSS_COLLECTION, u"collection", S::ECPSS_COLLECTION},
        {S::ECPSS_1SETOF, u"1setOf", S::ECPSS_1SETOF},
    };
    for (const Row& row : rows) {
        const S syntax(row.syntax);
        EXPECT_EQ(CZString(row.text), syntax.GetSyntaxString()) << row.syntax;
        EXPECT_EQ(syntax.GetSyntaxString(), syntax.GetSimpleSyntaxString(true));
        EXPECT_EQ(row.readBack, S(CZString(row.text)).GetCpssSyntaxEnum()) << row.syntax;
        // Preset to a value that is wrong for all rows but the boolean one, so an output left
        // unwritten is noticed.
        S::CpssSyntaxEnum out = S::ECPSS_BOOLEAN;
        EXPECT_TRUE(S::IsValidSyntaxString(CZString(row.text), out));
        EXPECT_EQ(row.readBack, out);
    }
    // Walks the enum by number, so it relies on the combined syntaxes lying between these two
    // enumerators. They have no string of their own; the two values skipped inside the range do,
    // and are in the table above.
    for (int value = S::ECPSS_KEYWORD_OR_NAME; value <= S::ECPSS_1SETOF_COLLECTION; ++value) {
        if (value == S::ECPSS_COLLECTION || value == S::ECPSS_1SETOF) continue;
        EXPECT_TRUE(S(static_cast<S::CpssSyntaxEnum>(value)).GetSyntaxString().IsEmpty()) << value;
    }
    // A number that is no enumerator gives an empty string rather than an error.
    EXPECT_TRUE(S(static_cast<S::CpssSyntaxEnum>(433)).GetSyntaxString().IsEmpty());
}

TEST(CpssSyntaxTest, CaseVariantsAndTheEmptyStringAreNoSyntax) {
    // Matching is exact: case counts, and the leading space in " text" is not trimmed.
    for (const char16_t* text : {u"", u"Integer", u"KEYWORD", u"rangeofinteger", u"1SetOf", u" text", u"datetime"}) {
        S::CpssSyntaxEnum out = S::ECPSS_BOOLEAN;
        EXPECT_FALSE(S::IsValidSyntaxString(CZString(text), out));
        // A refused string still writes the output, replacing the preset boolean.
        EXPECT_EQ(S::ECPSS_DERIVE_FROM_VALUE_SYNTAX, out);
        EXPECT_EQ(S::ECPSS_DERIVE_FROM_VALUE_SYNTAX, S(CZString(text)).GetCpssSyntaxEnum());
    }
}

TEST(CpssSyntaxTest, SimpleSetOfAndLeafForms) {
    // The argument decides between the two halves of keyword-or-name: false gives keyword, true
    // gives name. It makes no difference for a syntax without that choice, such as the enum set
    // below.
    EXPECT_EQ(S(S::ECPSS_KEYWORD), S(S::ECPSS_1SETOF_KEYWORD_OR_NAME).GetSimpleSyntax(false));
    EXPECT_EQ(S(S::ECPSS_NAME), S(S::ECPSS_1SETOF_KEYWORD_OR_NAME).GetSimpleSyntax(true));
    EXPECT_EQ(S(S::ECPSS_NAME), S(S::ECPSS_KEYWORD_OR_NAME).GetSimpleSyntax(true));
    EXPECT_EQ(S(S::ECPSS_ENUM), S(S::ECPSS_1SETOF_ENUM).GetSimpleSyntax(true));
    // The set form does not keep the element type: integer and boolean both become a set of
    // keywords.
    EXPECT_EQ(S(S::ECPSS_1SETOF_KEYWORD), S(S::ECPSS_1SETOF_INTEGER).Get1setOfSyntax());
    EXPECT_EQ(S(S::ECPSS_1SETOF_KEYWORD), S(S::ECPSS_BOOLEAN).Get1setOfSyntax());
    // An unknown value falls back to keyword.
    EXPECT_EQ(S(S::ECPSS_KEYWORD), S(static_cast<S::CpssSyntaxEnum>(433)).GetLeafSyntax());
    for (S::CpssSyntaxEnum preserved : {S::ECPSS_TEXT, S::ECPSS_NAME, S::ECPSS_1SETOF_NAME, S::ECPSS_1SETOF_TEXT})
        EXPECT_TRUE(S(preserved).RequiresCpssSpacePreserve());
    // Keyword-or-name is among the plain ones, although name alone preserves spaces.
    for (S::CpssSyntaxEnum plain : {S::ECPSS_KEYWORD, S::ECPSS_URI, S::ECPSS_KEYWORD_OR_NAME, S::ECPSS_1SETOF_KEYWORD})
        EXPECT_FALSE(S(plain).RequiresCpssSpacePreserve());
    EXPECT_EQ(CZString(u"ECPSS_1SETOF_COLLECTION"), S::GetDebugDisplayString(S::ECPSS_1SETOF_COLLECTION));
    EXPECT_EQ(CZString(u"UNKNOWN!"), S::GetDebugDisplayString(static_cast<S::CpssSyntaxEnum>(433)));
}

}  // namespace

}  // namespace cpss_syntax_test
