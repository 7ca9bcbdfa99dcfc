#pragma once
// UIImageControl: a surface that shows a picture (BMP, JPEG or GIF bytes
// from a resource or a product file), at its natural size or stretched over
// the control. The picture is kept as the window property "pIpic"; -1 there
// marks one that failed to load, and nothing is painted then.
#include "uicomponent/controls/UIDrawingSurfaceControl.h"
#include "uicomponent/ground/UIImageUtility.h"

class ProductData;

class UIImageControl : public UIDrawingSurfaceControl {
public:
    UIImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size, bool visible,
                   bool stretch, bool keepOrientation);
    ~UIImageControl() override;

    // Types below 100 and resource id 0 do nothing.
    void setImage(HINSTANCE module, UIImageUtility::ImageType type, int resourceId);
    // The file in the product's folder of kind 7; nothing when there is no
    // such folder, and for types below 100.
    void setImage(const ProductData& product, UIImageUtility::ImageType type, const CZString& fileName);

    void draw(HWND window, HDC dc) override;
    // STM_SETIMAGE of type 100 and more takes the picture data (a movable
    // block, the control's from then on).
    LRESULT processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The picture "pIpic" holds: null, a picture, or -1.
    static IPicture* PictureOf(HWND window);
    static bool IsValid(IPicture* picture);

protected:
    // Releases the picture "pIpic" holds and removes the property.
    void ReleasePicture(HWND window);

    bool m_stretch;
    IPicture* m_picture;
    bool m_keepOrientation;
    bool m_rightToLeft;
};
