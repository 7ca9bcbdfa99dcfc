#include "platform/afx/CDocument.h"

#include <algorithm>

#include "platform/afx/CView.h"

IMPLEMENT_DYNCREATE(CDocument, CObject)

CDocument::~CDocument() {
    for (CView* view : m_views) view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    SetTitle(u"Untitled");
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::AddView(CView* view) {
    if (view->m_pDocument != nullptr) view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end()) return;
    m_views.erase(found);
    view->m_pDocument = nullptr;
}
