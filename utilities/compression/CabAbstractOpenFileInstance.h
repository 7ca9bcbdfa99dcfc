#pragma once
// One open handle of a cabinet file object. CabOpenFileInstance is a handle
// of a disk file; CabOpenBufferAsFileInstance also keeps the seek position
// of a handle of an in-memory file.
#include <memory>
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class CabAbstractOpenFileInstance {
public:
    explicit CabAbstractOpenFileInstance(int handle = -1) : m_iFileHandle(handle) {}
    virtual ~CabAbstractOpenFileInstance();
    virtual std::unique_ptr<CabAbstractOpenFileInstance> Clone() const = 0;
    virtual bool IsEqual(const CabAbstractOpenFileInstance& other) const = 0;
    virtual void Dump() const {}

    int GetFileHandle() const { return m_iFileHandle; }
    bool operator==(const CabAbstractOpenFileInstance& other) const { return m_iFileHandle == other.m_iFileHandle; }

protected:
    CabAbstractOpenFileInstance(const CabAbstractOpenFileInstance&) = default;
    CabAbstractOpenFileInstance& operator=(const CabAbstractOpenFileInstance&) = default;

private:
    int m_iFileHandle;
};

class CabOpenFileInstance : public CabAbstractOpenFileInstance {
public:
    explicit CabOpenFileInstance(int handle = -1) : CabAbstractOpenFileInstance(handle) {}
    CabOpenFileInstance(const CabOpenFileInstance&) = default;
    CabOpenFileInstance& operator=(const CabOpenFileInstance&) = default;
    std::unique_ptr<CabAbstractOpenFileInstance> Clone() const override;
    bool IsEqual(const CabAbstractOpenFileInstance& other) const override;
};

class CabOpenBufferAsFileInstance : public CabAbstractOpenFileInstance {
public:
    explicit CabOpenBufferAsFileInstance(int handle = -1) : CabAbstractOpenFileInstance(handle) {}
    // A copy is the same handle at position 0.
    CabOpenBufferAsFileInstance(const CabOpenBufferAsFileInstance& other)
        : CabAbstractOpenFileInstance(other), m_lSeekPosition(0) {}
    CabOpenBufferAsFileInstance& operator=(const CabOpenBufferAsFileInstance& other);
    std::unique_ptr<CabAbstractOpenFileInstance> Clone() const override;
    bool IsEqual(const CabAbstractOpenFileInstance& other) const override;
    bool operator==(const CabOpenBufferAsFileInstance& other) const;

    LONG GetSeekPosition() const { return m_lSeekPosition; }
    void SetSeekPosition(LONG position) { m_lSeekPosition = position; }

private:
    LONG m_lSeekPosition = 0;
};
