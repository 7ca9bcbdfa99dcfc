#include "registration/PrintMeDoc.h"

IMPLEMENT_DYNCREATE(CPrintMeDoc, CDocument)
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)
