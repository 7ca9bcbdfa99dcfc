#pragma once
// UIMolecule: the base of every molecule, the group of controls that shows
// one part of a page bound to one feature (or none). Made by its
// container's factory from a molecule definition, kept only when
// getAvailability is not 0, placed by the layout, given its controls in
// initialize; the common message handling (owner-drawn list and combo
// items, info and bitmap buttons, static colours, palette and theme
// changes) and the info button live here. UI thread only.
#include <set>
#include "uicomponent/ground/UIMessageHandler.h"
#include "uicomponent/datalayer/UIPageModelKeys.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/observermanager/IObserver.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMenu.h"  // DRAWITEMSTRUCT

class FeatureServices;
class IDataUpdater;
class InfoButton;
class InterpretedState;
class ProductData;
class SetOfSettingIds;
class UIControl;
class UIControlIdAllocator;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMoleculeContainer;
class UIMoleculeData;
class UIServices;
class UIToolTips;

// What the factory gives every molecule; nothing in it is owned.
struct _UIMoleculeInitStruct {
    UIMoleculeData* definition;
    UIControlIdAllocator* idAllocator;
    UIEventProcessor* eventProcessor;
    UIServices* services;
    IDataUpdater* dataUpdater;
    FeatureServices* featureServices;
    UIDataDrivenStringGenerator* stringGenerator;
    ProductData* productData;
    ListOfFeaturesRef features;
    UIMoleculeContainer* container;
};

class UIMolecule : public UIMessageHandler, public IObserver {
public:
    ~UIMolecule() override;
    UIMolecule(const UIMolecule&) = delete;
    UIMolecule& operator=(const UIMolecule&) = delete;

    // Handles nothing.
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    // True keeps the column's side-image lane.
    virtual bool hasSideImage();
    virtual void setPosition(int x, int y);
    // A width of 0 or -1: as wide as the column.
    virtual void setSize(int width, int height);
    virtual void place(int x, int y, int columnWidth);
    virtual void setThemeEnabled(bool enabled);
    virtual void setToolTips(UIToolTips* toolTips);
    virtual void setReadOnly(bool readOnly);
    // Creates the molecule's controls on the dialog.
    virtual void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) = 0;
    // The handling every molecule shares; control is the control the
    // message concerns (may be null). Sets the record's result.
    virtual bool handleCommonMessage(const _UIWindowsMessage& message, UIControl* control);
    virtual bool validate();
    // Called on every molecule when its page or popup is left.
    virtual void savePageState();
    virtual void commitPendingInput();
    virtual void registerForNotifications();
    virtual void unregisterForNotifications();
    // 0 dropped, 1 shown and counted as content, 2 shown only: here 1 when
    // the definition's availability is 1, else 2.
    virtual int getAvailability();
    // Shows or hides the info button.
    virtual void setShow(bool show);
    virtual void setFocus();
    // Takes features as the container's feature list: a molecule that uses
    // that list edits its settings in features from now on.
    virtual void retarget(ListOfFeaturesRef features);
    virtual void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                   std::set<DialogId>& propertySheets);
    // Creates, refreshes or removes the info button before control.
    virtual void updateInfoButton(FeatureIdWithContext feature, const InterpretedState& state, UIControl* control);
    // Reads the control definitions and sets the size; the subclass's
    // constructor calls it.
    virtual void readDefinition() = 0;
    // The whole model, or the container's feature list when the definition
    // asks for it.
    virtual ListOfFeaturesRef getFeatures();
    virtual HBITMAP getItemImage(const DRAWITEMSTRUCT* item);
    virtual void getItemImageSize(SIZE* size, const DRAWITEMSTRUCT* item);
    virtual bool hasInfoMessage(const InterpretedState& state);
    virtual bool hasRestrictionMessage(const InterpretedState& state);
    // The restriction message of the button's feature when there is one,
    // else its information message.
    virtual CZString getInfoButtonMessage(InfoButton* button);
    virtual CZString formatInfoButtonMessage(const CZString& text);

    // IObserver: nothing beyond dump.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    int getX() const { return m_x; }
    int getY() const { return m_y; }
    int getColumnWidth() const { return m_columnWidth; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const UIMoleculeData& getDefinition() const { return *m_definition; }
    InfoButton* getInfoButton() const { return m_infoButton; }
    bool isThemeEnabled() const { return m_themeEnabled; }
    bool isReadOnly() const { return m_readOnly; }
    // Keeps the molecule's control disabled whatever the constraints say
    // (the spin molecules honour it).
    void setDisabledByOwner(bool disabled) { m_disabledByOwner = disabled; }
    bool isDisabledByOwner() const { return m_disabledByOwner; }

protected:
    explicit UIMolecule(const _UIMoleculeInitStruct& init);

    UIMoleculeData* m_definition;
    UIControlIdAllocator* m_idAllocator;
    int m_x;
    int m_y;
    int m_columnWidth;
    int m_width;
    int m_height;
    UIEventProcessor* m_eventProcessor;
    UIServices* m_services;
    IDataUpdater* m_dataUpdater;
    FeatureServices* m_featureServices;
    UIDataDrivenStringGenerator* m_stringGenerator;
    ProductData* m_productData;
    InfoButton* m_infoButton;  // owned
    bool m_themeEnabled;
    bool m_readOnly;
    UIToolTips* m_toolTips;
    UIMoleculeContainer* m_container;
    ListOfFeaturesRef m_features;
    bool m_disabledByOwner = false;

private:
    bool drawListItem(const DRAWITEMSTRUCT& item, UIControl& control, LRESULT& result);
    bool handleDrawItem(const _UIWindowsMessage& message, UIControl* control);
    bool handleControlColour(const _UIWindowsMessage& message, UIControl* control);
    void deleteInfoButton();
};
