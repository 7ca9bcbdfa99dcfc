#pragma once
// The operations applied by the feature-change manager to each subject a
// registration fans out to: register or unregister one observer reference.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class FeatureChangeObserverManager;
class IObserverSubject;
class ObserverRef;

class BaseFeatureChangeRegistrationOperator {
public:
    explicit BaseFeatureChangeRegistrationOperator(FeatureChangeObserverManager& manager) : m_manager(manager) {}
    virtual ~BaseFeatureChangeRegistrationOperator();
    virtual void operator()(const SharedPtr<ObserverRef>& reference, const IObserverSubject& subject) = 0;

protected:
    FeatureChangeObserverManager& m_manager;
};

class FeatureChangeRegisterOperator : public BaseFeatureChangeRegistrationOperator {
public:
    using BaseFeatureChangeRegistrationOperator::BaseFeatureChangeRegistrationOperator;
    void operator()(const SharedPtr<ObserverRef>& reference, const IObserverSubject& subject) override;
};

class FeatureChangeUnregisterOperator : public BaseFeatureChangeRegistrationOperator {
public:
    using BaseFeatureChangeRegistrationOperator::BaseFeatureChangeRegistrationOperator;
    void operator()(const SharedPtr<ObserverRef>& reference, const IObserverSubject& subject) override;
};
