#pragma once
// FeatureChangeDebugger: a diagnostic observer. For every change of a
// feature setting of the current, default or capabilities settings it hears,
// it writes one trace line with the execution-context stack that explains
// the change, under the debug-message category "featchangedbg". It has no
// effect on the data model and never shows a value, only the setting's path.
// The data-model manager attaches and detaches it.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/IObserver.h"

class DataModelFeatureServices;
class ExecutionContextStack;

class FeatureChangeDebugger : public IObserver {
public:
    // The category mask of the trace lines.
    static constexpr UINT64 kCategoryMask = 0x0040000000000000ULL;

    // Keeps the services and the constructing thread's context stack.
    explicit FeatureChangeDebugger(DataModelFeatureServices& services);
    ~FeatureChangeDebugger() override;

    // The data-model manager makes the registrations.
    void RegisterFeaturesToObserve() {}
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    CZString GetDumpDisplayString(bool) const override { return CZString(u"FeatureChangeDebugger"); }
    void Dump(bool) const override {}
    void Dump() const {}

private:
    FeatureChangeDebugger(const FeatureChangeDebugger&) = default;
    FeatureChangeDebugger& operator=(const FeatureChangeDebugger&) = delete;

    // Kept as the data model hands it; the trace needs no feature of it.
    [[maybe_unused]] DataModelFeatureServices& m_services;
    ExecutionContextStack& m_stack;
};
