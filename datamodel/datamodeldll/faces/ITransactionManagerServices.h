#pragma once
// ITransactionManagerServices: what the transaction manager asks of the
// feature services that hold it: the feature-change observers each new
// transaction reports to, and the event that announces a change of the
// undo state. DataModelFeatureServices implements it.
#include "datamodel/ground/KqCoreApi.h"

class EventNotification;
class FeatureChangeObserverManager;

class KQCORE_API ITransactionManagerServices {
public:
    virtual ~ITransactionManagerServices();
    virtual FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() = 0;
    virtual void ProcessEvent(const EventNotification& notification) = 0;
};
