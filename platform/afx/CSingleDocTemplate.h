#pragma once
// A single-document template: the resource id and the run-time classes of
// the document, its frame and its view. It owns the one document and frame
// it opened (the frame owns the view).
#include <memory>

#include "platform/afx/CObject.h"

class CDocument;
class CFrameWnd;

class CSingleDocTemplate : public CObject {
public:
    CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                       const CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // path null: a new empty document, with its frame and view the first
    // time and the same ones again after; the frame's caption the
    // document's title and the application's name. Null when one of them could not be
    // made (none is kept then); opening files is not offered (null).
    virtual CDocument* OpenDocumentFile(LPCWSTR path);

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame.get(); }
    UINT GetResourceId() const { return m_resourceId; }

private:
    UINT m_resourceId;
    const CRuntimeClass* m_documentClass;
    const CRuntimeClass* m_frameClass;
    const CRuntimeClass* m_viewClass;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame;
};
