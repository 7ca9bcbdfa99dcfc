/*
 * Owns the handlers that accompany the UI data source and passes the data source's calls on to
 * them. Two exist from construction; the other two stay null until they are requested. Forgetting
 * the model drops all four and builds only the first two afresh, so the optional pair has to be
 * requested again and start has to run again to bind the new handlers to a model's features.
 */
#include "uicomponent/paper/UIDataSourceHandlerSet.h"

#include "uicomponent/handlers/UIImageShiftHandler.h"
#include "uicomponent/handlers/UIMiscHandler.h"
#include "uicomponent/handlers/UIMultiUnspecifiedHandler.h"
#include "uicomponent/paper/UITrayHandler.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/ground/FeatureIds.h"

UIDataSourceHandlerSet::UIDataSourceHandlerSet(ProductData& productData)
    : m_productData(productData), m_misc(new UIMiscHandler()), m_tray(new UITrayHandler(productData)) {}

// Deleting a null pointer does nothing, so a set whose optional handlers were never made is
// destroyed the same way.
UIDataSourceHandlerSet::~UIDataSourceHandlerSet() {
    delete m_tray;
    delete m_misc;
    delete m_imageShift;
    delete m_multiUnspecified;
}

// The UI comes up: the settings it shows may have been read in since the
// handlers started.
void UIDataSourceHandlerSet::setEventProcessor(UIEventProcessor* eventProcessor) {
    m_tray->setEventProcessor(eventProcessor);
    // A null processor is still passed on above, but the trays are then not followed.
    if (eventProcessor != nullptr) m_tray->followInputTrays();
}

void UIDataSourceHandlerSet::forgetModel(UIEventProcessor* eventProcessor) {
    delete m_multiUnspecified;
    m_multiUnspecified = nullptr;
    delete m_imageShift;
    m_imageShift = nullptr;
    delete m_tray;
    // Cleared before the new one is made: if that constructor throws, the destructor meets null
    // and not a pointer already deleted.
    m_tray = nullptr;
    m_tray = new UITrayHandler(m_productData);
    m_tray->setEventProcessor(eventProcessor);
    delete m_misc;
    m_misc = nullptr;
    m_misc = new UIMiscHandler();
}

void UIDataSourceHandlerSet::makeMultiUnspecified(FeatureServices& services) {
    // A repeated call keeps the existing handler and the services it was made with, until
    // forgetModel.
    if (!m_multiUnspecified) m_multiUnspecified = new UIMultiUnspecifiedHandler(services);
}

void UIDataSourceHandlerSet::makeImageShift(FeatureServices& services) {
    if (!m_imageShift) m_imageShift = new UIImageShiftHandler(&services);
}

void UIDataSourceHandlerSet::giveIntegrators(SourceDataIntegratorInterfaces& integrators) {
    m_tray->setSourceDataIntegratorInterfaces(integrators);
}

void UIDataSourceHandlerSet::start(FeatureServices& services) {
    if (m_misc) m_misc->initialize(services.GetFeatures(), &services);
    if (services.GetMediaHandlerRef().IsTrayMappingEnabled()) m_tray->updateUITrayOptions(true);
    m_tray->initializeContext(services.GetFeatures(), &services);
    // The top-level features come first, then each of these collections through a path of one
    // feature.
    for (int context : {FeatureIds::kCoverFront, FeatureIds::kCoverBack, FeatureIds::kZdrvSeparatorCol}) {
        FeatureIdWithContext path;
        path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(context)));
        m_tray->initializeContext(services.GetListOfFeatures(path), &services);
    }
}

void UIDataSourceHandlerSet::registerForUIFeatures() {
    if (m_multiUnspecified) m_multiUnspecified->registerForUIFeatures();
}

UIDataSourceHandlers* MakeUIDataSourceHandlers(ProductData& productData) {
    return new UIDataSourceHandlerSet(productData);
}
