// The UI constraint tables' entries on the UI data source: the dispatcher,
// which runs the tables every family gets and then the family's (rows in
// uicomponent/rules/, handed over by the rule runner), and the
// colour-restriction rows.
#include "deviceinterface/DeviceRuleRunner.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/datalayer/UIDataSourceGateFacts.h"
#include "uicomponent/handlers/UIRuleRows.h"

void UIDataSource::AddUIConstraints(IConstraintsIntegratorMkII& integrator, DataModelIds::tagValueEnum family) {
    UIDataSourceGateFacts facts(m_productData, m_pIntegrators, family, m_bPageOverridesSupported);
    DeviceRuleRunner(facts, UIRuleRows::kCommon, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
        .Run(u"AddUIConstraints", integrator);
}

void UIDataSource::AddColorRestrictionUIConstraints(IConstraintsIntegratorMkII& integrator) {
    UIDataSourceGateFacts facts(m_productData, m_pIntegrators, DataModelIds::VALUE_ANY,
                                m_bPageOverridesSupported);
    DeviceRuleRunner(facts, UIRuleRows::kCommon, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
        .Run(u"AddColorRestrictionUIConstraints", integrator);
}
