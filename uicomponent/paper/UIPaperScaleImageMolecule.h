#pragma once
// UIPaperScaleImageMolecule (molecule type 64): a page picture with the
// document drawn on it at the scaling percentage against the automatic
// scale, placed by the anchor point, following the orientation; hidden
// while the constraints hide the anchor point. UI thread only.
#include "uicomponent/framework/UIMolecule.h"

class UIImageControl;
class UIImageControlData;
class UIScaledImageControl;

class UIPaperScaleImageMolecule : public UIMolecule {
public:
    explicit UIPaperScaleImageMolecule(const _UIMoleculeInitStruct& init);
    ~UIPaperScaleImageMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void setShow(bool show) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    void refreshPicture();
    void refreshVisibility();
    // The document's factor: 1 while the percentage is cleared, else the
    // percentage over the automatic scale (1 when that is not positive).
    float scaleFactor();

    UIImageControl* getPage() const { return m_page; }
    UIScaledImageControl* getDocument() const { return m_document; }
    int getPagePicture() const { return m_pagePicture; }
    int getDocumentPicture() const { return m_documentPicture; }

private:
    FeatureIdWithContext path(const std::vector<int>& features);
    void observe(bool on);

    UIImageControl* m_page;             // owned
    UIScaledImageControl* m_document;   // owned
    const UIImageControlData* m_image;  // the page table's
    int m_pagePicture;
    int m_documentPicture;
};
