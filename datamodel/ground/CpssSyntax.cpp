/*
 * Converts between a syntax value, its enumerator name, the text that documents use, and the
 * simple and 1setOf forms of a syntax. The conversions rest on the numeric order of the
 * enumerators: the name array is indexed by the distance from the first one, and the upper simple
 * and 1setOf blocks run in parallel. One text table serves both writing and reading.
 */
#include "datamodel/ground/CpssSyntax.h"

CZString CpssSyntax::GetDumpDisplayString(bool) const { return GetDebugDisplayString(m_eSyntax); }

CZString CpssSyntax::GetDebugDisplayString(CpssSyntaxEnum syntax) {
    static const char* const kNames[] = {
        "ECPSS_INTEGER",         "ECPSS_BOOLEAN",          "ECPSS_KEYWORD",
        "ECPSS_ENUM",            "ECPSS_TEXT",             "ECPSS_NAME",
        "ECPSS_URI",             "ECPSS_RANGE",            "ECPSS_MIMEMEDIA",
        "ECPSS_RESOLUTION",      "ECPSS_OCTETSTRING",      "ECPSS_DATETIME",
        "ECPSS_DIMENSION",       "ECPSS_RANGEOFDIMENSION", "ECPSS_KEYWORD_OR_NAME",
        "ECPSS_COLLECTION",      "ECPSS_1SETOF",           "ECPSS_1SETOF_INTEGER",
        "ECPSS_1SETOF_KEYWORD",  "ECPSS_1SETOF_ENUM",      "ECPSS_1SETOF_NAME",
        "ECPSS_1SETOF_URI",      "ECPSS_1SETOF_TEXT",      "ECPSS_1SETOF_RANGE",
        "ECPSS_1SETOF_MIMEMEDIA", "ECPSS_1SETOF_RESOLUTION", "ECPSS_1SETOF_OCTETSTRING",
        "ECPSS_1SETOF_DATETIME", "ECPSS_1SETOF_DIMENSION", "ECPSS_1SETOF_RANGEOFDIMENSION",
        "ECPSS_1SETOF_KEYWORD_OR_NAME", "ECPSS_1SETOF_COLLECTION",
    };
    // Checks the number of names, 432 - 401 + 1 = 32, but not their order: a new enumerator needs
    // its name at the matching position.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == ECPSS_1SETOF_COLLECTION - ECPSS_INTEGER + 1, "one name each");
    // 433, the derive marker, lies past the last name and is caught here.
    if (syntax < ECPSS_INTEGER || syntax > ECPSS_1SETOF_COLLECTION) return CZString("UNKNOWN!");
    return CZString(kNames[syntax - ECPSS_INTEGER]);
}

CpssSyntax CpssSyntax::GetLeafSyntax() const {
    // These pairs are listed because their orders differ: text is 405 and its 1setOf form 423, 18
    // apart, while name is 406 and 421, 15 apart.
    switch (m_eSyntax) {
        case ECPSS_1SETOF_INTEGER: return ECPSS_INTEGER;
        case ECPSS_1SETOF_ENUM: return ECPSS_ENUM;
        case ECPSS_1SETOF_NAME: return ECPSS_NAME;
        case ECPSS_1SETOF_URI: return ECPSS_URI;
        case ECPSS_1SETOF_TEXT: return ECPSS_TEXT;
        case ECPSS_1SETOF_RANGE: return ECPSS_RANGE;
        default: break;
    }
    // From here both blocks run in step, 16 apart: 1setOf dimension, 429, gives 429 - 425 + 409 =
    // 413.
    if (m_eSyntax >= ECPSS_1SETOF_MIMEMEDIA && m_eSyntax <= ECPSS_1SETOF_COLLECTION)
        return static_cast<CpssSyntaxEnum>(m_eSyntax - ECPSS_1SETOF_MIMEMEDIA + ECPSS_MIMEMEDIA);
    // The bare 1setOf, 417, is inside this range and stays as it is.
    if (m_eSyntax >= ECPSS_INTEGER && m_eSyntax <= ECPSS_1SETOF) return m_eSyntax;
    return ECPSS_KEYWORD;
}

