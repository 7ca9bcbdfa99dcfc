#pragma once
// Moves stored paths after a list was renumbered: the list item right after
// the prefix (or, without a prefix, the last list item) gets the new index.
// The pointer is re-pointed to a changed copy; the old path object is left
// as it was for its other holders.
#include <memory>
#include "datamodel/attributes/SettingIdWithContextOperator.h"

class SettingIdWithContextIndexChanger : public SettingIdWithContextOperator {
public:
    SettingIdWithContextIndexChanger(const SettingIdWithContext& prefix, unsigned newIndex, bool flag);
    SettingIdWithContextIndexChanger(unsigned newIndex, bool flag);
    ~SettingIdWithContextIndexChanger() override;

    using SettingIdWithContextOperator::operator();
    // True when the pointer was re-pointed.
    bool operator()(PathPtr& path) const override;

    // Kept for the settings code; the change does not depend on it.
    bool GetFlag() const { return m_bFlag; }

private:
    PathPtr m_prefix;  // empty: no prefix
    unsigned m_uNewIndex;
    bool m_bFlag;
};
