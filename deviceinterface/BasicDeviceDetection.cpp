#include "deviceinterface/BasicDeviceDetection.h"
#include <exception>
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/DownloadThreadScope.h"

BasicDeviceDetection::BasicDeviceDetection(const CZString& community)
    : ThreadedBidi(DataModelIds::EVENT_ANY, DATA_MODEL_NEVER_WAITED_FOR, CZString(u"ZBasicDeviceDetection"), 1, -1),
      m_bConnectionLive(false),
      m_community(community) {}

BasicDeviceDetection::~BasicDeviceDetection() { ShutDownThreads(); }

HANDLE BasicDeviceDetection::RunDownloadThread() { return StartThread(&BasicDeviceDetection::DownloadThread); }

DWORD BasicDeviceDetection::DownloadThread(LPVOID parameter) {
    BasicDeviceDetection& self = *static_cast<BasicDeviceDetection*>(parameter);
    return RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_BASIC_DEVICE_DETECTION,
                            u"RunBasicDeviceDetection_Thread", [&] { self.RunBasicDeviceDetection(); });
}

void BasicDeviceDetection::RunBasicDeviceDetection() {
    CZString model;
    CZString objectId;
    if (ComsDelayLoad::IdentifyDevice(GetPortName(), true, false, true, m_community, model, objectId)) {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_deviceModel = model;
        m_systemObjectId = objectId;
        m_bConnectionLive = true;
        SetSuccess(true);
    } else {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_bConnectionLive = false;
    }
}

bool BasicDeviceDetection::IsConnectionLive() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bConnectionLive;
}

CZString BasicDeviceDetection::GetDeviceModel() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_deviceModel;
}

CZString BasicDeviceDetection::GetSystemObjectId() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_systemObjectId;
}
