#include "uicomponent/UIImageRequester.h"

UIImageRequester::UIImageRequester() = default;

UIImageRequester::~UIImageRequester() = default;

void UIImageRequester::dump() const {}

int UIImageRequester::requestImage(const UIControlData*, FeatureServices&, ListOfFeaturesRef, ProductData&) {
    return 0;
}
