#pragma once
// IObserverSubject: what an observer registers for. A subject without
// wildcards is found by hash and equality; one with wildcards is matched
// against every sent subject in turn.
#include <memory>
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API IObserverSubject {
public:
    enum IObserverSubjectEnum : unsigned char {
        IOSET_EVENT = 1,
        IOSET_FEATURECHANGE = 2,
    };

    virtual ~IObserverSubject();
    virtual unsigned GetHashValue() const = 0;
    virtual bool IsEqual(const IObserverSubject& other) const = 0;
    virtual bool IsEqualWithWildcards(const IObserverSubject& other) const = 0;
    // Wildcards of other count, wildcards of this subject do not.
    virtual bool IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& other) const = 0;
    virtual bool LessThan(const IObserverSubject& other) const = 0;
    // Neither subject orders before the other: the key equality of the
    // managers' hashed look-ups. A subject whose IsEqual agrees with its
    // order answers with IsEqual, one comparison instead of two.
    virtual bool IsEquivalent(const IObserverSubject& other) const {
        return !LessThan(other) && !other.LessThan(*this);
    }
    virtual std::unique_ptr<IObserverSubject> Clone() const = 0;
    // A copy for a manager to keep: by default Clone's, shared; a subject
    // may make it with its count in one allocation (SharedPtr::MakeAs).
    virtual SharedPtr<IObserverSubject> CloneShared() const;
    // "IObserverSubject(<type>) <run-time class name>"
    virtual CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool verbose, UINT64 categoryMask) const = 0;
    virtual void ObserverDump(bool verbose) const = 0;
    virtual int GetEnum() const = 0;
    // Four bytes, each 0 (nothing said) or the code of one part of the
    // subject: a pattern accepts no subject whose byte differs from its own
    // where both are non-zero. By default 0.
    virtual unsigned GetMatchKey() const;
    // 0xff in each non-zero byte of key.
    static unsigned MatchKeyMask(unsigned key) {
        const unsigned high = (((key & 0x7f7f7f7fu) + 0x7f7f7f7fu) | key) & 0x80808080u;
        return (high >> 7) * 0xffu;
    }
    // True when the keys rule out that a subject of the first matches a
    // pattern of the second.
    static bool MatchKeysDiffer(unsigned subject, unsigned pattern) {
        return ((subject ^ pattern) & MatchKeyMask(subject) & MatchKeyMask(pattern)) != 0;
    }

    bool HasWildcards() const { return m_hasWildcards; }
    IObserverSubjectEnum GetIObserverSubjectType() const { return m_type; }
    bool operator==(const IObserverSubject& other) const { return IsEqual(other); }
    bool operator<(const IObserverSubject& other) const { return LessThan(other); }

    // "IOSET_EVENT", "IOSET_FEATURECHANGE", or "UNKNOWN!" for any other value.
    static CZString GetDebugDisplayString(IObserverSubjectEnum type);
    CZString GetTypeDebugDisplayString() const { return GetDebugDisplayString(m_type); }

protected:
    IObserverSubject(IObserverSubjectEnum type, bool hasWildcards);
    IObserverSubject(const IObserverSubject& other);
    // Copies the wildcard flag only: a subject keeps its own type.
    IObserverSubject& operator=(const IObserverSubject& other);
    void SetHasWildcards(bool hasWildcards) { m_hasWildcards = hasWildcards; }

private:
    IObserverSubjectEnum m_type;
    bool m_hasWildcards;
};
