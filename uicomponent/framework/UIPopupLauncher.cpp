/*
 * Runs popups and tabbed popups modally and reports whether the user confirmed, and also builds
 * the same popups unseen to learn which settings they edit. A launch fetches a definition from the
 * page model, picks the feature list to edit, builds the dialog or sheet, runs it inside a group
 * transaction and closes that transaction with the outcome. While it runs, a stack of requests and
 * a stack of dialogs tell other code what is innermost. The collecting path shares the building
 * step but shows no window and opens no transaction. Definitions come from the page model as raw
 * pointers that this code deletes.
 */
#include "uicomponent/framework/UIPopupLauncher.h"

#include <memory>
#include "uicomponent/framework/UIAreaTables.h"
#include "uicomponent/datalayer/UIColumnData.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/framework/UIDialogProcedures.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/framework/UIPopupTabManager.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"

namespace {

constexpr int kPopupTemplate = 101;
constexpr UINT kMaxTabbedPopupPages = 256;

FeatureIdWithContext FeatureNamed(const char16_t* name) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(CZString(name)));
    return path;
}

// A path that ends in FEATURE_ANY names no setting, which is how a control without a feature of
// its own shows up after the look-up.
bool IsNoSetting(const FeatureIdWithContext& feature) {
    return feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

// Whether a featureless control of a button molecule only closes the popup
// or opens its help: OK, Cancel and help buttons (text buttons, action word 1).
bool ClosesOrHelps(int moleculeType, const UIControlData& control) {
    // All three tests must hold. In a molecule of type 19, a control of type 14 with kind word 9
    // gives true; the same control with kind word 11, or inside a molecule of type 20, gives
    // false.
    constexpr int kTextButtonKind = 14;
    if (moleculeType != 19 && moleculeType != 37) return false;
    if (control.getType() != kTextButtonKind) return false;
    switch (control.getKindWord1()) {
        case 8: case 9: case 10: case 23: case 24:
            return true;
        default:
            return false;
    }
}

// Adds the settings molecule shows over features; false when it shows
// something the definition does not tie to a setting.
bool AddShownSettings(const UIMoleculeData& molecule, FeatureServices& services, const ListOfFeaturesRef& features,
                      std::vector<FeatureIdWithContext>& settings) {
    constexpr int kLabelKind = 12;
    // Container types and molecules with a container attached bring in content that the controls
    // and child molecules walked below do not list, so they end the walk at once.
    if (UIMoleculeData::isContainerType(molecule.getType()) || molecule.getContainer() != nullptr) return false;
    if (molecule.getControls().empty() && molecule.getChildMolecules().empty()) return false;
    // The top-level list applies to this molecule's own controls alone. Children are handed the
    // original features again and choose for themselves by their own flag.
    const ListOfFeaturesRef lookup = molecule.usesTopLevelFeatures() ? services.GetFeatures() : features;
    for (const UIControlData* control : molecule.getControls()) {
        const FeatureIdWithContext feature = control->getFeatureIdWithContext(lookup);
        if (!IsNoSetting(feature)) {
            // A featureless control is tolerated only as a label or as a closing or help button.
            // Any other one ends the walk with false, because its effect cannot be named as a
            // setting.
            settings.push_back(feature);
        } else if (control->getType() != kLabelKind && !ClosesOrHelps(molecule.getType(), *control)) {
            return false;
        }
    }
    for (const UIMoleculeData* child : molecule.getChildMolecules())
        if (!AddShownSettings(*child, services, features, settings)) return false;
    return true;
}

// Deletes the definitions a look-up handed over.
void DeleteDefinitions(std::vector<UIContainerData*>& definitions) {
    // Clearing afterwards leaves no dangling pointers behind, so a second call on the same vector
    // does nothing.
    for (UIContainerData* definition : definitions) delete definition;
    definitions.clear();
}

// Keeps what a popup was launched with while it runs, however the run ends.
class RunningRequest {
public:
    // The destructor pops whatever is last, so these objects must end in the reverse order of
    // their creation. Nested modal runs keep to that, since an inner popup returns before its
    // opener does. A push may also move the stored requests, so a pointer from getRunningRequest
    // must not be kept across another launch.
    RunningRequest(std::vector<UIPopupLauncher::Request>& requests, DialogId id, const ListOfFeaturesRef& features)
        : m_requests(requests) {
        m_requests.push_back(UIPopupLauncher::Request{id, features});
    }
    ~RunningRequest() { m_requests.pop_back(); }
    RunningRequest(const RunningRequest&) = delete;
    RunningRequest& operator=(const RunningRequest&) = delete;

private:
    std::vector<UIPopupLauncher::Request>& m_requests;
};

// Removes a handler from its level when the run ends, however it ends.
class DialogHandlerRegistration {
public:
    // The level decides which pair of manager calls is used. It is stored so that the destructor
    // takes the handler off the same level it was put on.
    DialogHandlerRegistration(UIMessageManager& manager, UIMessageHandler* handler, int level)
        : m_manager(manager), m_handler(handler), m_level(level) {
        if (m_level == kDialogLevel) {
            m_manager.registerDialogHandler(m_handler);
        } else {
            m_manager.registerPageHandler(m_handler);
        }
    }
    ~DialogHandlerRegistration() {
        if (m_level == kDialogLevel) {
            m_manager.unregisterDialogHandler(m_handler);
        } else {
            m_manager.unregisterPageHandler(m_handler);
        }
    }
    DialogHandlerRegistration(const DialogHandlerRegistration&) = delete;
    DialogHandlerRegistration& operator=(const DialogHandlerRegistration&) = delete;

private:
    UIMessageManager& m_manager;
    UIMessageHandler* m_handler;
    int m_level;
};

}  // namespace

