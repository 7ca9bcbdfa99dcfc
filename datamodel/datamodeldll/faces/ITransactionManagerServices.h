#pragma once
// ITransactionManagerServices: what the transaction manager asks of the
// feature services that hold it: the feature-change observers each new
// transaction reports to, and the event that announces a change of the
// undo state. DataModelFeatureServices implements it.

class EventNotification;
class FeatureChangeObserverManager;

class ITransactionManagerServices {
public:
    virtual ~ITransactionManagerServices();
    virtual FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() = 0;
    virtual void ProcessEvent(const EventNotification& notification) = 0;
};