CpssSyntax CpssSyntax::Get1setOfSyntax() const {
    switch (m_eSyntax) {
        case ECPSS_INTEGER: return ECPSS_1SETOF_INTEGER;
        case ECPSS_ENUM: return ECPSS_1SETOF_ENUM;
        case ECPSS_TEXT: return ECPSS_1SETOF_TEXT;
        case ECPSS_NAME: return ECPSS_1SETOF_NAME;
        case ECPSS_URI: return ECPSS_1SETOF_URI;
        case ECPSS_RANGE: return ECPSS_1SETOF_RANGE;
        default: break;
    }
    // The inverse shift: resolution, 410, gives 410 - 409 + 425 = 426. A syntax already in a
    // 1setOf form matches nothing here and falls to 1setOf keyword.
    if (m_eSyntax >= ECPSS_MIMEMEDIA && m_eSyntax <= ECPSS_COLLECTION)
        return static_cast<CpssSyntaxEnum>(m_eSyntax - ECPSS_MIMEMEDIA + ECPSS_1SETOF_MIMEMEDIA);
    return ECPSS_1SETOF_KEYWORD;
}

namespace {

struct SyntaxName {
    const char16_t* text;
    CpssSyntax::CpssSyntaxEnum syntax;
};

// In the order a text is matched.
const SyntaxName kSyntaxNames[] = {
    {u"keyword", CpssSyntax::ECPSS_KEYWORD},        {u"name", CpssSyntax::ECPSS_NAME},
    {u"1setOf", CpssSyntax::ECPSS_1SETOF},          {u"collection", CpssSyntax::ECPSS_COLLECTION},
    {u"integer", CpssSyntax::ECPSS_INTEGER},        {u"rangeOfInteger", CpssSyntax::ECPSS_RANGE},
    {u"text", CpssSyntax::ECPSS_TEXT},              {u"boolean", CpssSyntax::ECPSS_BOOLEAN},
    {u"enum", CpssSyntax::ECPSS_ENUM},              {u"mimeMediaType", CpssSyntax::ECPSS_MIMEMEDIA},
    {u"uri", CpssSyntax::ECPSS_URI},                {u"resolution", CpssSyntax::ECPSS_RESOLUTION},
    {u"octetString", CpssSyntax::ECPSS_OCTETSTRING}, {u"dateTime", CpssSyntax::ECPSS_DATETIME},
};

}  // namespace

CZString CpssSyntax::GetSyntaxString() const {
    // Dimensions are written as integers, so reading the text back gives integer or
    // rangeOfInteger, not the dimension syntax.
    switch (m_eSyntax) {
        case ECPSS_DIMENSION: return CZString(u"integer");
        case ECPSS_RANGEOFDIMENSION: return CZString(u"rangeOfInteger");
        default: break;
    }
    for (const SyntaxName& name : kSyntaxNames)
        if (name.syntax == m_eSyntax) return CZString(name.text);
    return CZString();
}

CpssSyntax CpssSyntax::GetSimpleSyntax(bool preferName) const {
    // 1setOf keyword-or-name, 431, becomes 415 first and is then resolved like the simple form.
    CpssSyntax leaf = GetLeafSyntax();
    if (leaf.m_eSyntax == ECPSS_KEYWORD_OR_NAME) return preferName ? ECPSS_NAME : ECPSS_KEYWORD;
    return leaf;
}

bool CpssSyntax::RequiresCpssSpacePreserve() const {
    return m_eSyntax == ECPSS_TEXT || m_eSyntax == ECPSS_NAME || m_eSyntax == ECPSS_1SETOF_NAME ||
           m_eSyntax == ECPSS_1SETOF_TEXT;
}

CpssSyntax::CpssSyntaxEnum CpssSyntax::GetSimpleSyntaxEnum(const CZString& syntaxString) {
    for (const SyntaxName& name : kSyntaxNames)
        if (syntaxString.Compare(name.text) == 0) return name.syntax;
    return ECPSS_DERIVE_FROM_VALUE_SYNTAX;
}

bool CpssSyntax::IsValidSyntaxString(const CZString& syntaxString) {
    CpssSyntaxEnum ignored;
    return IsValidSyntaxString(syntaxString, ignored);
}

// out is written in both cases; on false it holds the derive marker.
bool CpssSyntax::IsValidSyntaxString(const CZString& syntaxString, CpssSyntaxEnum& out) {
    out = GetSimpleSyntaxEnum(syntaxString);
    return out != ECPSS_DERIVE_FROM_VALUE_SYNTAX;
}