// The event processor starts as null and arrives later through setEventProcessor. Until then
// popups are built with a null one, and launchPropertySheet leaves out saving and restoring the
// help id.
UIPopupLauncher::UIPopupLauncher(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                                 FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                                 ProductData* productData, UIData* pageModel, void* activationContext, UIMode uiMode)
    : m_messageManager(messageManager),
      m_instance(instance),
      m_featureServices(featureServices),
      m_stringGenerator(stringGenerator),
      m_productData(productData),
      m_pageModel(pageModel),
      m_eventProcessor(nullptr),
      m_services(services),
      m_activationContext(activationContext),
      m_uiMode(uiMode),
      m_runAsDialog(false) {}

UIPopupLauncher::~UIPopupLauncher() = default;

void UIPopupLauncher::dump() const {}

bool UIPopupLauncher::launchDialog(DialogId id, ListOfFeaturesRef features, HWND parent, bool runAsDialog) {
    m_runAsDialog = runAsDialog;
    return runPopup(id, features, parent, nullptr);
}

// Leaves the run-as-dialog flag as the last launchDialog call set it, and hands param on to the
// dialog being built.
bool UIPopupLauncher::launchCustomDialog(DialogId id, ListOfFeaturesRef features, HWND parent, void* param) {
    return runPopup(id, features, parent, param);
}

bool UIPopupLauncher::launchNewItemDialog(DialogId id, ListOfFeaturesRef features, HWND parent) {
    m_newItem = true;
    bool confirmed = false;
    // createPopupDialog reads the flag from the member, so it must be cleared on failure too.
    // runPopup rethrows a failure met while opening, and without this catch the next ordinary
    // launch would be built as a new-item popup.
    try {
        confirmed = runPopup(id, features, parent, nullptr);
    } catch (...) {
        m_newItem = false;
        throw;
    }
    m_newItem = false;
    return confirmed;
}

bool UIPopupLauncher::findTabbedPopup(DialogId id, std::vector<UIContainerData*>& pages,
                                      std::vector<UIContainerData*>& offTabs) const {
    return m_pageModel->findTabbedPopup(id, pages, offTabs);
}

ListOfFeaturesRef UIPopupLauncher::getPopupFeatures(ListOfFeaturesRef features, DialogId id, bool keepHandler) {
    const UIPopupScopeMaker& scope = UIRegisteredAreas().popupScope;
    // Without a registered scope, or for an id that it does not cover, the fixed choice by id
    // applies and the handler kept so far is left alone.
    if (keepHandler || scope.covers == nullptr || !scope.covers(id)) return getPopupFeatures(features, id);
    // The old handler is destroyed before the new one is made. A single reset with the new pointer
    // would build the new handler while the old one still existed.
    m_colorAdjustmentsHandler.reset();
    m_colorAdjustmentsHandler.reset(scope.make(id, *m_featureServices, features));
    return m_colorAdjustmentsHandler->getFeatureList();
}

// The list without a colour-adjustments handler: the collector's, which
// changes no setting.
ListOfFeaturesRef UIPopupLauncher::getPopupFeatures(ListOfFeaturesRef features, DialogId id) const {
    // Three ids edit a fixed list whatever the opener passed: a launch of 145 works on the list of
    // "cover-front", while a launch of 146 gets the opener's list back unchanged.
    switch (id) {
        case 33: return m_featureServices->GetListOfFeatures(FeatureNamed(u"zdrv-custom-config-color-adjustments-col"));
        case 120: return m_featureServices->GetListOfFeatures(FeatureNamed(u"zdrv-ui-pcl-tray-temp-col"));
        case 145: return m_featureServices->GetListOfFeatures(FeatureNamed(u"cover-front"));
        default: return features;
    }
}

