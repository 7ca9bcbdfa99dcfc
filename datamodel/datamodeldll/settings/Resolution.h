#pragma once
// Resolution: cross-feed and feed-direction resolution in resolution units
// (3 dots per inch, 4 dots per centimetre).
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class Resolution {
public:
    enum : int { UNITS_DPI = 3, UNITS_DPCM = 4 };

    Resolution() = default;
    Resolution(int crossFeed, int feed, int units) : m_iCrossFeed(crossFeed), m_iFeed(feed), m_iUnits(units) {}
    Resolution(const Resolution& other) = default;
    Resolution& operator=(const Resolution& other) = default;
    ~Resolution() = default;

    int GetCrossFeedValue() const { return m_iCrossFeed; }
    int GetFeedValue() const { return m_iFeed; }
    int GetUnits() const { return m_iUnits; }
    bool operator==(const Resolution& other) const;
    bool operator!=(const Resolution& other) const { return !(*this == other); }
    // By cross feed, then feed, then units.
    bool operator<(const Resolution& other) const;
    // "Resolution Values: Cross Feed=..., Feed Direction=..., units=UNITS_DPI".
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump(bool) const {}

private:
    int m_iCrossFeed = 0;
    int m_iFeed = 0;
    int m_iUnits = UNITS_DPI;
};
