#pragma once
// UIMoreColorAdjustmentsHandler: opens a per-object colour popup (DialogId
// 188 to 193 and 195 to 204) on the item of
// "adjust-custom-color-col" for its object type, spot emulation and source
// space: the first matching item, set to "zdrv-use-more-adjustments", or a
// new one on "zdrv-use-global-adjustments". Confirmed with the global
// choice, the popup's item is removed again. The popup launcher makes one
// for each such popup it prepares, inside the popup's transaction, and
// deletes it when the popup ends; it is no data source. UI thread only.
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/framework/UIMolecule.h"  // DialogId

class FeatureServices;

class UIMoreColorAdjustmentsHandler {
public:
    // scope: the settings list that holds "adjust-custom-color-col"; copied
    // twice (the scope, and the item until getAdjustmentItem finds it).
    UIMoreColorAdjustmentsHandler(DialogId id, FeatureServices& featureServices, ListOfFeaturesRef scope);
    virtual ~UIMoreColorAdjustmentsHandler();
    UIMoreColorAdjustmentsHandler(const UIMoreColorAdjustmentsHandler&) = delete;
    UIMoreColorAdjustmentsHandler& operator=(const UIMoreColorAdjustmentsHandler&) = delete;

    // True for the ids of the popup table (188 to 193, 195 to 204).
    static bool HasCombination(DialogId id);
    // True when the model offers "adjust-custom-color-col" in scope, so a
    // popup opened there has an item to edit.
    static bool IsOffered(FeatureServices& featureServices, ListOfFeaturesRef scope);

    // Fills the popup's object type, spot emulation and source space (a
    // spot-emulation popup leaves the source space as given) and answers
    // the index of the first matching item, or -1; -1 without touching the
    // settings for an id outside the table. A non-empty list not marked
    // specified is marked so.
    int findAdjustmentItem(int& objectType, int& spotEmulation, int& sourceSpace);
    // The popup's item, made when none matches: the popup's scope.
    ListOfFeaturesRef getAdjustmentItem();
    // Removes the popup's item when its choice is "zdrv-use-global-adjustments".
    void removeItemIfGlobalAdjustments();

    // The launcher's calls: the features the popup edits, and
    // what it writes when the user confirms.
    ListOfFeaturesRef getFeatureList() { return getAdjustmentItem(); }
    void applyResult() { removeItemIfGlobalAdjustments(); }

    DialogId getDialogId() const { return m_dialogId; }

private:
    DialogId m_dialogId;
    [[maybe_unused]] FeatureServices& m_featureServices;  // not owned; kept, not used
    ListOfFeaturesRef m_scope;
    ListOfFeaturesRef m_item;
};
