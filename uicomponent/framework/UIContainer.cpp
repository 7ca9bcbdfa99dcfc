#include "uicomponent/framework/UIContainer.h"

UIContainer::~UIContainer() = default;

void UIContainer::dump() const {}
