#include "communications/commdll/SnmpWalk.h"

#include <limits>
#include "communications/commdll/CSNMPTransaction.h"

bool SnmpWalk::Arcs(const WCHAR* oid, std::vector<unsigned long>& arcs) {
    arcs.clear();
    if (oid == nullptr) return false;
    const WCHAR* p = oid;
    if (*p == u'.') ++p;
    if (*p == 0) return false;
    constexpr unsigned long kMax = std::numeric_limits<unsigned long>::max() / 10 - 10;
    while (*p != 0) {
        if (*p < u'0' || *p > u'9') return false;
        unsigned long arc = 0;
        while (*p >= u'0' && *p <= u'9') {
            if (arc > kMax) return false;
            arc = arc * 10 + static_cast<unsigned long>(*p - u'0');
            ++p;
        }
        arcs.push_back(arc);
        if (*p == u'.') {
            ++p;
            if (*p == 0) return false;
        } else if (*p != 0) {
            return false;
        }
    }
    return true;
}

bool SnmpWalk::IsUnder(const WCHAR* oid, const WCHAR* column) {
    std::vector<unsigned long> a, c;
    if (!Arcs(oid, a) || !Arcs(column, c) || a.size() <= c.size()) return false;
    for (size_t i = 0; i < c.size(); ++i)
        if (a[i] != c[i]) return false;
    return true;
}

bool SnmpWalk::IsAfter(const WCHAR* a, const WCHAR* b) {
    std::vector<unsigned long> x, y;
    if (!Arcs(a, x) || !Arcs(b, y)) return false;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (x[i] != y[i]) return x[i] > y[i];
    return x.size() > y.size();
}

std::vector<unsigned long> SnmpWalk::Suffix(const WCHAR* oid, const WCHAR* column) {
    std::vector<unsigned long> a, c;
    if (!IsUnder(oid, column) || !Arcs(oid, a) || !Arcs(column, c)) return {};
    return std::vector<unsigned long>(a.begin() + static_cast<std::ptrdiff_t>(c.size()), a.end());
}

SnmpWalk::End SnmpWalk::Walk(CSNMPTransaction& transaction, const CZString& address, const CZString& column,
                             const Visitor& visit, int maxRows) {
    CZString last = column;
    for (int row = 0; row < maxRows; ++row) {
        SimpleOID record{};
        if (!transaction.ExecuteGetNextOID(address, last.c_str(), &record)) return End::NoAnswer;
        if (!IsUnder(record.oid, column.c_str())) return End::LeftColumn;
        if (!IsAfter(record.oid, last.c_str())) return End::NotAdvancing;
        if (visit(record)) return End::Stopped;
        last = record.oid;
    }
    return End::RowCap;
}
