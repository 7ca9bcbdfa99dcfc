#include "utilities/observermanager/IObserverSubject.h"

#include <typeinfo>
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

IObserverSubject::IObserverSubject(IObserverSubjectEnum type, bool hasWildcards)
    : m_type(type), m_hasWildcards(hasWildcards) {}

IObserverSubject::IObserverSubject(const IObserverSubject& other)
    : m_type(other.m_type), m_hasWildcards(other.m_hasWildcards) {}

SharedPtr<IObserverSubject> IObserverSubject::CloneShared() const { return SharedPtr<IObserverSubject>(Clone().release()); }

unsigned IObserverSubject::GetMatchKey() const { return 0; }

IObserverSubject& IObserverSubject::operator=(const IObserverSubject& other) {
    m_hasWildcards = other.m_hasWildcards;
    return *this;
}

IObserverSubject::~IObserverSubject() = default;

CZString IObserverSubject::GetDumpDisplayString(bool) const {
    return ZelorUtilities::SafeFormatString(u"IObserverSubject(%s) %s", GetTypeDebugDisplayString().c_str(),
                                            GetRunTimeClassName(typeid(*this)).c_str());
}

CZString IObserverSubject::GetDebugDisplayString(IObserverSubjectEnum type) {
    switch (type) {
        case IOSET_EVENT:
            return CZString(u"IOSET_EVENT");
        case IOSET_FEATURECHANGE:
            return CZString(u"IOSET_FEATURECHANGE");
    }
    return CZString(u"UNKNOWN!");
}
