#pragma once
// UIMoleculeContainer: the molecules of a page, off-tab area, popup or
// composite molecule, made by its factory (createMolecule, type codes 1 to
// 87 from the table in rows/MoleculeFactory.tsv) from a container
// definition, with the layout columns, the fonts and the tooltip object of
// its dialog. It owns its molecules and columns and is their value writer.
// UI thread only.
#include <cstddef>
#include <set>
#include <vector>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/framework/UIColumn.h"
#include "uicomponent/framework/UIContainer.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/framework/UIMolecule.h"

// One row of the factory's table: the type code, the class it makes, the
// number its constructor takes besides the construction record (a variant
// flag or kind; 0 when none), and the creator (null: the class has not
// landed, or the code makes nothing).
typedef UIMolecule* (*UIMoleculeCreator)(const _UIMoleculeInitStruct& init, int argument);
struct UIMoleculeFactoryRow {
    int type;
    const char16_t* className;
    int argument;
    UIMoleculeCreator creator;
};

class UIMoleculeContainer : public UIContainer, public IDataUpdater {
public:
    // idBase: 0 for pages and composite molecules, 500 for popups.
    UIMoleculeContainer(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                        UIEventProcessor* eventProcessor, UIServices* services, ListOfFeaturesRef features,
                        ProductData* productData, int idBase);
    ~UIMoleculeContainer() override;
    UIMoleculeContainer(const UIMoleculeContainer&) = delete;
    UIMoleculeContainer& operator=(const UIMoleculeContainer&) = delete;

    void dump() const override;
    // Pages and popups answer their page or DialogId.
    virtual int getId();
    virtual std::pair<int, int> getSize();
    virtual void setSize(int width, int height);
    // Some molecule answers 1 to getAvailability.
    virtual bool hasContent();
    virtual void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                   std::set<DialogId>& propertySheets);
    // On the dialog's WM_INITDIALOG: false and nothing done for another id;
    // else the tooltips, theme flag and fonts, then each molecule's
    // setThemeEnabled, setToolTips and initialize.
    virtual bool initDialog(const _UIWindowsMessage& message, int id);
    virtual void setFocus();
    // The factory's answer for type 63; none here.
    virtual UIMolecule* createCustomMolecule(const _UIMoleculeInitStruct& init);
    virtual UIControlIdAllocator* getControlIdAllocator();
    virtual void registerMolecules();
    virtual void unregisterMolecules();
    virtual void commitPendingInput();
    // Every molecule's savePageState: the page or popup is left.
    void savePageState();

    // The factory: false when the code makes nothing or the molecule
    // answers availability 0 (it is then deleted).
    bool createMolecule(UIMoleculeData* definition, UIColumn* column, IDataUpdater* dataUpdater);
    // A column per column definition, each with its molecules.
    void buildColumns();
    // The settings the container edits: its molecules' and its listed
    // features, less every setting below the wildcard feature. The dialogs
    // the molecules can open are expanded through the event processor's
    // popup launcher; without one, recorded dialogs are an error.
    void collectAllSettingIds(SetOfSettingIds& settings);

    const std::vector<UIMolecule*>& getMolecules() const { return m_molecules; }
    const std::vector<UIColumn*>& getColumns() const { return m_columns; }
    UIMolecule* getFocusMolecule() const { return m_focusMolecule; }
    const UIContainerData* getDefinition() const { return m_definition; }
    void setDefinition(UIContainerData* definition) { m_definition = definition; }
    int getTopMargin() const { return m_topMargin; }
    int getBottomMargin() const { return m_bottomMargin; }
    void setMargins(int top, int bottom);
    HWND getDialog() const { return m_dialog; }
    HFONT getFont() const { return m_font; }
    HFONT getBoldFont() const { return m_boldFont; }
    UIToolTips* getToolTips() const { return m_toolTips; }

    // The table row of a type code; null outside 1 to 87.
    static const UIMoleculeFactoryRow* findFactoryRow(int type);
    // Replaces the creator of a type code (tests, for their own molecules);
    // returns the one it replaced.
    static UIMoleculeCreator replaceCreator(int type, UIMoleculeCreator creator);

protected:
    void createFonts();

    std::vector<UIMolecule*> m_molecules;  // owned
    std::vector<UIColumn*> m_columns;      // owned
    UIContainerData* m_definition;
    HWND m_dialog;
    HFONT m_font;
    HFONT m_boldFont;  // owned
    CZString m_caption;
    FeatureServices* m_featureServices;
    UIDataDrivenStringGenerator* m_stringGenerator;
    UIEventProcessor* m_eventProcessor;
    UIServices* m_services;
    ProductData* m_productData;
    int m_width;
    int m_height;
    UIToolTips* m_toolTips;  // owned
    bool m_themeEnabled;
    ListOfFeaturesRef m_features;
    int m_topMargin;
    int m_bottomMargin;
    UIMolecule* m_focusMolecule;
    UIControlIdAllocator m_idAllocator;

private:
    // The row creator of type 63: the container's createCustomMolecule.
    static UIMolecule* CreateCustom(const _UIMoleculeInitStruct& init, int argument);
    // The factory's table, one row per type code 1 to 87 in order
    // (generated from rows/MoleculeFactory.tsv).
    static const UIMoleculeFactoryRow kFactoryRows[];
    static const std::size_t kFactoryRowCount;
};
