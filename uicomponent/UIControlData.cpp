#include "uicomponent/UIControlData.h"

UIControlData::UIControlData(int type) : m_type(type) {}

UIControlData::~UIControlData() = default;
