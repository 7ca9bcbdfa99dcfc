#pragma once
// The process-wide registry in which the cabinet callbacks find file
// objects by name or by open handle. Instances hold nothing; when the last
// live instance ends, the owned objects are deleted and the registry is
// emptied. Only one cabinet run may use the registry at a time.
#include <memory>
#include <vector>
#include "utilities/compression/CabAbstractFile.h"
#include "utilities/ground/CriticalResource.h"

// What a lookup answers; owns (and deletes) the object only when the lookup
// had to make a stand-in disk file.
class CabFileAgent {
public:
    CabFileAgent(CabAbstractFile* file, bool owned) : m_pFile(file), m_bOwned(owned) {}
    CabFileAgent(CabFileAgent&& other) noexcept : m_pFile(other.m_pFile), m_bOwned(other.m_bOwned) {
        other.m_pFile = nullptr;
        other.m_bOwned = false;
    }
    CabFileAgent(const CabFileAgent&) = delete;
    CabFileAgent& operator=(const CabFileAgent&) = delete;
    ~CabFileAgent() {
        if (m_bOwned) delete m_pFile;
    }
    CabAbstractFile* GetCabAbstractFile() const { return m_pFile; }
    // True when no registered object matched.
    bool IsOwned() const { return m_bOwned; }

private:
    CabAbstractFile* m_pFile;
    bool m_bOwned;
};

class CabFileObjectManager {
public:
    struct CabFileObjectInfoStruct {
        CabAbstractFile* pFile;
        bool bOwned;
    };

    CabFileObjectManager();
    CabFileObjectManager(const CabFileObjectManager&) = delete;
    CabFileObjectManager& operator=(const CabFileObjectManager&) = delete;
    ~CabFileObjectManager();

    void AddCabAbstractFile(CabAbstractFile& file);
    void AddCabAbstractFile(std::unique_ptr<CabAbstractFile> file);
    CabFileAgent GetCabAbstractFile(int handle, CZString* errorDetails) const;
    CabFileAgent GetCabAbstractFile(const char* name, CZString* errorDetails) const;
    void ReleaseCabAbstractFile(const char* name);
    void Dump() const;

    static unsigned GetNumberOfInstances() { return m_uiNumberOfInstancesOfTheManager; }

private:
    void DoAddCabAbstractFile(CabAbstractFile* file, bool owned);
    const CabFileObjectInfoStruct* FindCabAbstractFile(const CabAbstractFile& file) const;

    static std::vector<CabFileObjectInfoStruct> m_cCabFileObjectInfoCollection;
    static CriticalResource m_scCabFileObjectManagerResource;
    static unsigned m_uiNumberOfInstancesOfTheManager;
};
