// The data-model manager's restrictions: their source and services, made on
// first use and owned by the manager.
#include "datamodel/manager/DataModelManager.h"

#include "datamodel/cbrs/CbrDataSource.h"
#include "datamodel/cbrs/CbrServices.h"

void ManagerPartDeleter::operator()(CbrDataSource* part) const { delete part; }

void ManagerPartDeleter::operator()(CbrServices* part) const { delete part; }

DataSource* DataModelManager::GetCbrSource() {
    if (!m_cbrSource) m_cbrSource.reset(new CbrDataSource());
    return m_cbrSource.get();
}

void DataModelManager::ImportCBRs(const ByteBuffer& document, int kind) {
    GetCbrServices().ImportCbrXmlData(document, kind);
}

CbrServices& DataModelManager::GetCbrServices() {
    if (!m_cbrSource) m_cbrSource.reset(new CbrDataSource());
    if (!m_cbrServices)
        m_cbrServices.reset(new CbrServices(*m_cbrSource, GetConstraintsIntegrator(), m_events, *this,
                                            GetFeaturePoliciesRef(), *this, m_upgradeServices, m_strings,
                                            m_cbrClock));
    return *m_cbrServices;
}
