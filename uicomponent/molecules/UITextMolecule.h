#pragma once
// The molecules that show text: UITextBaseMolecule (the bound feature, its
// subscription, availability and state), UITextMolecule (type 16: a fixed
// label, a generated one, or, with an empty label, the string value of its
// feature) and UIHyperlinkTextMolecule (type 17: a link whose URL is read
// once, when it is made, and opened in the browser once for a click and once
// for a double click; only http and https addresses are opened). UI thread
// only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"

class ITextControl;
class UIControlData;
class UIHyperlinkTextControl;
class UITextControl;

class UITextBaseMolecule : public UIMolecule {
public:
    ~UITextBaseMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    virtual void createControl(HWND dialog, HFONT font, HFONT boldFont, const UIControlData& definition, int id,
                               UIToolTips* toolTips) = 0;
    virtual void refreshText() = 0;
    virtual void refreshState() = 0;

    const FeatureIdWithContext& getFeature() const { return m_feature; }
    ITextControl* getTextControl() const { return m_text; }

protected:
    explicit UITextBaseMolecule(const _UIMoleculeInitStruct& init);
    bool isNoFeature() const;

    FeatureIdWithContext m_feature;
    ITextControl* m_text;  // the subclass's control
    bool m_registered;
};

class UITextMolecule : public UITextBaseMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UITextMolecule(const _UIMoleculeInitStruct& init);
    ~UITextMolecule() override;

    void dump() const override;
    void readDefinition() override;
    void createControl(HWND dialog, HFONT font, HFONT boldFont, const UIControlData& definition, int id,
                       UIToolTips* toolTips) override;
    void refreshText() override;
    void refreshState() override;

    UITextControl* getControl() const { return m_control.get(); }

private:
    const UIControlData* m_textDefinition;
    std::unique_ptr<UITextControl> m_control;
};

class UIHyperlinkTextMolecule : public UITextBaseMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIHyperlinkTextMolecule(const _UIMoleculeInitStruct& init);
    ~UIHyperlinkTextMolecule() override;

    // Opens the URL on a click or a double click of the link, draws the link.
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    void readDefinition() override;
    void createControl(HWND dialog, HFONT font, HFONT boldFont, const UIControlData& definition, int id,
                       UIToolTips* toolTips) override;
    void refreshText() override;
    void refreshState() override;

    UIHyperlinkTextControl* getControl() const { return m_control.get(); }
    const CZString& getUrl() const { return m_url; }

private:
    const UIControlData* m_linkDefinition;
    std::unique_ptr<UIHyperlinkTextControl> m_control;
    CZString m_url;
    bool m_clickOpened;  // the last command of the link was a click that opened it
};
