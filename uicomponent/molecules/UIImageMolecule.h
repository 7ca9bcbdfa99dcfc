#pragma once
// UIImageMolecule (type 18): one or more pictures with an optional caption
// above or centred below them. A picture shows a fixed resource of the
// library (selector 0) or follows the current settings: the printer
// picture and its tray and output overlays (selectors 4 to 6, the product's
// GIF files) or a resource the image requester chooses (other selectors).
// Those come from the image requester (UIImageRequester), or from the
// picture source a test installs in its place. A clickable picture runs its action (UIPictureAction). UI thread
// only.
#include <vector>
#include "uicomponent/framework/UIMolecule.h"

class UIControlData;
class UIImageControl;
class UITextControl;

class UIImageMolecule : public UIMolecule {
public:
    // Where the pictures that follow the settings come from.
    class PictureSource {
    public:
        virtual ~PictureSource();
        // The resource id of the picture for the definition's selector and
        // the current settings; 0 for none.
        virtual int requestImage(const UIControlData& picture, const ListOfFeaturesRef& features) = 0;
        // The product image file of selector 4 (the printer), 5 (the tray
        // overlay) or 6 (the output overlay); empty for none.
        virtual CZString printerPictureFile(int selector) = 0;
    };
    // The source every image molecule asks from now on instead of the image
    // requester (none: null); the previous one is returned. Not owned.
    static PictureSource* replacePictureSource(PictureSource* source);
    // Null until one is given.
    static PictureSource* getPictureSource();

    explicit UIImageMolecule(const _UIMoleculeInitStruct& init);
    ~UIImageMolecule() override;
    // The factory's creator of type 18.
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    // The popups (actions 25 and 26) and sheets (35) the pictures open.
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The click of picture index, over parent.
    void runImageAction(size_t index, HWND parent);
    // Every picture as its selector and the current settings say.
    void refreshImages();
    // The enabled and shown state of the followed features.
    void updateState();

    const std::vector<UIImageControl*>& getPictures() const { return m_pictures; }
    UITextControl* getCaption() const { return m_caption; }

private:
    bool pictureFeatureUnsupported();
    // The requester's printer picture (4) or overlay (5 tray, 6 output).
    CZString printerPictureFile(int selector);
    bool jobTrackerReachable();

    UITextControl* m_caption;               // owned
    std::vector<UIImageControl*> m_pictures;  // owned, one per definition
    const UIControlData* m_captionDefinition;
    std::vector<const UIControlData*> m_pictureDefinitions;
    std::vector<FeatureIdWithContext> m_followed;
    bool m_captionBelow;
    int m_captionHeight;
    int m_pictureWidth;
    int m_pictureHeight;
    int m_resourceId;
    bool m_registered;
};
