#pragma once
// UINaturalLanguageColorHandler: the data source of the natural-language
// colour page. While the model is populated it declares the
// page's buttons, its nine private features and their 76 values with their
// display texts (UINaturalLanguageColorRows); the first capabilities change
// of "natural-language-adjustment-col" (728) then adds, once and only in the
// page's five UI languages, the job's support of the nine, the offered
// values, the defaults and the constraint rows (rule member
// IntegrateNaturalLanguageRules, handed over by DeviceRuleRunner). Made,
// listed and deleted by the UI manager; it outlives the data model's use of
// it. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"

class UINaturalLanguageColorHandler : public DataSource, public IObserver {
public:
    UINaturalLanguageColorHandler() = default;
    ~UINaturalLanguageColorHandler() override;
    UINaturalLanguageColorHandler(const UINaturalLanguageColorHandler&) = delete;
    UINaturalLanguageColorHandler& operator=(const UINaturalLanguageColorHandler&) = delete;

    // Follows the supported state of feature 728 in the capabilities; the
    // registration is never withdrawn.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    // Keeps the interfaces and declares the features and values; nothing else.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    // Keeps the feature services; nothing else.
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    // Exports nothing.
    bool ExportSettings(AttributeBytesNameSpacesId& namespaceId, AttributeBytesRawList& list) override;
    void Dump() const override {}

    // The first capabilities change of a bundle (its delivery is limited to
    // feature 728) runs the deferred registration; once it has returned, in
    // any language, it is never run again. When it throws, the exception
    // goes on and the next change tries again.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    bool areRulesIntegrated() const { return m_rulesIntegrated; }

    // The UI languages the page is shown in: "en-us", "de", "fr", "it", "es",
    // compared ignoring case. The list and composite molecules ask it too.
    static bool IsPageLanguage(const CZString& language);

private:
    // The deferred registration: supported features, offered values,
    // defaults and rows, in the page's languages only.
    void IntegrateNaturalLanguageRules();

    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;  // borrowed; the data model
    FeatureServices* m_pFeatureServices = nullptr;             // borrowed; kept, not used
    bool m_rulesIntegrated = false;
};
