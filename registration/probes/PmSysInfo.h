#pragma once
// The twelve numbered system items of the SYSTEMINFO directive.
#include "registration/script/PmString.h"

// The tags of the items by position; "????" marks the positions without one.
extern const WCHAR* const SystemInfoTags[12];
// The item of a tag (compared exactly, the first row first); -1 for none.
int SystemInfoItemOfTag(const WCHAR* tag);

class PmSysInfo {
public:
    PmSysInfo();
    virtual ~PmSysInfo() = default;
    // The item's text; "default Info on unspecified Item" above 11.
    PmString GetItem(unsigned item);

private:
    PmString m_zero;
    PmString m_one;
};