bool UIPopupLauncher::findShownSettings(DialogId id, ListOfFeaturesRef features,
                                        std::vector<FeatureIdWithContext>& settings) const {
    settings.clear();
    constexpr DialogId kPadCoverBack = 242;
    const UIAreaTables& areas = UIRegisteredAreas();
    // These popups do not simply show their definition over the list looked up below. 242 has its
    // list deepened only in createPopupDialog, and the other two kinds are built, or given their
    // list, by the registered areas.
    if (id == kPadCoverBack || areas.findPopupDialog(id) != nullptr ||
        (areas.popupScope.covers != nullptr && areas.popupScope.covers(id)))
        return false;
    // The definition is needed only during the walk and is deleted on every return; what the
    // caller keeps are the feature paths copied into settings.
    std::unique_ptr<UIContainerData> definition(m_pageModel->findPopupContainer(id));
    if (!definition || !definition->getOpenActions().empty()) return false;
    const ListOfFeaturesRef lookup = getPopupFeatures(features, id);
    for (const UIColumnData* column : definition->getColumns()) {
        for (const UIMoleculeData* molecule : column->getMolecules()) {
            if (!AddShownSettings(*molecule, *m_featureServices, lookup, settings)) {
                // Drops what AddShownSettings gathered before it gave up, so a false result always
                // comes with an empty vector.
                settings.clear();
                return false;
            }
        }
    }
    return !settings.empty();
}

// Builds the dialog for both the running and the collecting path; the caller owns the result. The
// definition is passed on as a plain pointer and is not deleted here.
UIPopupDialog* UIPopupLauncher::createPopupDialog(DialogId id, UIContainerData* definition,
                                                  ListOfFeaturesRef features, HWND parent, void* param,
                                                  bool layOutNow) const {
    // The nested list is chosen here rather than in getPopupFeatures, so it also applies to a page
    // that arrives through createPopupForContainer. The path continues the one of the given list
    // with "pad-printing" and then "cover-back-pad".
    if (id == 242) {
        FeatureIdWithContext nested(features.GetFeatureIdWithContextRef());
        nested.PushFeature(FeatureId(CZString(u"pad-printing"))).PushFeature(FeatureId(CZString(u"cover-back-pad")));
        features = m_featureServices->GetListOfFeatures(nested);
    }
    const UIPopupDialogMaker* maker = UIRegisteredAreas().findPopupDialog(id);
    const bool editRequest = maker != nullptr && maker->editRequest;
    // An edit-request popup gets its parameter as a pointer, so no number is derived from it.
    // Otherwise the low 16 bits are taken: a param of 0x12345 gives 0x2345. The whole param still
    // travels in customData.
    const WORD callerValue = editRequest ? 0 : static_cast<WORD>(reinterpret_cast<ULONG_PTR>(param));
    _UIPopupDialogInitStruct init{m_featureServices,
                                  m_stringGenerator,
                                  features,
                                  m_productData,
                                  definition,
                                  m_eventProcessor,
                                  m_services,
                                  callerValue,
                                  layOutNow,
                                  m_runAsDialog,
                                  parent};
    init.newItem = m_newItem;
    init.customData = param;
    if (maker != nullptr) return maker->make(init, param);
    return new UIPopupDialog(init);
}

