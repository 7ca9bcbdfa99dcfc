#include "environment/DeviceSettingsManager.h"

#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/utilitiesdll/encoding/Crc32.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/attributebytes/PersistentAttributes.h"
#include "environment/Printer.h"
#include "platform/registry/WinRegistry.h"

namespace {

const WCHAR kValueName[] = u"ZlrDeviceSettings";

}  // namespace

DeviceSettingsManager::DeviceSettingsManager(Printer& printer) : m_printer(printer) {}

DeviceSettingsManager::DeviceSettingsManager(const DeviceSettingsManager& other)
    : AttributeBytesReader(other),
      m_printer(other.m_printer),
      m_list(other.m_list ? new AttributeBytesIndexedList(*other.m_list) : nullptr),
      m_read(other.m_read),
      m_crc(other.m_crc) {}

DeviceSettingsManager::~DeviceSettingsManager() = default;

const AttributeBytesIndexedList& DeviceSettingsManager::GetAttributeBytesIndexedListRef() const {
    return const_cast<DeviceSettingsManager*>(this)->GetAttributeBytesIndexedListRef();
}

AttributeBytesIndexedList& DeviceSettingsManager::GetAttributeBytesIndexedListRef() {
    if (!m_list) {
        m_list.reset(new AttributeBytesIndexedList());
        AttributeBytesRawList raw;
        if (GetDeviceSettingsRawListForDataModel(raw)) {
            try {
                m_list->ImportFromRawList(raw);
            } catch (const ZelorException&) {
                m_list.reset(new AttributeBytesIndexedList());
            }
        }
    }
    return *m_list;
}

bool DeviceSettingsManager::GetDeviceSettingsDataFromStorage(ByteBuffer& data, ULONG& crc) {
    if (!m_printer.GetPrinterDataW(CZString(kValueName), data)) {
        data.clear();
        m_read = false;
        m_crc = 0;
        crc = 0;
        return false;
    }
    m_crc = Crc32::GetCrc(data.data(), static_cast<unsigned long>(data.size()));
    m_read = true;
    crc = m_crc;
    return true;
}

bool DeviceSettingsManager::GetDeviceSettingsRawListForDataModel(AttributeBytesRawList& list) {
    ByteBuffer data;
    ULONG crc = 0;
    if (!GetDeviceSettingsDataFromStorage(data, crc)) return false;
    try {
        PersistentAttributes stored(data, false, nullptr);
        AttributeBytesRawList records;
        stored.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), records);
        list = records;
        return true;
    } catch (const ZelorException&) {
        return false;
    }
}

void DeviceSettingsManager::SaveUpdatedAttributeBytesIndexedList() {
    if (!m_list) return;
    AttributeBytesRawList raw;
    raw.ImportFromIndexedList(*m_list);
    Save(raw);
}

void DeviceSettingsManager::SaveUpdatedDeviceSettingsFromDataModel(const AttributeBytesRawList& list) {
    m_list.reset();
    Save(list);
}

void DeviceSettingsManager::Save(const AttributeBytesRawList& list) {
    AttributeBytesNameSpaces nameSpaces;
    nameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), list);
    PersistentAttributes stored(nameSpaces);
    const ByteBuffer state = stored.GetPersistentAttributesState();
    m_printer.SetPrinterDataW(CZString(kValueName), REG_BINARY, state.data(), static_cast<DWORD>(state.size()));
}
