#pragma once
// UIColumnData: the definition of one layout column of a container: whether
// its info-button lane is kept only when needed, its width and margins in
// dialog units, and the lane's width (0: the default of 18).
#include "uicomponent/KqGuiApi.h"

class KQGUI_API UIColumnData {
public:
    UIColumnData(bool infoLaneOnlyWhenNeeded, int width, int leftMargin, int rightMargin, int infoLaneWidth);
    virtual ~UIColumnData();

    bool getInfoLaneOnlyWhenNeeded() const { return m_infoLaneOnlyWhenNeeded; }
    int getWidth() const { return m_width; }
    int getLeftMargin() const { return m_leftMargin; }
    int getRightMargin() const { return m_rightMargin; }
    int getInfoLaneWidth() const { return m_infoLaneWidth; }

private:
    bool m_infoLaneOnlyWhenNeeded;
    int m_width;
    int m_leftMargin;
    int m_rightMargin;
    int m_infoLaneWidth;
};
