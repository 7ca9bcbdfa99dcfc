/*
 * Gives menu items neutral answers for the three optional questions, so a derived item overrides
 * just those it uses.
 */
#include "uicomponent/datalayer/UIMenuItemBaseData.h"

UIMenuItemBaseData::~UIMenuItemBaseData() = default;

FeatureIdWithContext UIMenuItemBaseData::getGateFeatureIdWithContext(const ListOfFeaturesRef&) const {
    return FeatureIdWithContext(FeatureId());
}

int UIMenuItemBaseData::getPictureRequest() const { return 0; }

int UIMenuItemBaseData::getFlag() const { return 0; }
