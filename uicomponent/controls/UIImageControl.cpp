#include "uicomponent/controls/UIImageControl.h"

#include "environment/ProductData.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/files/WinFile.h"

namespace {

const WCHAR kPictureProperty[] = u"pIpic";
const UINT kRightToLeftText = 40586;
const UIImageUtility::ImageType kFirstPictureType = 100;
IPicture* const kFailedPicture = reinterpret_cast<IPicture*>(-1);

bool FolderExists(const CZString& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

UIImageControl::UIImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                               bool visible, bool stretch, bool keepOrientation)
    : UIDrawingSurfaceControl(parent, id, services, font, location, size, visible, SS_BITMAP),
      m_stretch(stretch),
      m_picture(nullptr),
      m_keepOrientation(keepOrientation),
      m_rightToLeft(TextResourceLoader::LoadStringW(kRightToLeftText).CompareNoCase(u"HEB") == 0) {}

UIImageControl::~UIImageControl() {
    if (m_hwnd != nullptr && IsWindow(m_hwnd)) ReleasePicture(m_hwnd);
}

void UIImageControl::ReleasePicture(HWND window) {
    IPicture* picture = PictureOf(window);
    if (IsValid(picture)) picture->Release();
    RemovePropW(window, kPictureProperty);
    m_picture = nullptr;
}

IPicture* UIImageControl::PictureOf(HWND window) {
    return static_cast<IPicture*>(GetPropW(window, kPictureProperty));
}

bool UIImageControl::IsValid(IPicture* picture) { return picture != nullptr && picture != kFailedPicture; }

void UIImageControl::setImage(HINSTANCE module, UIImageUtility::ImageType type, int resourceId) {
    if (type < kFirstPictureType || resourceId == 0) return;
    HGLOBAL data = UIImageUtility::ZLoadPictureFromResInt(module, type, MAKEINTRESOURCEW(resourceId));
    SendMessageW(m_hwnd, STM_SETIMAGE, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(data));
}

void UIImageControl::setImage(const ProductData& product, UIImageUtility::ImageType type, const CZString& fileName) {
    if (type < kFirstPictureType) return;
    CZString folder;
    if (!product.GetPath(ProductData::InfoFamPath, folder) || !FolderExists(folder)) return;
    CZString path;
    path.Format(u"%s\\%s", folder.c_str(), fileName.c_str());
    HGLOBAL data = UIImageUtility::ZLoadPictureFromFile(path);
    if (m_rightToLeft) {
        SetWindowLongW(m_hwnd, GWL_EXSTYLE, GetWindowLongW(m_hwnd, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_LAYOUTRTL));
    }
    SendMessageW(m_hwnd, STM_SETIMAGE, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(data));
}

LRESULT UIImageControl::processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // A page destroys its controls' windows before their owners delete them.
    if (message == WM_NCDESTROY) {
        ReleasePicture(window);
        return 0;
    }
    if ((GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP) return 0;
    if (message == STM_SETIMAGE && static_cast<UIImageUtility::ImageType>(wParam) >= kFirstPictureType) {
        m_picture = PictureOf(window);
        if (IsValid(m_picture)) m_picture->Release();
        m_picture = UIImageUtility::ZLoadPicture(reinterpret_cast<HGLOBAL>(lParam), TRUE);
        if (m_picture == nullptr) m_picture = kFailedPicture;
        SetPropW(window, kPictureProperty, m_picture);
        invalidateOnParent(TRUE);
        handled = true;
        return 1;
    }
    m_picture = PictureOf(window);
    if (message == STM_GETIMAGE && IsValid(m_picture)) {
        handled = true;
        return 0;
    }
    return 0;
}

void UIImageControl::draw(HWND window, HDC dc) {
    IPicture* picture = PictureOf(window);
    if (m_keepOrientation && m_rightToLeft) SetLayout(dc, GetLayout(dc) | LAYOUT_BITMAPORIENTATIONPRESERVED);
    if (!IsValid(picture)) return;
    if (m_stretch) {
        const SIZE size = getDimensionInPixels();
        UIImageUtility::ZDrawPicture(dc, 0, 0, size.cx, size.cy, picture, 0);
    } else {
        UIImageUtility::ZDrawPicture(dc, 0, 0, picture, 0);
    }
}
