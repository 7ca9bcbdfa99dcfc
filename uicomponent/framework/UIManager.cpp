#include "uicomponent/framework/UIManager.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include "uicomponent/framework/UIAreaTables.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "uicomponent/framework/UITvTabManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/controls/WinPropSheet.h"

namespace {

// A sheet of the UI's own holds at least this many pages.
constexpr size_t kOwnSheetPages = 16;

// Filled as the tree-view tab records land.

int ControllerFamily(FeatureServices& features) {
    ValueId family;
    features.GetFeatures()
        .GetOptionFeature(FeatureId(CZString(u"zdrv-printer-controller-family")))
        .GetValue(family, FeatureRef::UFAE_NO_ASSERT);
    return family.GetValueEnum();
}

}  // namespace

UIManager::UIManager(ProductData& productData, void* hostHandle, UIMode uiMode, unsigned long offTabMask,
                     Workflow workflow)
    : m_pageModel(nullptr),
      m_uiDataSource(nullptr),
      m_tabManager(nullptr),
      m_treeViewTabManager(nullptr),
      m_messageManager(nullptr),
      m_popupLauncher(nullptr),
      m_eventProcessor(nullptr),
      m_services(nullptr),
      m_stringGenerator(nullptr),
      m_instance(nullptr),
      m_uiMode(uiMode),
      m_workflow(workflow),
      m_offTabMask(offTabMask),
      m_rootSlot(-1),
      m_productData(productData) {
    // Each source is held before the next is made, so a failure leaves
    // nothing unowned for the destructor.
    struct Guard {
        UIManager* manager;
        ~Guard() {
            if (manager != nullptr) manager->deleteDataSources();
        }
    } guard{this};
    m_uiDataSource = new UIDataSource(hostHandle, productData);
    m_sourceMakers = UIRegisteredAreas().sheetSources;
    m_sources.reserve(m_sourceMakers.size());
    for (const UISheetSourceMaker& maker : m_sourceMakers) m_sources.push_back(maker.make(productData));
    std::vector<std::pair<int, DataSource*>> listed;
    for (std::size_t i = 0; i < m_sources.size(); ++i) listed.emplace_back(m_sourceMakers[i].listed, m_sources[i]);
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_listedSources.push_back(m_uiDataSource);
    for (const auto& entry : listed) m_listedSources.push_back(entry.second);
    guard.manager = nullptr;
}

UIManager::~UIManager() {
    deleteDataSources();
    delete m_treeViewTabManager;
    delete m_tabManager;
    delete m_popupLauncher;
    delete m_eventProcessor;
    delete m_messageManager;
    delete m_pageModel;
    delete m_stringGenerator;
    delete m_services;
}

void UIManager::deleteDataSources() {
    // In the data model's order once listed; a construction that failed
    // listed none yet.
    if (m_listedSources.empty()) {
        delete m_uiDataSource;
        for (DataSource* source : m_sources) delete source;
    } else {
        for (DataSource* source : m_listedSources) delete source;
    }
    m_uiDataSource = nullptr;
    m_sources.clear();
    m_listedSources.clear();
}

void UIManager::addDataSources(std::vector<DataSource*>& sources) const {
    sources.insert(sources.end(), m_listedSources.begin(), m_listedSources.end());
}

DataSource* UIManager::findSource(const char* name) const {
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        if (std::strcmp(m_sourceMakers[i].name, name) == 0) return m_sources[i];
    }
    return nullptr;
}

void UIManager::initializePartI(FeatureServices& features, ProductStringLoader& strings, void* activationContext,
                                bool tabbed) {
    if (m_pageModel != nullptr) {
        ZLR_THROW(ExceptionApplicationFailure, u"UIManager: the user interface of this manager is already shown");
    }
    m_instance = GetUIDllModuleHandle();
    const int family = ControllerFamily(features);
    m_pageModel = new UIData(m_uiMode, family, m_workflow);
    m_rootSlot = UIData::ChooseRoot(m_uiMode, family, m_workflow);
    m_services = new UIServices();
    m_messageManager = new UIMessageManager();
    m_stringGenerator = new UIDataDrivenStringGenerator(features, &strings, &m_productData);
    m_popupLauncher = new UIPopupLauncher(m_services, m_messageManager, m_instance, &features, m_stringGenerator,
                                          &m_productData, m_pageModel, activationContext, m_uiMode);
    m_eventProcessor = new UIEventProcessor(*m_popupLauncher, features, m_productData, *m_stringGenerator);
    m_popupLauncher->setEventProcessor(m_eventProcessor);
    m_uiDataSource->setEventProcessor(m_eventProcessor);
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        if (m_sourceMakers[i].attach != nullptr) m_sourceMakers[i].attach(m_sources[i], m_eventProcessor);
    }
    if (tabbed) {
        m_tabManager = new UITabManager(m_services, m_messageManager, m_instance, &features, m_stringGenerator,
                                        &m_productData, m_eventProcessor, m_uiMode, m_offTabMask);
    }
}

