#pragma once
// The printed form's document and frame: an empty document of its own, and
// the frame that holds the form's view (CPrintMeView).
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"

class CPrintMeDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintMeDoc)
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
};
