#pragma once
// The framework's root class: run-time class information and serialization.
#include "platform/system/WinTypes.h"

class CArchive;
class CObject;

// What a class tells about itself at run time. m_pfnCreateObject is set for
// classes that can be created by their run-time class (DECLARE_DYNCREATE).
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class cannot be created.
    CObject* CreateObject() const;
    // This class or one of its bases is base.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Writes or reads the object's persistent state; CObject has none.
    virtual void Serialize(CArchive& archive);

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                   \
public:                                               \
    static const CRuntimeClass class##class_name;     \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define KQAFX_RUNTIME_CLASS(class_name, base_class, create)                                               \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         0xFFFF, create, RUNTIME_CLASS(base_class)};      \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class) KQAFX_RUNTIME_CLASS(class_name, base_class, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class)                     \
    CObject* class_name::CreateObject() { return new class_name; }      \
    KQAFX_RUNTIME_CLASS(class_name, base_class, class_name::CreateObject)
