#include "communications/commdll/SimpleOID.h"

#include <cstring>

CSimpleOIDList::CSimpleOIDList(bool ownsRecords) : m_owns(ownsRecords) {}

CSimpleOIDList::~CSimpleOIDList() { RemoveAll(); }

SimpleOID* CSimpleOIDList::AddOID(const WCHAR* oid) {
    if (!m_owns) return nullptr;
    auto* record = new SimpleOID;
    std::memset(record, 0, sizeof *record);
    for (int i = 0; oid != nullptr && oid[i] != 0 && i < 511; ++i) record->oid[i] = oid[i];
    m_records.push_back(record);
    return record;
}

void CSimpleOIDList::AddItem(SimpleOID* record) {
    if (record == nullptr) return;
    m_records.push_back(m_owns ? new SimpleOID(*record) : record);
}

int CSimpleOIDList::InsertItem(SimpleOID* record, int index) {
    if (record == nullptr) return -1;
    if (index < 0) index = 0;
    if (index > GetSize()) index = GetSize();
    m_records.insert(m_records.begin() + index, m_owns ? new SimpleOID(*record) : record);
    return index;
}

SimpleOID* CSimpleOIDList::GetItem(int index) const {
    return index >= 0 && index < GetSize() ? m_records[static_cast<size_t>(index)] : nullptr;
}

int CSimpleOIDList::RemoveItem(int index) {
    if (index < 0 || index >= GetSize()) return -1;
    if (m_owns) delete m_records[static_cast<size_t>(index)];
    m_records.erase(m_records.begin() + index);
    return index;
}

void CSimpleOIDList::RemoveAll() {
    if (m_owns) {
        for (SimpleOID* record : m_records) delete record;
    }
    m_records.clear();
}
