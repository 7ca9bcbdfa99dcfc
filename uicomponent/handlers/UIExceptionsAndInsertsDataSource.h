#pragma once
// UIExceptionsAndInsertsDataSource: makes the two temporary collections in
// which the special-page dialogs edit one page exception
// ("zdrv-ui-page-overrides-temp-col") or one insert
// ("zdrv-ui-insert-sheet-temp-col") usable. Once a list is supported and its
// current value changes, the collection is declared in the job, gets the
// capabilities and defaults of the list's first item and the UI features the
// dialogs show. The exception collection's colour and tab-margin features
// follow the printer's support for trapping and for image shift inside page
// exceptions. Made, listed for the data model and deleted by the UI manager.
//
// A collection counts as ready only once it was prepared: a list change
// delivered before the feature services were handed over declares the
// collection but leaves it unprepared, and the next change prepares it.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"

class DataModelObserverInterfaces;

class UIExceptionsAndInsertsDataSource : public UIRuleHandler {
public:
    UIExceptionsAndInsertsDataSource() = default;
    ~UIExceptionsAndInsertsDataSource() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    // Current-settings changes count also before the feature services come.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    bool isExceptionCollectionReady() const { return m_exceptionCollectionReady; }
    bool isInsertCollectionReady() const { return m_insertCollectionReady; }

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    // The marks of one bundle.
    struct Marks {
        bool insertsChanged = false;
        bool exceptionsChanged = false;
        bool trappingAdded = false;
        bool trappingRemoved = false;
        bool imageShiftAdded = false;
        bool imageShiftRemoved = false;
    };
    // False when the bundle is to be dropped whole.
    bool examine(int instance, int change, const FeatureIdWithContext& setting, Marks& marks);
    void addTemporaryCollections(bool insertsChanged, bool exceptionsChanged);
    // False while the references it needs are missing: nothing was prepared.
    bool prepareTemporaryCollection(int collection, int list);
    void addUIFeaturesToTemporaryCollections(bool insertsChanged, bool exceptionsChanged);
    void followExceptionSupport(const Marks& marks);
    bool trappingSupportedNow();
    bool imageShiftSupportedNow();

    DataModelObserverInterfaces* m_pObserverInterfaces = nullptr;  // borrowed
    bool m_pageOverridesSupported = false;
    bool m_insertSheetSupported = false;
    bool m_exceptionCollectionReady = false;
    bool m_insertCollectionReady = false;
    bool m_imageShiftKnown = false;
    bool m_imageShiftSupported = false;
    bool m_trappingKnown = false;
    bool m_trappingSupported = false;
};
