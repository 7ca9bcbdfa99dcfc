#pragma once
// UIPopupLauncher: opens popups (UIPopupDialog on template 101) and tabbed
// popups (a small property sheet of UIPopupTabManager) by DialogId, each
// modally inside a group transaction of the data model that is kept when
// the user confirms and rolled back otherwise. Also the dependent-popup
// collector: every setting a dialog, and the dialogs it can open, would
// edit. One per UI manager; UI thread only. The DialogIds 134 to 139 open
// the inserts dialog and 140 to 142 the exceptions dialog, the tabbed popups
// 28 to 30 the tabbed exceptions popup, each given the parameter as its
// SpecialPageEditRequest. A per-object colour popup (188 to 193, 195 to 204)
// edits the item of "adjust-custom-color-col" that its
// UIMoreColorAdjustmentsHandler finds or adds inside the popup's
// transaction, and a confirmation with the global choice removes it again.
// Those popups, tabbed popups and per-object lists are the areas' own,
// made through UIAreaTables.
#include <memory>
#include <set>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "platform/system/WinTypes.h"

class FeatureServices;
class ProductData;
class SetOfSettingIds;
class UIContainerData;
class UIData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMessageManager;
class UIPopupDialog;
class UIPopupFeatureScope;
class UIServices;

class UIPopupLauncher {
public:
    // None is owned.
    UIPopupLauncher(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                    FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                    ProductData* productData, UIData* pageModel, void* activationContext, UIMode uiMode);
    virtual ~UIPopupLauncher();
    UIPopupLauncher(const UIPopupLauncher&) = delete;
    UIPopupLauncher& operator=(const UIPopupLauncher&) = delete;
    virtual void dump() const;

    // Set by the UI manager once the event processor exists.
    void setEventProcessor(UIEventProcessor* eventProcessor) { m_eventProcessor = eventProcessor; }
    // True when the user confirmed; false, showing nothing, for an unknown
    // id. The run-as-dialog flag is kept for later popups too.
    bool launchDialog(DialogId id, ListOfFeaturesRef features, HWND parent, bool runAsDialog);
    bool launchCustomDialog(DialogId id, ListOfFeaturesRef features, HWND parent, void* param);
    // As launchDialog, the popup told that it creates a new item (the
    // watermark editor) rather than edits the selected one.
    bool launchNewItemDialog(DialogId id, ListOfFeaturesRef features, HWND parent);
    bool launchPropertySheet(DialogId id, ListOfFeaturesRef features, HWND parent, void* param);
    bool findTabbedPopup(DialogId id, std::vector<UIContainerData*>& pages,
                         std::vector<UIContainerData*>& offTabs) const;
    // The popup object, not laid out and not run (null for an unknown id);
    // definition receives the new definition, which the caller deletes
    // after the popup.
    UIPopupDialog* createPopupForDialogId(DialogId id, ListOfFeaturesRef features,
                                          UIContainerData*& definition) const;
    UIPopupDialog* createPopupForContainer(UIContainerData* definition, ListOfFeaturesRef features) const;
    // The settings the plain popup of id shows over features: the feature
    // of every control but its featureless labels, OK, Cancel and help
    // buttons, as the popup would look it up. False when its
    // definition alone does not tell what it shows: an unknown id, a popup
    // of the areas' own kind or list, one that acts when it opens, a
    // container, branch or featureless control in it, or no setting at all.
    bool findShownSettings(DialogId id, ListOfFeaturesRef features,
                           std::vector<FeatureIdWithContext>& settings) const;
    // Extends settings with those of every dialog reachable from the two
    // sets, handling each id once.
    static void collectDependentSettings(SetOfSettingIds& settings, std::set<DialogId>& popups,
                                         std::set<DialogId>& tabbedPopups, FeatureServices& features,
                                         const UIPopupLauncher& launcher, ListOfFeaturesRef context);

    bool getRunAsDialog() const { return m_runAsDialog; }
    // The innermost popup being run; null while none is.
    UIPopupDialog* getRunningPopup() const { return m_running.empty() ? nullptr : m_running.back(); }
    // The handler of the per-object colour popup being run; null otherwise.
    UIPopupFeatureScope* getColorAdjustmentsHandler() const { return m_colorAdjustmentsHandler.get(); }
    // What the innermost popup or tabbed popup being run was launched with:
    // its key and the list its opener handed, before the launcher chose the
    // list the popup edits; null while none is run.
    struct Request {
        DialogId id;
        ListOfFeaturesRef features;
    };
    const Request* getRunningRequest() const { return m_requests.empty() ? nullptr : &m_requests.back(); }

private:
    bool runPopup(DialogId id, ListOfFeaturesRef features, HWND parent, void* param);
    // The list the popup edits. For a per-object colour popup, unless
    // keepHandler is set, a new colour-adjustments handler replaces the one
    // kept and gives its item; with keepHandler the given list.
    ListOfFeaturesRef getPopupFeatures(ListOfFeaturesRef features, DialogId id, bool keepHandler);
    ListOfFeaturesRef getPopupFeatures(ListOfFeaturesRef features, DialogId id) const;
    UIPopupDialog* createPopupDialog(DialogId id, UIContainerData* definition, ListOfFeaturesRef features,
                                     HWND parent, void* param, bool layOutNow) const;

    UIMessageManager* m_messageManager;
    HINSTANCE m_instance;
    FeatureServices* m_featureServices;
    UIDataDrivenStringGenerator* m_stringGenerator;
    ProductData* m_productData;
    UIData* m_pageModel;
    UIEventProcessor* m_eventProcessor;
    UIServices* m_services;
    void* m_activationContext;
    UIMode m_uiMode;
    bool m_runAsDialog;
    bool m_newItem = false;  // for the popup being launched
    std::vector<UIPopupDialog*> m_running;  // the popups being run, innermost last
    std::vector<Request> m_requests;        // the popups and tabbed popups being run, innermost last
    std::unique_ptr<UIPopupFeatureScope> m_colorAdjustmentsHandler;
};
