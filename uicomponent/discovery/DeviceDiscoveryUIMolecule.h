#pragma once
// DeviceDiscoveryUIMolecule: the printer-search page a host dialog embeds.
// This part holds what the page's device list elements call on their
// threads: the element-changed message to the host window, the page-size
// dictionary and the finishing checks (the finisher database is made on
// first use, under its own lock).
#include <mutex>
#include "datamodel/datamodeldll/DataModelIds.h"
#include "uicomponent/KqGuiApi.h"
#include "utilities/utilitiesdll/CriticalResource.h"
#include "platform/WinUser.h"

class DeviceList;
class DeviceListElement;
class DeviceListView;
class FinisherDatabase;
class PageSizeDictionary;

class KQGUI_API DeviceDiscoveryUIMolecule {
public:
    // Window messages to and from the host (WM_APP + offset).
    enum : UINT { kMessageDeviceFound = 0x8065, kMessageElementChanged = 0x8066, kMessageDiscoveryFinished = 0x8067 };

    DeviceDiscoveryUIMolecule();
    DeviceDiscoveryUIMolecule(const DeviceDiscoveryUIMolecule&) = delete;
    DeviceDiscoveryUIMolecule& operator=(const DeviceDiscoveryUIMolecule&) = delete;
    // Deletes the list view, the device list (which joins its elements'
    // threads), the page-size dictionary and the finisher database.
    ~DeviceDiscoveryUIMolecule();

    // Posts 0x8066 with the element to the host window; from any thread.
    void SendDeviceListElementNotification(DeviceListElement* element);
    // The page's dictionary, made when there is none yet.
    PageSizeDictionary* GetPageSizeDictionary();
    // The finisher database's answers for a finisher or puncher value;
    // false for a value it has no entry for.
    bool doesSupportStapling(DataModelIds::tagValueEnum finisher);
    bool doesSupportPunching(DataModelIds::tagValueEnum puncher);

    // The host window, as Initialize keeps it from the host's init data.
    void SetHostWindowForTesting(HWND host) { m_parentWindow = host; }

private:
    // Under the finisher lock: made and read on first use.
    FinisherDatabase& Finishers();

    HWND m_parentWindow = nullptr;
    DeviceList* m_deviceList = nullptr;
    DeviceListView* m_deviceListView = nullptr;
    PageSizeDictionary* m_pageSizeDictionary = nullptr;
    FinisherDatabase* m_finisherDatabase = nullptr;
    UINT m_messageBoxRtl = 0;
    CriticalResource m_pageLock;
    std::mutex m_dictionaryLock;  // the lazy creation of the page-size dictionary
    CriticalResource m_finisherLock;
};
