// The data-model manager's named paper: the services made on first request
// over the printer's and the user's stock translators, owned by the manager.
#include "datamodel/manager/DataModelManager.h"

#include "datamodel/namedpaper/NamedPaperServices.h"

void ManagerPartDeleter::operator()(NamedPaperServices* part) const { delete part; }

NamedPaperServices& DataModelManager::GetNamedPaperServices() {
    if (!m_namedPaper) {
        auto translator = [this](ZcapTranslator::ZcapContentsOfInterestEnum contents) {
            return CreateZcapTranslator(contents, {}, ValueId(DataModelIds::VALUE_ANY), m_eExposedDefaults,
                                        ZcapTranslator::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT);
        };
        m_namedPaper.reset(new NamedPaperServices(GetFeatureRefComponents(), translator(ZcapTranslator::EZCAP_PRINTER_STOCKS),
                                                  translator(ZcapTranslator::EZCAP_USER_STOCKS)));
    }
    return *m_namedPaper;
}
