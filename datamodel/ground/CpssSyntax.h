#pragma once
// CpssSyntax: the syntax of a setting as written into settings documents
// (the "syntax" marker of an element) and kept by the dictionaries.
#include "utilities/ground/CZString.h"
#include "datamodel/ground/KqCoreApi.h"

class KQCORE_API CpssSyntax {
public:
    enum CpssSyntaxEnum : int {
        ECPSS_INTEGER = 401,
        ECPSS_BOOLEAN = 402,
        ECPSS_KEYWORD = 403,
        ECPSS_ENUM = 404,
        ECPSS_TEXT = 405,
        ECPSS_NAME = 406,
        ECPSS_URI = 407,
        ECPSS_RANGE = 408,
        ECPSS_MIMEMEDIA = 409,
        ECPSS_RESOLUTION = 410,
        ECPSS_OCTETSTRING = 411,
        ECPSS_DATETIME = 412,
        ECPSS_DIMENSION = 413,
        ECPSS_RANGEOFDIMENSION = 414,
        ECPSS_KEYWORD_OR_NAME = 415,
        ECPSS_COLLECTION = 416,
        ECPSS_1SETOF = 417,
        ECPSS_1SETOF_INTEGER = 418,
        ECPSS_1SETOF_KEYWORD = 419,
        ECPSS_1SETOF_ENUM = 420,
        ECPSS_1SETOF_NAME = 421,
        ECPSS_1SETOF_URI = 422,
        ECPSS_1SETOF_TEXT = 423,
        ECPSS_1SETOF_RANGE = 424,
        ECPSS_1SETOF_MIMEMEDIA = 425,
        ECPSS_1SETOF_RESOLUTION = 426,
        ECPSS_1SETOF_OCTETSTRING = 427,
        ECPSS_1SETOF_DATETIME = 428,
        ECPSS_1SETOF_DIMENSION = 429,
        ECPSS_1SETOF_RANGEOFDIMENSION = 430,
        ECPSS_1SETOF_KEYWORD_OR_NAME = 431,
        ECPSS_1SETOF_COLLECTION = 432,
        // Not a syntax: asks the creator of a feature to derive one; also
        // what a text that names no syntax reads as.
        ECPSS_DERIVE_FROM_VALUE_SYNTAX = 433,
    };

    CpssSyntax(CpssSyntaxEnum syntax = ECPSS_INTEGER) : m_eSyntax(syntax) {}
    // The syntax the text names exactly (case-sensitive); 433 for any other.
    explicit CpssSyntax(const CZString& syntaxString) : m_eSyntax(GetSimpleSyntaxEnum(syntaxString)) {}
    CpssSyntaxEnum GetCpssSyntaxEnum() const { return m_eSyntax; }
    bool operator==(const CpssSyntax& other) const { return m_eSyntax == other.m_eSyntax; }
    bool operator!=(const CpssSyntax& other) const { return m_eSyntax != other.m_eSyntax; }
    // The enumerator's name; "UNKNOWN!" outside 401..432.
    CZString GetDumpDisplayString(bool verbose = false) const;
    static CZString GetDebugDisplayString(CpssSyntaxEnum syntax);
    // The text written for the syntax; empty for the 1setOf forms of a leaf,
    // keyword-or-name and anything unknown.
    CZString GetSyntaxString() const;
    CZString GetSimpleSyntaxString(bool) const { return GetSyntaxString(); }
    // The leaf, keyword-or-name resolved to name or keyword.
    CpssSyntax GetSimpleSyntax(bool preferName) const;
    // Text, name and their 1setOf forms keep the white space of their values.
    bool RequiresCpssSpacePreserve() const;
    static bool IsValidSyntaxString(const CZString& syntaxString);
    static bool IsValidSyntaxString(const CZString& syntaxString, CpssSyntaxEnum& out);
    // The syntax of one element of a 1setOf syntax; a simple syntax stays.
    // Anything else (1setOf keyword among them) is a keyword.
    CpssSyntax GetLeafSyntax() const;
    // The 1setOf form of a simple syntax; anything without one (boolean and
    // keyword among them) gives 1setOf keyword.
    CpssSyntax Get1setOfSyntax() const;

private:
    static CpssSyntaxEnum GetSimpleSyntaxEnum(const CZString& syntaxString);

    CpssSyntaxEnum m_eSyntax;
};
