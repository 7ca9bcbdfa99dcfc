#pragma once
// The host as an address part of a URL: an IPv6 literal (a text with a
// colon, not yet bracketed) in brackets, anything else unchanged.
#include "utilities/utilitiesdll/CZString.h"

namespace kqcoms {
inline CZString BracketIpv6Literal(const CZString& host) {
    if (host.Find(u':') >= 0 && host.GetLength() > 0 && host[0] != u'[') return CZString(u"[") + host + u"]";
    return host;
}
}  // namespace kqcoms
