// Image lists: pictures of one size, each a 32-bit copy and, with ILC_MASK,
// a monochrome mask, drawn with the mask's transparency.
#include <vector>
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinListView.h"

// Each picture's colour copy has its transparent pixels made black, so that
// drawing is the mask ANDed onto the target, then the picture XORed.
struct _IMAGELIST {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    std::vector<HBITMAP> pictures;
    std::vector<HBITMAP> masks;  // with ILC_MASK, one per picture
};

namespace {

// A memory context holding bitmap for as long as it lives.
class SelectedBitmap {
public:
    explicit SelectedBitmap(HBITMAP bitmap) : m_dc(CreateCompatibleDC(nullptr)) {
        if (m_dc != nullptr) m_previous = SelectObject(m_dc, bitmap);
    }
    ~SelectedBitmap() {
        if (m_dc == nullptr) return;
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC dc() const { return m_dc; }
    bool ok() const { return m_dc != nullptr && m_previous != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

// The cx x cy cell at left of source (a colour or monochrome bitmap), as a
// bitmap of bits bits; what lies outside source stays black.
HBITMAP CopyCell(HBITMAP source, int left, int cx, int cy, UINT bits) {
    HBITMAP cell = CreateBitmap(cx, cy, 1, bits, nullptr);
    if (cell == nullptr) return nullptr;
    SelectedBitmap from(source);
    SelectedBitmap to(cell);
    if (!from.ok() || !to.ok() || !BitBlt(to.dc(), 0, 0, cx, cy, from.dc(), left, 0, SRCCOPY)) {
        DeleteObject(cell);
        return nullptr;
    }
    return cell;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) return nullptr;
    auto* list = new _IMAGELIST;
    list->cx = cx;
    list->cy = cy;
    list->masked = (flags & ILC_MASK) != 0;
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (list == nullptr) return FALSE;
    for (HBITMAP picture : list->pictures) DeleteObject(picture);
    for (HBITMAP mask : list->masks) DeleteObject(mask);
    delete list;
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    if (list == nullptr || cx == nullptr || cy == nullptr) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list != nullptr ? static_cast<int>(list->pictures.size()) : 0; }

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    BITMAP shape{};
    if (list == nullptr || image == nullptr || GetObjectW(image, sizeof shape, &shape) != sizeof shape) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const int count = shape.bmWidth / list->cx;
    if (count == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::vector<HBITMAP> pictures, masks;
    auto discard = [&] {
        for (HBITMAP made : pictures) DeleteObject(made);
        for (HBITMAP made : masks) DeleteObject(made);
        return -1;
    };
    for (int i = 0; i < count; ++i) {
        HBITMAP picture = CopyCell(image, i * list->cx, list->cx, list->cy, 32);
        if (picture == nullptr) return discard();
        pictures.push_back(picture);
        if (!list->masked) continue;
        // Without a mask every pixel is opaque (a black mask).
        HBITMAP cellMask = mask != nullptr ? CopyCell(mask, i * list->cx, list->cx, list->cy, 1)
                                           : CreateBitmap(list->cx, list->cy, 1, 1, nullptr);
        if (cellMask == nullptr) return discard();
        masks.push_back(cellMask);
        // The picture black where the mask is white: from monochrome, white
        // takes the target's background colour and black its text colour.
        SelectedBitmap target(picture);
        SelectedBitmap source(cellMask);
        if (!target.ok() || !source.ok()) return discard();
        SetBkColor(target.dc(), RGB(0, 0, 0));
        SetTextColor(target.dc(), RGB(255, 255, 255));
        BitBlt(target.dc(), 0, 0, list->cx, list->cy, source.dc(), 0, 0, SRCAND);
    }
    const int first = static_cast<int>(list->pictures.size());
    list->pictures.insert(list->pictures.end(), pictures.begin(), pictures.end());
    list->masks.insert(list->masks.end(), masks.begin(), masks.end());
    return first;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
    if (list == nullptr || dc == nullptr || index < 0 || index >= static_cast<int>(list->pictures.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SelectedBitmap picture(list->pictures[static_cast<size_t>(index)]);
    if (!picture.ok()) return FALSE;
    if (!list->masked) return BitBlt(dc, x, y, list->cx, list->cy, picture.dc(), 0, 0, SRCCOPY);
    SelectedBitmap mask(list->masks[static_cast<size_t>(index)]);
    if (!mask.ok()) return FALSE;
    // The mask's white keeps the target (all ones), its black clears it.
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    BOOL drawn = BitBlt(dc, x, y, list->cx, list->cy, mask.dc(), 0, 0, SRCAND);
    if (drawn) drawn = BitBlt(dc, x, y, list->cx, list->cy, picture.dc(), 0, 0, SRCINVERT);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    return drawn;
}
