#pragma once
// IDataUpdater: the value writer a container hands to its molecules. Each
// setter does nothing for the wildcard feature 1, ends quietly when the
// value is already stored, and otherwise stores it and announces that the
// user changed the data model (notifyUserChange, which containers may
// replace).
#include "uicomponent/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "utilities/utilitiesdll/CZString.h"

class FeatureServices;

class KQGUI_API IDataUpdater {
public:
    // The services are not owned.
    explicit IDataUpdater(FeatureServices& services);
    virtual ~IDataUpdater();

    // Inside one undo transaction with notifications held: a member of a
    // media collection marks that collection specified before it is stored.
    virtual void setOptionValue(FeatureIdWithContext feature, DataModelIds::tagValueEnum value);
    // Announces only when announce is set.
    virtual void setStringValue(FeatureIdWithContext feature, const CZString& text, bool announce);
    virtual void setIntegerValue(FeatureIdWithContext feature, int value);
    // EVENT_USER_CHANGED_DATA_MODEL to the data model.
    virtual void notifyUserChange();

protected:
    FeatureServices& getUpdaterFeatureServices() const { return m_services; }

private:
    FeatureServices& m_services;
};
