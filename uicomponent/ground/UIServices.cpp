/*
 * Creates and frees the dialog conversion together with the object, and reads the help path from
 * the features.
 */
#include "uicomponent/ground/UIServices.h"

#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"

UIServices::UIServices() : m_dialogConversion(new DialogConversion()) {}

UIServices::~UIServices() { delete m_dialogConversion; }

CZString UIServices::GetHelpFile(FeatureServices& features, ProductData&) {
    static const CZString kHelpPath(u"zdrv-help-path");
    CZString path;
    // The path starts out empty, which is what the caller gets when nothing is written to it.
    features.GetStringFeature(FeatureIdWithContext(FeatureId(kHelpPath))).GetValue(path, FeatureRef::UFAE_NO_ASSERT);
    return path;
}
