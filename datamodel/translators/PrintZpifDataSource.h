#pragma once
// PrintZpifDataSource: keeps "zdrv-print-zpif" (send a job ticket with the
// job) consistent with the printer's capabilities. For every feature of the
// print-ticket feature list (the supported features of "zdrv-print-zpif")
// it adds a row turning the ticket on when the feature is used, and one
// closing row turning it off when none of them is; it chooses the default
// from whether the ticket is supported at job level and the list is known.
// One of the data-model manager's own sources; never touches the current
// settings.
#include <set>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class PrintZpifDataSource : public DataSource, public IObserver {
public:
    enum PrintZpifValueEnum : int { PZVE_UNSPECIFIED = 1, PZVE_TRUE = 2, PZVE_FALSE = 3 };
    // The observer priority of all three registrations (no name of its own).
    enum : unsigned { PRIORITY = 26017 };

    PrintZpifDataSource() = default;
    PrintZpifDataSource(const PrintZpifDataSource&) = delete;
    PrintZpifDataSource& operator=(const PrintZpifDataSource&) = delete;
    ~PrintZpifDataSource() override;

    // The debug name of a value; "UNKNOWN!" outside the enumeration.
    static const char16_t* GetDumpDisplayString(int value);

    // DataSource.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override { m_pIntegrators = &integrators; }
    void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override { m_pServices = &featureServices; }
    void Dump() const override {}

    // IObserver.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

private:
    void Register(DataModelObserverInterfaces& observers, bool add);
    void ProcessJobLevelSupportedListNotification();
    void ProcessPrintZpifFeatureListNotification();
    void ProcessPrintZpifDefaultValueNotification();
    void ProcessPrintZpifFeatureList(const std::set<FeatureId>& added);
    void SetPrintZpifDefaultValue(PrintZpifValueEnum value);

    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;
    DataModelObserverInterfaces* m_pObservers = nullptr;
    FeatureServices* m_pServices = nullptr;
    bool m_bJobLevelKnown = false;
    bool m_bTicketSupported = false;
    bool m_bFeatureListKnown = false;
    bool m_bRowsAdded = false;
    bool m_bRegistered = false;
    std::set<FeatureId> m_printTicketFeatures;
    // The "not used" term of every feature that has a row, in the order the
    // rows were made, and the one closing row over all of them: a later pass
    // replaces that row while the engine has not taken it up yet.
    std::vector<Condition> m_terms;
    ConstraintMkIIDefinitionSharedPtr m_closingRow;
};
