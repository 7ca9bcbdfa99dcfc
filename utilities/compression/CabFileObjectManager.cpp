#include "utilities/compression/CabFileObjectManager.h"

#include "utilities/compression/CabFile.h"

std::vector<CabFileObjectManager::CabFileObjectInfoStruct> CabFileObjectManager::m_cCabFileObjectInfoCollection;
CriticalResource CabFileObjectManager::m_scCabFileObjectManagerResource(u"CabFileObjectManager");
unsigned CabFileObjectManager::m_uiNumberOfInstancesOfTheManager = 0;

CabFileObjectManager::CabFileObjectManager() {
    ZLR_OWN_RESOURCE(m_scCabFileObjectManagerResource);
    ++m_uiNumberOfInstancesOfTheManager;
}

CabFileObjectManager::~CabFileObjectManager() {
    ZLR_OWN_RESOURCE(m_scCabFileObjectManagerResource);
    if (m_uiNumberOfInstancesOfTheManager == 1) {
        std::vector<CabFileObjectInfoStruct> entries;
        entries.swap(m_cCabFileObjectInfoCollection);
        for (const CabFileObjectInfoStruct& entry : entries)
            if (entry.bOwned) delete entry.pFile;
    }
    --m_uiNumberOfInstancesOfTheManager;
}

void CabFileObjectManager::DoAddCabAbstractFile(CabAbstractFile* file, bool owned) {
    ZLR_OWN_RESOURCE(m_scCabFileObjectManagerResource);
    m_cCabFileObjectInfoCollection.push_back(CabFileObjectInfoStruct{file, owned});
}

void CabFileObjectManager::AddCabAbstractFile(CabAbstractFile& file) { DoAddCabAbstractFile(&file, false); }

void CabFileObjectManager::AddCabAbstractFile(std::unique_ptr<CabAbstractFile> file) {
    if (!file) return;
    DoAddCabAbstractFile(file.get(), true);
    file.release();
}

CabFileAgent CabFileObjectManager::GetCabAbstractFile(int handle, CZString* errorDetails) const {
    for (const CabFileObjectInfoStruct& entry : m_cCabFileObjectInfoCollection)
        if (entry.pFile->IsOpenFileInstance(handle)) return CabFileAgent(entry.pFile, false);
    return CabFileAgent(new CabFile(handle, errorDetails, false), true);
}

CabFileAgent CabFileObjectManager::GetCabAbstractFile(const char* name, CZString* errorDetails) const {
    CZString wanted(name != nullptr ? name : "");
    for (const CabFileObjectInfoStruct& entry : m_cCabFileObjectInfoCollection)
        if (entry.pFile->GetPathAndFileName().Compare(wanted.c_str()) == 0) return CabFileAgent(entry.pFile, false);
    return CabFileAgent(new CabFile(name, errorDetails, false), true);
}

void CabFileObjectManager::ReleaseCabAbstractFile(const char* name) {
    CZString wanted(name != nullptr ? name : "");
    for (auto entry = m_cCabFileObjectInfoCollection.begin(); entry != m_cCabFileObjectInfoCollection.end();
         ++entry) {
        if (entry->pFile->GetPathAndFileName().Compare(wanted.c_str()) != 0) continue;
        CabFileObjectInfoStruct removed = *entry;
        m_cCabFileObjectInfoCollection.erase(entry);
        if (removed.bOwned) delete removed.pFile;
        return;
    }
}

const CabFileObjectManager::CabFileObjectInfoStruct* CabFileObjectManager::FindCabAbstractFile(
    const CabAbstractFile& file) const {
    CZString name = file.GetPathAndFileName();
    for (const CabFileObjectInfoStruct& entry : m_cCabFileObjectInfoCollection) {
        if (!name.IsEmpty()) {
            if (entry.pFile->GetPathAndFileName().Compare(name.c_str()) == 0) return &entry;
        } else if (file.IsOpen() && entry.pFile->ContainsMatchingFileHandle(file)) {
            return &entry;
        }
    }
    return nullptr;
}

void CabFileObjectManager::Dump() const {
    for (const CabFileObjectInfoStruct& entry : m_cCabFileObjectInfoCollection) entry.pFile->Dump();
}
