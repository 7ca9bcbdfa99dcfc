#include "platform/afx/CSingleDocTemplate.h"

#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_resourceId(resourceId), m_documentClass(documentClass), m_frameClass(frameClass), m_viewClass(viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // The view leaves the document as the frame deletes it.
    m_frame.reset();
    m_document.reset();
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCWSTR path) {
    if (path != nullptr) return nullptr;
    if (m_document == nullptr) {
        CObject* made = m_documentClass != nullptr ? m_documentClass->CreateObject() : nullptr;
        if (made == nullptr || !made->IsKindOf(RUNTIME_CLASS(CDocument))) {
            delete made;
            return nullptr;
        }
        std::unique_ptr<CDocument> document(static_cast<CDocument*>(made));
        made = m_frameClass != nullptr ? m_frameClass->CreateObject() : nullptr;
        if (made == nullptr || !made->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            delete made;
            return nullptr;
        }
        std::unique_ptr<CFrameWnd> frame(static_cast<CFrameWnd*>(made));
        CCreateContext context;
        context.m_pNewViewClass = m_viewClass;
        context.m_pCurrentDoc = document.get();
        if (!frame->LoadFrame(m_resourceId, WS_OVERLAPPEDWINDOW, nullptr, &context) ||
            frame->GetActiveView() == nullptr)
            return nullptr;
        m_document = std::move(document);
        m_frame = std::move(frame);
    }
    if (!m_document->OnNewDocument()) return nullptr;
    std::u16string caption = m_document->GetTitle();
    if (CWinApp* app = AfxGetApp(); app != nullptr && !app->m_pszAppName.empty()) caption += u" - " + app->m_pszAppName;
    m_frame->SetWindowText(caption.c_str());
    return m_document.get();
}