void UIManager::initializePartII(FeatureServices& features) {
    m_messageManager->registerPageHandler(m_tabManager);
    features.RecordTransactions();
    const std::vector<UIContainerData*> offTabs = m_pageModel->getOffTabContainers();
    m_tabManager->createOffTabs(offTabs);
    dump();
}

bool UIManager::runAsPropertySheet(FeatureServices& features, ProductStringLoader& strings, void* activationContext) {
    initializePartI(features, strings, activationContext, true);
    const std::vector<UIContainerData*>& definitions = m_pageModel->getContainers();
    // Room for every definition: a model of more than 16 pages must not
    // write past the array.
    std::vector<HPROPSHEETPAGE> pages(std::max(kOwnSheetPages, definitions.size()), nullptr);
    // The family roots have no title: the sheet then carries the printer's name.
    CZString title = m_pageModel->getTitle();
    if (title.IsEmpty()) title = m_stringGenerator->getPrinterName();
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_NOAPPLYNOW;
    header.hwndParent = nullptr;
    header.hInstance = m_instance;
    header.pszCaption = title.c_str();
    header.nStartPage = 0;
    header.phpage = pages.data();
    try {
        header.nPages = static_cast<UINT>(m_tabManager->createPropertySheetPages(
            pages.data(), definitions, features.GetFeatures(FeatureId(CZString(u"zdrv-job"))), activationContext));
    } catch (...) {
        // The pages made before the failing one are never shown.
        for (HPROPSHEETPAGE page : pages) {
            if (page != nullptr) DestroyPropertySheetPage(page);
        }
        throw;
    }
    initializePartII(features);
    return PropertySheetW(&header) > 0;
}

void UIManager::initialize(HWND sheet, FeatureServices& features, ProductStringLoader& strings,
                           void* activationContext) {
    initializePartI(features, strings, activationContext, true);
    m_tabManager->addPagesToSheet(sheet, m_pageModel, activationContext);
    initializePartII(features);
}

void UIManager::initializeForCPSUI(void* commonSheet, PFNCOMPROPSHEET commonSheetCallback, FeatureServices& features,
                                   ProductStringLoader& strings, void* activationContext) {
    ZLR_EXECUTION_CONTEXT(ECIE_INITIALIZE_FOR_CPSUI, CZString());
    initializePartI(features, strings, activationContext, true);
    m_tabManager->addPagesToCommonSheet(commonSheet, commonSheetCallback, m_pageModel, activationContext);
    const UITvTabData* treeViewTab = m_pageModel->getTvTabData();
    if (treeViewTab != nullptr && treeViewTab->hasEntries()) {
        m_treeViewTabManager =
            new UITvTabManager(treeViewTab, m_instance, commonSheet, commonSheetCallback, m_eventProcessor,
                               m_services, &features, m_uiMode, m_stringGenerator, &m_productData);
    }
    initializePartII(features);
}

bool UIManager::runAsDialog(FeatureServices& features, ProductStringLoader& strings, void* activationContext) {
    initializePartI(features, strings, activationContext, false);
    features.RecordTransactions();
    if (m_uiMode != UI_MODE_DIALOG) return false;
    const bool confirmed = m_popupLauncher->launchDialog(kRunAsDialogId, features.GetFeatures(), nullptr, true);
    m_eventProcessor->notifyDataModel(confirmed ? DataModelIds::EVENT_DRIVER_UI_RUN_AS_DIALOG_OK
                                                : DataModelIds::EVENT_DRIVER_UI_RUN_AS_DIALOG_CANCEL,
                                      nullptr);
    return confirmed;
}

void UIManager::dump() const {
    if (m_tabManager != nullptr) m_tabManager->dump();
}
