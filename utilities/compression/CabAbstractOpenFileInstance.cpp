#include "utilities/compression/CabAbstractOpenFileInstance.h"

CabAbstractOpenFileInstance::~CabAbstractOpenFileInstance() = default;

std::unique_ptr<CabAbstractOpenFileInstance> CabOpenFileInstance::Clone() const {
    return std::make_unique<CabOpenFileInstance>(*this);
}

bool CabOpenFileInstance::IsEqual(const CabAbstractOpenFileInstance& other) const {
    const auto* same = dynamic_cast<const CabOpenFileInstance*>(&other);
    return same != nullptr && same->GetFileHandle() == GetFileHandle();
}

CabOpenBufferAsFileInstance& CabOpenBufferAsFileInstance::operator=(const CabOpenBufferAsFileInstance& other) {
    CabAbstractOpenFileInstance::operator=(other);
    m_lSeekPosition = other.m_lSeekPosition;
    return *this;
}

std::unique_ptr<CabAbstractOpenFileInstance> CabOpenBufferAsFileInstance::Clone() const {
    return std::make_unique<CabOpenBufferAsFileInstance>(*this);
}

bool CabOpenBufferAsFileInstance::operator==(const CabOpenBufferAsFileInstance& other) const {
    return GetFileHandle() == other.GetFileHandle() && m_lSeekPosition == other.m_lSeekPosition;
}

bool CabOpenBufferAsFileInstance::IsEqual(const CabAbstractOpenFileInstance& other) const {
    const auto* same = dynamic_cast<const CabOpenBufferAsFileInstance*>(&other);
    return same != nullptr && *this == *same;
}
