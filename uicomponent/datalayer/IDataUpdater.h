#pragma once
// IDataUpdater: the value writer a container hands to its molecules, one
// setter per value syntax. Every operation does nothing for the wildcard
// feature 1. A setter reads the current value (a missing one reads as the
// default), ends quietly when nothing changes, stores the value through the
// typed reference (which runs its own transaction) and announces that the
// user changed the data model through notifyUserChange, which containers
// may replace. Errors of the data model pass to the caller unchanged.
// UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class FeatureServices;

class IDataUpdater {
public:
    // The services are not owned.
    explicit IDataUpdater(FeatureServices& services);
    virtual ~IDataUpdater();

    // One undo transaction with notifications held: a member of a media
    // collection first marks that collection specified (inside the
    // effective collection: the media collection of the element holding
    // it). Any failure ends the held notifications and closes the
    // transaction without keeping it before the error goes on.
    virtual void setOptionValue(FeatureIdWithContext feature, DataModelIds::tagValueEnum value);
    // A value keyword or a user-defined name (the data model finds or
    // creates its value); always stored and announced, except an effective
    // media type's, which takes setOptionValue's road (its collection's own
    // type named with it) and is announced when it changed.
    virtual void setOptionValueByName(FeatureIdWithContext feature, const CZString& name);
    // Stored when nothing is stored or the text differs; announced only
    // then and when announce is set.
    virtual void setStringValue(FeatureIdWithContext feature, const CZString& text, bool announce);
    // Stored and announced when nothing is stored or the number differs.
    virtual void setIntegerValue(FeatureIdWithContext feature, int value);
    // Always stored and announced.
    virtual void setBytesValue(FeatureIdWithContext feature, const ByteBuffer& value);
    // Announces a change of an integer feature the caller made itself.
    virtual void notifyIntegerChange(FeatureIdWithContext feature);
    // Stored and announced when it differs from the stored value or, with
    // none stored, from the default.
    virtual void setDimensionValue(FeatureIdWithContext feature, const Dimension& value);
    // As setDimensionValue, for either bound.
    virtual void setRangeValue(FeatureIdWithContext feature, int first, int second);
    // Stored and announced when it differs, or when it is true and nothing
    // is stored.
    virtual void setBooleanValue(FeatureIdWithContext feature, bool value);
    // Announces a change of a boolean feature the caller made itself.
    virtual void notifyBooleanChange(FeatureIdWithContext feature);
    // The same as notifyUserChange.
    virtual void notifyChange();
    // EVENT_USER_CHANGED_DATA_MODEL to the data model.
    virtual void notifyUserChange();

protected:
    FeatureServices& getUpdaterFeatureServices() const { return m_services; }

private:
    FeatureServices& m_services;
};
