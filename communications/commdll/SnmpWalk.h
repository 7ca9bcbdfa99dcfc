#pragma once
// SnmpWalk: a GET-NEXT walk of one column or subtree that always ends. Each
// step must return a name under the walked column, compared arc by arc, and
// strictly after the previous one; an agent that repeats or goes back ends
// the walk, and so does the row cap.
#include <functional>
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/SimpleOID.h"
#include "utilities/ground/CZString.h"

class CSNMPTransaction;

class KQCOMS_API SnmpWalk {
public:
    // Rows a walk reads unless the caller gives another cap.
    enum { kDefaultMaxRows = 1024 };

    enum class End {
        Stopped,       // the visitor asked to stop
        LeftColumn,    // the next name lies outside the column
        NoAnswer,      // the GET-NEXT failed
        NotAdvancing,  // the agent answered a name not after the previous one
        RowCap,        // maxRows rows were read
    };

    // The visitor answers true to stop. Rows passed to it lie under column
    // and strictly increase.
    using Visitor = std::function<bool(const SimpleOID& row)>;
    static End Walk(CSNMPTransaction& transaction, const CZString& address, const CZString& column,
                    const Visitor& visit, int maxRows = kDefaultMaxRows);

    // The arcs of a dotted OID (a leading dot allowed); false when a piece is
    // not a number or does not fit.
    static bool Arcs(const WCHAR* oid, std::vector<unsigned long>& arcs);
    // True when oid lies strictly under column, arc by arc.
    static bool IsUnder(const WCHAR* oid, const WCHAR* column);
    // True when a is greater than b, compared arc by arc as numbers.
    static bool IsAfter(const WCHAR* a, const WCHAR* b);
    // The arcs of oid after those of column (oid under column), else empty.
    static std::vector<unsigned long> Suffix(const WCHAR* oid, const WCHAR* column);
};