// Declaration order matters here, because locals are destroyed in reverse: the dialog goes first,
// then the colour-adjustments handler, then the transaction, and the definition that the dialog
// was built on goes last.
bool UIPopupLauncher::runPopup(DialogId id, ListOfFeaturesRef features, HWND parent, void* param) {
    std::unique_ptr<UIContainerData> definition(m_pageModel->findPopupContainer(id));
    if (!definition) return false;
    // Opened before getPopupFeatures runs, since making a colour-adjustments handler may already
    // change the data model. Such a change then belongs to the transaction and is undone on
    // cancel.
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenGroupTransactionRef();
    // The colour-adjustments handler made for this popup goes with it, however the run ends.
    struct HandlerEnd {
        std::unique_ptr<UIPopupFeatureScope>& handler;
        ~HandlerEnd() { handler.reset(); }
    } handlerEnd{m_colorAdjustmentsHandler};
    std::unique_ptr<UIPopupDialog> dialog(
        createPopupDialog(id, definition.get(), getPopupFeatures(features, id, false), parent, param, true));
    // A maker from the areas may return null. Nothing has been shown at that point, so the
    // transaction is closed as not confirmed.
    if (!dialog) {
        transaction->Close(false);
        return false;
    }
    INT_PTR result;
    {
        RunningRequest request(m_requests, id, features);
        // The guard after this line pops the entry again even on an exception, so getRunningPopup
        // falls back to the opener's popup once this one ends.
        m_running.push_back(dialog.get());
        struct Running {
            std::vector<UIPopupDialog*>& running;
            ~Running() { running.pop_back(); }
        } running{m_running};
        DialogHandlerRegistration registration(*m_messageManager, dialog.get(), kDialogLevel);
        // DialogBoxParamW returns only after the dialog has closed, so this block on the stack
        // outlives each use the dialog procedure makes of its address.
        UIRoutingBlock block{m_messageManager, id};
        result = DialogBoxParamW(m_instance, MAKEINTRESOURCEW(kPopupTemplate), parent, &DialogProcedure,
                                 reinterpret_cast<LPARAM>(&block));
    }
    // A failure while opening is kept by the dialog and raised here, once DialogBoxParamW has
    // returned, because a C++ exception must not travel through the window system's own frames.
    // The transaction is closed as not confirmed first.
    if (const std::exception_ptr failure = dialog->getOpenFailure()) {
        transaction->Close(false);
        std::rethrow_exception(failure);
    }
    // -1: the dialog could not be made, which confirms nothing.
    const bool confirmed = result > 0;
    // The handler's final change has to come before Close, so that it is kept or undone together
    // with the user's edits.
    if (confirmed && m_colorAdjustmentsHandler) m_colorAdjustmentsHandler->applyResult();
    transaction->Close(confirmed);
    return confirmed;
}

bool UIPopupLauncher::launchPropertySheet(DialogId id, ListOfFeaturesRef features, HWND parent, void* param) {
    // This overload makes no colour-adjustments handler; it returns either one of the fixed lists
    // or the opener's own.
    ListOfFeaturesRef sheetFeatures = getPopupFeatures(features, id);
    std::vector<UIContainerData*> pages, offTabs;
    if (!findTabbedPopup(id, pages, offTabs)) return false;
    // Declared before the manager and therefore destroyed after it, so the pages never outlive the
    // definitions they were built from. It also covers the early return when no page was made.
    struct Definitions {
        std::vector<UIContainerData*>& pages;
        std::vector<UIContainerData*>& offTabs;
        ~Definitions() {
            DeleteDefinitions(pages);
            DeleteDefinitions(offTabs);
        }
    } owned{pages, offTabs};
    std::unique_ptr<UIPopupTabManager> manager;
    // An area may supply its own manager for this id, and only that one receives sheetFeatures and
    // param at construction. The plain manager gets the list when its pages are created.
    if (const UIPopupSheetMaker* maker = UIRegisteredAreas().findPopupSheet(id)) {
        manager.reset(maker->make(UIPopupSheetInit{m_services, m_messageManager, m_instance, m_featureServices,
                                                   m_stringGenerator, m_productData, m_eventProcessor, m_uiMode,
                                                   sheetFeatures, param}));
    } else {
        manager = std::make_unique<UIPopupTabManager>(m_services, m_messageManager, m_instance, m_featureServices,
                                                      m_stringGenerator, m_productData, m_eventProcessor, m_uiMode);
    }
    m_messageManager->registerPageHandler(manager.get());
    std::vector<HPROPSHEETPAGE> handles(kMaxTabbedPopupPages, nullptr);
    const int made = manager->createPropertySheetPages(handles.data(), pages, sheetFeatures, m_activationContext);
    manager->createOffTabs(offTabs);
    // A sheet without pages is not shown. The return comes before the transaction is opened, so
    // there is nothing to close.
    if (made == 0) return false;
    // The header stores only a pointer to the text, so this string has to live until
    // PropertySheetW returns.
    const CZString caption = m_pageModel->getTabbedPopupTitle(id);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_NOCONTEXTHELP | PSH_NOAPPLYNOW;
    if (TextResourceLoader::LoadStringW(40586).CompareNoCase(u"HEB") == 0) header.dwFlags |= PSH_WIZARDHASFINISH;
    header.hwndParent = parent;
    header.hInstance = m_instance;
    header.pszCaption = caption.c_str();
    // Only the entries actually made are announced. With 3 pages the sheet reads the first 3
    // handles, and the remaining 253 stay null and unused.
    header.nPages = static_cast<UINT>(made);
    header.nStartPage = 0;
    header.phpage = handles.data();
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenGroupTransactionRef();
    // Pages set their own help id when they become active, so the opener's id is saved here and
    // put back after the sheet closes.
    const int savedHelpId = m_eventProcessor != nullptr ? m_eventProcessor->getHelpId() : 0;
    INT_PTR result;
    {
        RunningRequest request(m_requests, id, features);
        result = PropertySheetW(&header);
    }
    // Zero and -1 both count as not confirmed, so a sheet that could not be made is treated like a
    // cancelled one.
    const bool confirmed = result > 0;
    ListOfFeaturesRef parameter(sheetFeatures);
    // Sent while the transaction is still open, so whatever the observers change in response is
    // kept or undone with it. The parameter is the address of a local list and is valid only
    // during this call.
    m_featureServices->ProcessEvent(EventNotification(
        EventId(confirmed ? DataModelIds::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK
                          : DataModelIds::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL),
        &parameter));
    transaction->Close(confirmed);
    if (m_eventProcessor != nullptr) m_eventProcessor->setHelpId(savedHelpId);
    return confirmed;
}

