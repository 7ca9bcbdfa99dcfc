#pragma once
// UIWatermarkMolecule (type 86): the watermark editor of popups 240 (print
// watermarks) and 241 (LAN-fax cover-sheet watermarks). It owns the page
// preview, holds the WatermarkDefinition being edited, keeps it and the
// editor's UI-private features consistent as the user edits (name and text
// following each other, the type, the time-stamp layout, angle, density,
// scale, colour, font, picture and position in inches or millimetres),
// draws the preview, moves the watermark by dragging, and on OK saves the
// definition to the user's store, selects it and tells the watermark list.
// The mode ("zdrv-priv-ui-wm": print, else LAN fax) is read when built and
// again when initialised. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/attributes/ValueId.h"
#include "uicomponent/watermark/WatermarkDefinition.h"
#include "uicomponent/watermark/WatermarkDefinitionStore.h"
#include "uicomponent/watermark/WatermarkPicture.h"
#include "uicomponent/watermark/WatermarkPreview.h"

class UIControlData;
class UIWatermarkPreviewImageControl;
struct WatermarkDrawRecord;

class UIWatermarkMolecule : public UIMolecule, public WatermarkStoreFeatures {
public:
    static constexpr UINT kListNew = WM_APP + 2003;
    static constexpr UINT kListUpdate = WM_APP + 2004;
    static constexpr WORD kRestoreColourCommand = 40500;

    explicit UIWatermarkMolecule(const _UIMoleculeInitStruct& init);
    ~UIWatermarkMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void setShow(bool show) override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // WatermarkStoreFeatures: the UI-private features at the top level.
    CZString optionValue(const CZString& feature) const override;
    void setOptionValue(const CZString& feature, const CZString& value) override;
    CZString stringValue(const CZString& feature) const override;
    void setStringValue(const CZString& feature, const CZString& value) override;
    bool productPrintsColour() const override;
    int screenPixelsPerInch() const override;

    // For tests and the benchmark.
    const WatermarkDefinition& definition() const { return m_watermark; }
    WatermarkDefinition& definition() { return m_watermark; }
    bool printMode() const { return m_printMode; }
    bool editsExisting() const { return m_editExisting; }
    bool dragging() const { return m_drag.dragging(); }
    const RECT& previewRect() const { return m_previewRect; }
    UIWatermarkPreviewImageControl* previewControl() const { return m_preview; }
    const WatermarkPicture& picture() const { return m_picture; }
    // The time the time stamps are composed from (UTC); none: the current one.
    static void SetTimeStampClock(const SYSTEMTIME* universalTime);

    // The editing rules.
    void refreshColourFlags();
    void readAngle();
    void readDensity();
    void readOrientation();
    void readUnits();
    void refreshText();
    void refreshTimeStamp();
    CZString currentTimeStamp() const;
    void nameChanged();
    void textChanged();
    void typeChanged();
    void launchFontDialog();
    void launchColourDialog();
    void launchPictureDialog();
    void pushOffsetX();
    void pushOffsetY();
    void offsetChanged(bool horizontal);
    void unitsChanged();
    void backToCentre();
    void syncPageSize();
    // The preview.
    void fitPreview();
    void redrawForType();
    // Text: refresh the text; time stamp: the time stamp; picture: draw it.
    void redrawForKind();
    void drawWatermark(const WatermarkDrawRecord& record);
    void drawPicture();
    void loadPicture();
    void computeFitScale();
    void buildPalette();
    void dragTo(int x, int y);
    void commit();

private:
    FeatureIdWithContext top(const char16_t* keyword) const;
    FeatureIdWithContext pageSizeFeature() const;
    FeatureIdWithContext printPageSize() const;
    FeatureIdWithContext faxMember(const char16_t* keyword) const;
    CZString optionOf(const FeatureIdWithContext& feature) const;
    void setOptionOf(const FeatureIdWithContext& feature, const CZString& value);
    CZString stringOf(const char16_t* keyword) const;
    void setString(const char16_t* keyword, const CZString& value);
    int integerOf(const char16_t* keyword) const;
    void setInteger(const char16_t* keyword, int value);
    bool booleanOf(const char16_t* keyword) const;
    double inchFeature(const char16_t* keyword) const;
    void setInchFeature(const char16_t* keyword, double tenths);
    const char16_t* textFeature() const;
    const char16_t* typeFeature() const;
    bool typeIs(const char16_t* printValue, const char16_t* faxValue) const;
    void setDefaults();
    // The definition of id -1 (nothing chosen): an unsaved text watermark
    // on the Letter or A4 page, full density.
    void startUnstoredDefinition();
    void publishDefinition();
    void markPreview(bool invalidate);
    void updateVisibility();
    void endDrag();
    void setRegistered(bool registered);
    void selectSavedWatermark();
    int pixelsPerInch() const;
    // The picture on a width x height preview of the page, into dc.
    void stretchPicture(HDC dc, int width, int height);

    WatermarkDefinition m_watermark;
    std::unique_ptr<WatermarkDefinitionStore> m_store;
    WatermarkPicture m_picture;
    WatermarkPreview m_drag;
    bool m_printMode;
    bool m_editExisting;
    UIWatermarkPreviewImageControl* m_preview;  // owned
    const UIControlData* m_previewDefinition;
    HWND m_parentWindow;
    RECT m_controlRect;
    RECT m_previewRect;
    ValueId m_currentValue;
    bool m_unitsInches;
    double m_unitFactor;
    bool m_nameFollowsText;
    bool m_textFollowsName;
    CZString m_textMemory;
    bool m_pictureChosen;
    int m_pageWidth100;
    int m_pageLength100;
    bool m_pageSizeMatched;
    bool m_helpClosePending;
    bool m_colourOption;
    WatermarkColour m_previousRememberedColour;
    bool m_registered;
};
