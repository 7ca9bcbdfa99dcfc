#pragma once
// A value without a window (DATAHOLDER), collected and filled by its tag
// like any other element.
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmDataHolder : public PmWind {
public:
    // Reads tag and the rest of the line (256 characters, trailing blanks
    // removed; "_" alone is empty).
    PmDataHolder(PmStrStream& stream, PmWind* owner);

    // Replaces the value; no event.
    void SetValue(const WCHAR* text) override { m_value = text; }
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;
    bool Validate() override { return true; }

private:
    PmString m_value;
};