// Uses the const list choice, so collecting never replaces the handler of a popup that is running.
// For an unknown id, definition is set to null as well.
UIPopupDialog* UIPopupLauncher::createPopupForDialogId(DialogId id, ListOfFeaturesRef features,
                                                       UIContainerData*& definition) const {
    definition = m_pageModel->findPopupContainer(id);
    if (definition == nullptr) return nullptr;
    return createPopupDialog(id, definition, getPopupFeatures(features, id), nullptr, nullptr, false);
}

// The features are taken as already chosen for the page; the caller does that once for the whole
// tabbed popup.
UIPopupDialog* UIPopupLauncher::createPopupForContainer(UIContainerData* definition, ListOfFeaturesRef features) const {
    return createPopupDialog(definition->getId(), definition, features, nullptr, nullptr, false);
}

// Works through the two sets as queues until both are empty, so the caller's sets are consumed.
// Each popup is built over the same context, however deep it was found.
void UIPopupLauncher::collectDependentSettings(SetOfSettingIds& settings, std::set<DialogId>& popups,
                                               std::set<DialogId>& tabbedPopups, FeatureServices&,
                                               const UIPopupLauncher& launcher, ListOfFeaturesRef context) {
    std::set<DialogId> handledPopups, handledTabbed;
    const auto addNew = [&](const std::set<DialogId>& found, std::set<DialogId>& pending,
                            const std::set<DialogId>& handled) {
        // Dropping handled ids is what ends the loop when popups open each other. If 5 opens 7 and
        // 7 opens 5, asking 5 queues 7, and asking 7 finds 5 already handled.
        for (DialogId id : found) {
            if (handled.count(id) == 0) pending.insert(id);
        }
    };
    const auto ask = [&](UIPopupDialog& popup) {
        std::set<DialogId> foundPopups, foundTabbed;
        popup.collectSettingIds(settings, foundPopups, foundTabbed);
        addNew(foundPopups, popups, handledPopups);
        addNew(foundTabbed, tabbedPopups, handledTabbed);
    };
    while (!popups.empty() || !tabbedPopups.empty()) {
        if (!popups.empty()) {
            const DialogId id = *popups.begin();
            // Taken out before the popup is asked, because ask inserts newly found ids into this
            // same set.
            popups.erase(popups.begin());
            if (handledPopups.insert(id).second) {
                UIContainerData* definition = nullptr;
                std::unique_ptr<UIPopupDialog> popup(launcher.createPopupForDialogId(id, context, definition));
                std::unique_ptr<UIContainerData> ownedDefinition(definition);
                if (popup) ask(*popup);
            }
        }
        if (!tabbedPopups.empty()) {
            const DialogId id = *tabbedPopups.begin();
            tabbedPopups.erase(tabbedPopups.begin());
            if (handledTabbed.insert(id).second) {
                std::vector<UIContainerData*> pages, offTabs;
                launcher.findTabbedPopup(id, pages, offTabs);
                // The pages work on the list the tabbed popup edits, as
                // when it is launched.
                const ListOfFeaturesRef sheetFeatures = launcher.getPopupFeatures(context, id);
                for (UIContainerData* page : pages) {
                    // Pages with id 0 are not asked for settings; they are only deleted below with
                    // the rest.
                    if (page->getId() == 0) continue;
                    std::unique_ptr<UIPopupDialog> popup(launcher.createPopupForContainer(page, sheetFeatures));
                    if (popup) ask(*popup);
                }
                // Each page's popup has already ended with its loop pass, so no popup still refers
                // to a definition when these are deleted.
                DeleteDefinitions(pages);
                DeleteDefinitions(offTabs);
            }
        }
    }
}
