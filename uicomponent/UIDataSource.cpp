#include "uicomponent/UIDataSource.h"

UIDataSource::~UIDataSource() = default;
