#include "environment/GroupMembership.h"

#include "utilities/registry/DataCache.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace {

const WCHAR kCacheName[] = u"Groups";
constexpr ULONG kCacheSeed = 0xFFFFFFFFu;

// The machine hive: readable by everyone, written by administrators only.
DataCache GroupCache() { return DataCache(HKEY_LOCAL_MACHINE, CZString(kCacheName), kCacheSeed, true); }

bool IsGroupKind(SID_NAME_USE use) {
    return use != SidTypeUser && use != SidTypeDeletedAccount && use != SidTypeInvalid && use != SidTypeComputer;
}

}  // namespace

GroupMembership::GroupMembership() = default;
GroupMembership::~GroupMembership() = default;

int GroupMembership::SetGroupList(const CZString& text) {
    m_groups.clear();
    if (text.IsEmpty()) return 0;
    CZString normalised = text;
    normalised.Replace(u';', u',');
    for (CZString entry : normalised.Tokenize(u',')) {
        entry.TrimLeft();
        entry.TrimRight();
        if (entry.IsEmpty()) continue;
        entry.MakeUpper();
        Group group;
        group.name = entry;
        m_groups.push_back(group);
    }
    return static_cast<int>(m_groups.size());
}

bool GroupMembership::ReadSidFromCache(const CZString& name, ByteBuffer& sid) const {
    sid.clear();
    try {
        ByteBuffer block;
        GroupCache().GetCachedBytesValue(name.c_str(), block);
        if (block.empty()) return false;
        unsigned char* cursor = block.data();
        unsigned int remaining = static_cast<unsigned int>(block.size());
        CZString storedName = ByteBuffer::WalkBufferToGetCountedString(cursor, remaining);
        LONG length = ByteBuffer::WalkBufferToGetLong(cursor, remaining);
        if (length <= 0 || static_cast<unsigned int>(length) > remaining) return false;
        ByteBuffer stored(cursor, static_cast<unsigned long>(length));
        // The SID's header says its length: it must be the stored length
        // exactly, or the SID would be read past its bytes.
        if (storedName != name || stored.size() < 2 || !IsValidSid(stored.data()) ||
            GetLengthSid(stored.data()) != stored.size())
            return false;
        sid = stored;
        return true;
    } catch (const ZelorException&) {
        sid.clear();
        return false;
    }
}

void GroupMembership::WriteSidToCache(const CZString& name, const ByteBuffer& sid) const {
    try {
        ByteBuffer block = ByteBuffer::createCountedStringFormatFromString(name);
        block.append(ByteBuffer::createFromLongValue(static_cast<LONG>(sid.size())));
        block.append(sid);
        GroupCache().SetCachedValue(name.c_str(), block, false);
    } catch (const ZelorException&) {
        // Not cached: the next object looks the name up again.
    }
}

bool GroupMembership::LookupGroupSidFromName(const CZString& name, ByteBuffer& sid, bool writeCache) {
    sid.clear();
    if (name.IsEmpty()) return false;
    if (ReadSidFromCache(name, sid)) return true;

    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use = SidTypeUnknown;
    LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    bool found = false;
    if (sidSize > 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        ByteBuffer buffer(sidSize, 0);
        std::vector<WCHAR> domain(domainSize > 0 ? domainSize : 1);
        if (LookupAccountNameW(nullptr, name.c_str(), buffer.data(), &sidSize, domain.data(), &domainSize, &use) &&
            IsGroupKind(use)) {
            buffer.resize(GetLengthSid(buffer.data()));
            sid = buffer;
            found = true;
        }
    }
    if (found && writeCache) WriteSidToCache(name, sid);
    return found;
}

int GroupMembership::IsUserInGroup() {
    for (Group& group : m_groups) {
        if (group.lookupFailed) continue;
        if (group.sid.empty() && !LookupGroupSidFromName(group.name, group.sid, false)) {
            group.lookupFailed = true;
            continue;
        }
        BOOL member = FALSE;
        if (!CheckTokenMembership(nullptr, group.sid.data(), &member)) {
            ZLR_THROW(ExceptionGroupMembershipFailure, u"cannot check membership of the group \"%s\": %s",
                      group.name.c_str(), ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
        }
        if (member) return TRUE;
    }
    return FALSE;
}
