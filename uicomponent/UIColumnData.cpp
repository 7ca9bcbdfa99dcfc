#include "uicomponent/UIColumnData.h"

UIColumnData::UIColumnData(bool infoLaneOnlyWhenNeeded, int width, int leftMargin, int rightMargin, int infoLaneWidth)
    : m_infoLaneOnlyWhenNeeded(infoLaneOnlyWhenNeeded),
      m_width(width),
      m_leftMargin(leftMargin),
      m_rightMargin(rightMargin),
      m_infoLaneWidth(infoLaneWidth) {}

UIColumnData::~UIColumnData() = default;
