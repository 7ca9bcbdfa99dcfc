#pragma once
// UIPCLPaperTraysMolecule (molecule type 52): edits "pcl-paper-source-col",
// the paper of each PCL paper-source number. Its children (a source list,
// a summary and a paper menu) work on the scratch collection
// "zdrv-ui-pcl-tray-temp-col"; the molecule copies the chosen source's item
// into it when the selection changes and back into the list after every
// edit of it. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIListBoxMolecule;
class UIMenuMolecule;
class UISummaryMolecule;

class UIPCLPaperTraysMolecule : public UICompositeMolecule {
public:
    explicit UIPCLPaperTraysMolecule(const _UIMoleculeInitStruct& init);
    ~UIPCLPaperTraysMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    bool hasSideImage() override;
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    bool validate() override;
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The scratch collection copies the selected source's item, or holds
    // the defaults and the selected number when no item carries it.
    void loadSelectedSource();
    // The selected source's item copies the scratch collection; an item is
    // appended when none carries the number.
    void storeSelectedSource();

    UIListBoxMolecule* getSourceList() const { return m_sourceList; }
    UISummaryMolecule* getSummary() const { return m_summary; }
    UIMenuMolecule* getPaperMenu() const { return m_paperMenu; }

private:
    void observeScratch(bool on);
    // The item of "pcl-paper-source-col" carrying the selected number; -1
    // for none.
    int findSource();

    UIListBoxMolecule* m_sourceList;
    UISummaryMolecule* m_summary;
    UIMenuMolecule* m_paperMenu;
};
