#pragma once
// CbrServices: the data model's keeper of the printer's context-based
// restrictions. Imports the printer's restriction document into its own
// settings instance, publishes the link for user restrictions, builds the
// restriction list and adds its constraint rows; as the engine's message
// generator of type 0 it explains restriction rows.
#include <ctime>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "datamodel/cbrs/CbrList.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

class CbrConstraintServices;
class CbrDataSource;
class CbrTranslator;
class DataModelObserverInterfaces;
class EventObserverManager;
class FeaturePolicies;
class IAttributeFilterCreator;
class IConstraintsIntegratorMkII;
class ProductStringLoader;
class Settings;
class TranslatorUpgradeServices;

class CbrServices : public IConstraintMsgGenerator {
public:
    // A source of the local time; asked once, when the services are made.
    typedef std::function<tm()> Clock;
    // The computer's local time now (the clock when none is handed).
    static tm LocalNow();

    // clock: where the creation time is read; empty for the computer's clock.
    CbrServices(CbrDataSource& source, IConstraintsIntegratorMkII& integrator, EventObserverManager& events,
                IAttributeFilterCreator& creator, const FeaturePolicies& policies,
                DataModelObserverInterfaces& observers, TranslatorUpgradeServices& upgrade,
                ProductStringLoader& strings, const Clock& clock = Clock());
    CbrServices(const CbrServices&) = delete;
    CbrServices& operator=(const CbrServices&) = delete;
    ~CbrServices() override;

    // delta: the printer's clock minus the computer's, in seconds. A
    // document over the bounds is refused (ExceptionInvalidArgument) and the
    // current list stays.
    void ImportCbrXmlData(const ByteBuffer& document, int delta);
    const CbrList& GetCbrList() const { return m_list; }
    const Settings& GetCbrSettings() const { return *m_settings; }
    // The local time the services were made; every import is judged at it.
    const tm& GetCreationTime() const { return m_created; }

    CZString GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>& requests) const override;
    bool IsEqual(const IConstraintMsgGenerator& other) const override;
    bool LessThan(const IConstraintMsgGenerator& other) const override;
    // One pair per restricted feature: its display name and the description.
    void GetCbrReportForUi(std::vector<std::pair<CZString, CZString>>& report) const;

    // d rounded to a whole hour when within 210 s of one, else unchanged.
    static int GetRoundedDeviceTimeDelta(const int& delta);

private:
    std::unique_ptr<CbrTranslator> CreateCbrTranslator(Settings& settings) const;
    CbrConstraintServices& GetCbrConstraintServices();
    void CheckBounds() const;
    CZString GetCbrDescriptionForSingleFeature(const FeatureId& feature, const CbrList& list, bool rows) const;
    CZString GetRestrictedValuesDescription(const CbrList& list) const;
    CZString GetApplicationContextDescription(const CbrList& list) const;
    CZString GetDateTimeContextDescription(const CbrList& list) const;

    CbrDataSource& m_source;
    IConstraintsIntegratorMkII& m_integrator;
    std::unique_ptr<CbrConstraintServices> m_constraints;
    EventObserverManager& m_events;
    IAttributeFilterCreator& m_creator;
    DataModelObserverInterfaces& m_observers;
    const FeaturePolicies& m_policies;
    TranslatorUpgradeServices& m_upgrade;
    ProductStringLoader& m_strings;
    FeatureChangeObserverManager m_changes;
    tm m_created;
    std::unique_ptr<Settings> m_settings;
    CbrList m_list;
    // Lists replaced by later imports: their instances are the message
    // requests of rows added before, which the engine keeps.
    std::vector<CbrList> m_replaced;
};
