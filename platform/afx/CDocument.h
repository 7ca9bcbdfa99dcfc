#pragma once
// The framework's document: its title, whether it changed, and the views
// that show it (not owned).
#include <string>
#include <vector>

#include "platform/afx/CObject.h"

class CView;

class CDocument : public CObject {
    DECLARE_DYNCREATE(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // A new, empty document: contents deleted, title "Untitled", unchanged.
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}

    const std::u16string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::u16string& title) { m_strTitle = title; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // The view shows this document from now on (until RemoveView).
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }

private:
    std::u16string m_strTitle;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
};
