#pragma once
// The paper mismatch warnings: a heading and a message made of the job's
// paper and an explanation, shown while the paper the job asks for is not
// loaded where it will be taken from. UIOtPaperMismatchMolecule (type 42)
// warns when no tray holds the job's size, type and colour;
// UIVnNoPushPaperMismatchMolecule (type 41) checks the chosen tray (any tray
// for the automatic one), tells unknown paper, a size and a type mismatch
// apart and offers how to resolve a type mismatch. UI thread only.
#include <vector>
#include "uicomponent/molecules/UICompositeMolecule.h"

class UISummaryControlData;
class UITextControl;
class UIControlData;

class UIPaperMismatchMolecule : public UICompositeMolecule {
public:
    explicit UIPaperMismatchMolecule(const _UIMoleculeInitStruct& init);
    ~UIPaperMismatchMolecule() override;

    void dump() const override;
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // The text lines make it shown (2) even without children.
    int getAvailability() override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Reads the job's paper and the trays and shows or hides the texts.
    virtual void refresh() = 0;

    // The paper's description: the size, the type and the colour the flags
    // ask for (those given), joined by ", ", then a blank and closing.
    CZString describePaper(bool size, bool type, bool colour, int sizeValue, int typeValue, int colourValue,
                           const CZString& closing);

    // Text line index (0 the heading), null when the definition has none.
    UITextControl* getText(size_t index) const { return index < m_texts.size() ? m_texts[index] : nullptr; }

protected:
    struct Paper {
        int size;
        int type;
        int colour;
    };
    FeatureIdWithContext path(const std::vector<int>& features);
    Paper jobPaper();
    // Each tray of "input-trays-col" with its name and paper.
    std::vector<std::pair<int, Paper>> trays();
    // The definition's own text of line index.
    CZString definitionText(size_t index) const;
    void show(size_t index, bool shown);
    void setLine(size_t index, const CZString& text);
    void moveLines(POINT offset);

    std::vector<UITextControl*> m_texts;              // owned
    std::vector<const UIControlData*> m_definitions;  // the page table's
    const UISummaryControlData* m_summary;            // the page table's

private:
    CZString valueText(const FeatureIdWithContext& feature, int value);
    void observe(bool on);
};

class UIOtPaperMismatchMolecule : public UIPaperMismatchMolecule {
public:
    using UIPaperMismatchMolecule::UIPaperMismatchMolecule;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    void refresh() override;
};

class UIVnNoPushPaperMismatchMolecule : public UIPaperMismatchMolecule {
public:
    explicit UIVnNoPushPaperMismatchMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    void setPosition(int x, int y) override;
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void refresh() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The child offering how to resolve a type mismatch; null without one.
    UIMolecule* getResolution() const { return m_resolution; }

private:
    UIMolecule* m_resolution;
};
