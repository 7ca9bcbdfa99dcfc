#pragma once
// UIPageLayoutMolecule (type 32): the choice between pages per sheet
// ("zdrv-page-layout") and booklet ("zdrv-booklet"): a label, two radio
// buttons, the push-button row child (type 9) of the pages-per-sheet
// choice and the button child (type 19) under the booklet radio. A
// missing child is skipped wherever it would take part. On a printer
// whose optional duplex unit is not installed the booklet radio and the
// button are hidden. UI thread only.
#include <memory>
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIControlData;
class UIRadioButtonControl;
class UITextControl;

class UIPageLayoutMolecule : public UICompositeMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIPageLayoutMolecule(const _UIMoleculeInitStruct& init);
    ~UIPageLayoutMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIRadioButtonControl* getPagesPerSheetRadio() const { return m_pagesPerSheet.get(); }
    UIRadioButtonControl* getBookletRadio() const { return m_booklet.get(); }
    UIMolecule* getPushButtonRow() const { return m_pushButtonRow; }
    UIMolecule* getButton() const { return m_button; }

private:
    // Feature n in the context of the molecule's feature list.
    FeatureIdWithContext inContext(int feature);
    void showRadiosFromModel();
    void showEnabling();
    void choosePagesPerSheet();
    void chooseBooklet();
    static void placeChild(UIMolecule* child, int x, int y, int width);

    std::unique_ptr<UITextControl> m_label;
    std::unique_ptr<UIRadioButtonControl> m_pagesPerSheet;
    std::unique_ptr<UIRadioButtonControl> m_booklet;
    UIMolecule* m_pushButtonRow;  // a child, or none
    UIMolecule* m_button;         // a child, or none
    bool m_registered;
};
