#pragma once
#include <memory>
#include "datamodel/attributes/AttributeValue.h"

class ResolutionValue : public AttributeValue {
public:
    enum UnitsEnum : int { UNITS_DPI = 3, UNITS_DPCM = 4 };

    // 0 x 0 dots per inch, unspecified.
    ResolutionValue();
    // The units are stored as given.
    ResolutionValue(int crossFeed, int feed, int units);
    // Leading decimal integers; units 4 when the third text reads as 4, else 3.
    ResolutionValue(const CZString& crossFeed, const CZString& feed, const CZString& units);
    ResolutionValue(const ResolutionValue& other);
    ~ResolutionValue() override;

    // "<cross-feed>x<feed>x<units>".
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    int GetCrossFeedDirection() const { return m_iCrossFeed; }
    int GetFeedDirection() const { return m_iFeed; }
    int GetUnits() const { return m_iUnits; }
    CZString GetCrossFeedDirectionAsCpssString() const;
    CZString GetFeedDirectionAsCpssString() const;
    CZString GetUnitsAsCpssString() const;
    ResolutionValue& operator=(const ResolutionValue& other);

private:
    int m_iCrossFeed = 0;
    int m_iFeed = 0;
    int m_iUnits = UNITS_DPI;
};
