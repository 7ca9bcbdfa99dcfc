#pragma once
// A reference-counted object answering QueryInterface for IUnknown, its
// interface and any base interface AlsoAnswers names.
#include <atomic>
#include <initializer_list>
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"

namespace kqplatform {

template <class Interface>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        *ppvObject = nullptr;
        if (riid == IID_IUnknown || riid == InterfaceId() || AlsoAnswers(riid)) {
            *ppvObject = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;
    virtual const IID& InterfaceId() const = 0;
    virtual bool AlsoAnswers(REFIID) const { return false; }

private:
    std::atomic<ULONG> m_references{1};
};

// Hands out an object through an interface pointer (the caller's reference).
template <class Interface>
HRESULT HandOut(Interface* object, Interface** out) {
    if (out == nullptr) {
        object->Release();
        return E_POINTER;
    }
    *out = object;
    return S_OK;
}

}  // namespace kqplatform
