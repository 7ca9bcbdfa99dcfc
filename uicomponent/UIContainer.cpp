#include "uicomponent/UIContainer.h"

UIContainer::~UIContainer() = default;

void UIContainer::dump() const {}
