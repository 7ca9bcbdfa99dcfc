#pragma once
// One fuzz input through the reader of the Windows group cache: the bytes
// are the cached block of one group name in the machine's data cache
// "Groups" (as an administrator writes it: the name as a counted string,
// the SID's length, the SID), which GroupMembership reads when it resolves
// that name. A SID taken from the cache must be one whose header says the
// stored length; the sanitizers see any read past the block. A breach
// aborts. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "environment/GroupMembership.h"
#include "utilities/registry/DataCache.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"

namespace groupsidcachefuzz {

constexpr const WCHAR* kName = u"FUZZ GROUP";  // no account has it: only the cache answers

// Whether the cache gave a SID.
inline bool Run(const uint8_t* data, size_t size) {
    PlatformSetHostContext(PlatformHostContext::Application);
    PlatformSetProcessIdentity(u"spooladmin", nullptr, TRUE);
    DataCache machine(HKEY_LOCAL_MACHINE, CZString(u"Groups"), 0xFFFFFFFFu, true);
    const ByteBuffer block(data, static_cast<unsigned long>(size));
    if (!machine.SetCachedValue(kName, block, false)) {
        if (!block.empty()) std::abort();  // only an empty value is not stored
        PlatformResetHostContext();
        return false;
    }
    PlatformSetProcessIdentity(u"alice", nullptr, FALSE);
    GroupMembership groups;
    ByteBuffer sid;
    const bool found = groups.LookupGroupSidFromName(CZString(kName), sid, false);
    if (found && (sid.size() < 8 || GetLengthSid(sid.data()) != sid.size())) std::abort();
    if (!found && !sid.empty()) std::abort();
    PlatformSetProcessIdentity(u"spooladmin", nullptr, TRUE);
    machine.DeleteCache(kName, false);
    PlatformResetHostContext();
    return found;
}

}  // namespace groupsidcachefuzz
