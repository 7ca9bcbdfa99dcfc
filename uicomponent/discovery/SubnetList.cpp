#include "uicomponent/discovery/SubnetList.h"

#include <algorithm>
#include "uicomponent/discovery/CountedTextList.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/UserRegistryStore.h"

namespace {

const WCHAR kSubnetsValue[] = u"Subnets";
const WCHAR kSubnetsComponent[] = u"PrinterDriver";

}  // namespace

SubnetList::SubnetList(bool readOnly) : m_readOnly(readOnly) {}

SubnetList::~SubnetList() = default;

void SubnetList::Initialize(const CZString& keyPath) {
    m_keyPath = keyPath;
    ByteBuffer stored;
    try {
        stored = UserRegistryStore(CZString(kSubnetsComponent))
                     .GetUserDataBytesFromRegistry(m_keyPath, CZString(kSubnetsValue), ByteBuffer(), true);
    } catch (const ExceptionRegistryRequest&) {
        return;
    }
    for (const CZString& subnet : CountedTextList::Read(stored)) m_subnets.push_back(subnet);
}

void SubnetList::AddSubnet(const CZString& subnet) {
    if (std::find(m_subnets.begin(), m_subnets.end(), subnet) != m_subnets.end()) return;
    m_subnets.push_back(subnet);
    PersistSubnets();
}

void SubnetList::ResetSubnetList(const std::vector<CZString>& subnets) {
    m_subnets = subnets;
    PersistSubnets();
}

void SubnetList::PersistSubnets() {
    if (m_readOnly) return;
    UserRegistryStore(CZString(kSubnetsComponent))
        .StoreUserDataBytesInRegistry(m_keyPath, CZString(kSubnetsValue), false, CountedTextList::Write(m_subnets),
                                      true);
}
