#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"

#include "datamodel/datamodeldll/PageSizeDictionary.h"
#include "deviceinterface/FinisherDatabase.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DeviceListView.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {

// Right-to-left reading for the page's message boxes when the UI language is Hebrew.
constexpr UINT kMessageBoxRtlReading = 0x00100000;

UINT MessageBoxRtlFlag() {
    return TextResourceLoader::LoadStringW(40586).CompareNoCase(u"HEB") == 0 ? kMessageBoxRtlReading : 0;
}

}  // namespace

DeviceDiscoveryUIMolecule::DeviceDiscoveryUIMolecule()
    : m_messageBoxRtl(MessageBoxRtlFlag()),
      m_pageLock(u"DeviceDiscoveryUIMolecule"),
      m_finisherLock(u"FinisherDatabase_DeviceDiscoveryUIMolecule") {}

DeviceDiscoveryUIMolecule::~DeviceDiscoveryUIMolecule() {
    delete m_deviceListView;
    m_deviceListView = nullptr;
    delete m_deviceList;
    m_deviceList = nullptr;
    delete m_pageSizeDictionary;
    m_pageSizeDictionary = nullptr;
    delete m_finisherDatabase;
    m_finisherDatabase = nullptr;
}

void DeviceDiscoveryUIMolecule::SendDeviceListElementNotification(DeviceListElement* element) {
    PostMessageW(m_parentWindow, kMessageElementChanged, 0, reinterpret_cast<LPARAM>(element));
}

PageSizeDictionary* DeviceDiscoveryUIMolecule::GetPageSizeDictionary() {
    // Not the page lock: the discovery callback holds that while it waits for element threads.
    std::lock_guard<std::mutex> hold(m_dictionaryLock);
    if (m_pageSizeDictionary == nullptr) m_pageSizeDictionary = new PageSizeDictionary(nullptr);
    return m_pageSizeDictionary;
}

FinisherDatabase& DeviceDiscoveryUIMolecule::Finishers() {
    if (m_finisherDatabase == nullptr) {
        FinisherDatabase* database = new FinisherDatabase();
        database->initialize();
        m_finisherDatabase = database;
    }
    return *m_finisherDatabase;
}

bool DeviceDiscoveryUIMolecule::doesSupportStapling(DataModelIds::tagValueEnum finisher) {
    ZLR_OWN_RESOURCE(m_finisherLock);
    const FinisherDBEntry* entry = Finishers().getFinisher(finisher);
    return entry != nullptr && entry->doesSupportStaple();
}

bool DeviceDiscoveryUIMolecule::doesSupportPunching(DataModelIds::tagValueEnum puncher) {
    ZLR_OWN_RESOURCE(m_finisherLock);
    const FinisherDBPunchEntry* entry = Finishers().getPuncher(puncher);
    return entry != nullptr && entry->doesSupportPunch();
}
