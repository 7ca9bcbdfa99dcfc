#pragma once
// SubnetList: the user's networks that the discovery page sweeps at every
// start, each a network address and a mask joined by " / ". Kept as the
// binary value "Subnets" under a per-user key path of "PrinterDriver"
// (versioned), in the form of CountedTextList. The host owns it.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"

class SubnetList {
public:
    explicit SubnetList(bool readOnly);
    SubnetList(const SubnetList&) = default;
    SubnetList& operator=(const SubnetList&) = default;
    virtual ~SubnetList();

    // Keeps keyPath and appends the stored entries that can be read whole;
    // an absent, empty or unreadable value adds nothing.
    void Initialize(const CZString& keyPath);
    const std::vector<CZString>& GetSubnets() const { return m_subnets; }
    // An exactly equal entry is not added again.
    void AddSubnet(const CZString& subnet);
    void ResetSubnetList(const std::vector<CZString>& subnets);

protected:
    // Writes the list unless read-only; raises ExceptionUserFailure when
    // the registry refuses.
    void PersistSubnets();

private:
    std::vector<CZString> m_subnets;
    CZString m_keyPath;
    bool m_readOnly;
};
