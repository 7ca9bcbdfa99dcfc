// DeviceDiscoveryUIMolecule: the owner-drawn entries of the three lists (a
// printer picture with its status badge, the text lines of the sort order,
// the capability text, toner and tray icons), the bitmap buttons, and the
// tooltips of an entry's picture, toner and trays.
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"

#include "environment/ProductData.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "uicomponent/discovery/DeviceListElement.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/controls/WinListBox.h"

namespace {

constexpr int kLineHeight = 13;
constexpr int kPictureSize = 48;
constexpr int kIconSize = 16;
constexpr int kEntryHeightMore = 108;
constexpr int kEntryHeightLess = 48;

// Bitmaps.
constexpr int kMakerPicture = 349;
constexpr int kOtherPicture = 351;
constexpr int kBadgeError = 391;
constexpr int kBadgeReady = 392;
constexpr int kTonerBlack = 361;
constexpr int kTonerCyan = 368;
constexpr int kTonerMagenta = 375;
constexpr int kTonerYellow = 382;
constexpr int kTrayBitmaps[] = {395, 402, 409, 416, 423, 430};

// Texts.
constexpr UINT kEntryTextUsb = 278;
constexpr UINT kTextStatusLine = 218;
constexpr UINT kTextReady = 282;
constexpr UINT kTextError = 11024;
constexpr UINT kTextStatusUnknown = 34598;
constexpr UINT kTextLevelOk = 191;
constexpr UINT kTextLevelLow = 605;
constexpr UINT kTextLevelEmpty = 399;
constexpr UINT kTextTrayShort = 612;
constexpr UINT kTextTrayLong = 1647;

CZString EntryText(UINT id) { return TextResourceLoader::LoadStringW(id); }

void Line(HDC dc, int x, int y, const CZString& text) {
    ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.GetLength()), nullptr);
}

void DrawBitmap(int id, HDC dc, int x, int y, int width, int height) {
    HBITMAP bitmap = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(id));
    if (bitmap == nullptr) return;
    UIImageUtility::TransBlt(bitmap, dc, static_cast<DWORD>(x), static_cast<DWORD>(y), static_cast<DWORD>(width),
                             static_cast<DWORD>(height));
    DeleteObject(bitmap);
}

CZString AddressText(DeviceListElement* element) {
    const CZString address = element->GetAddress();
    if (!address.IsEmpty()) return address;
    return element->GetDiscoveryType() == DiscoveredDevice::USB ? EntryText(kEntryTextUsb) : CZString();
}

// One toner line of a tooltip, by the toner text (608 to 611) and the level.
CZString FormatTonerLevelText(UINT tonerText, int level) {
    static const struct {
        UINT toner;
        UINT colour;
    } kColours[] = {{608, 209}, {609, 210}, {610, 219}, {611, 206}};
    const CZString format = EntryText(tonerText);
    CZString line;
    if (level == -3 || level == -2) {
        for (const auto& entry : kColours) {
            if (entry.toner != tonerText) continue;
            line = EntryText(entry.colour);
            line += u":  ";
            line += EntryText(level == -3 ? 191 : 40055);
        }
        return line;
    }
    if (level == -1) return line;
    CZString asText = format;
    asText.Replace(u"%d%%", u"%s");
    if (level == 100) {
        line.Format(asText.c_str(), EntryText(394).c_str());
    } else if (level == 0) {
        line.Format(asText.c_str(), EntryText(398).c_str());
    } else if (level >= 1 && level <= 24) {
        CZString low;
        low.Format(EntryText(42402).c_str(), level);
        line.Format(asText.c_str(), low.c_str());
    } else {
        line.Format(format.c_str(), level);
    }
    return line;
}

// The model facts that the tray texts depend on, read from the product data.
class DiscoveryProductFacts : public ProductStringFacts {
public:
    explicit DiscoveryProductFacts(const ProductData& product) : m_product(product) {}
    int GetControllerFamily() const override { return m_product.GetControllerFamily(); }
    CZString GetProductUniqueId() const override { return m_product.GetPrinterProductUniqueId(); }
    CZString GetModelNumber() const override { return CZString(); }
    bool IsProductDataKeyBlank(const CZString& key) const override {
        CZString value = m_product.GetInfo(key);
        value.TrimLeft();
        return value.IsEmpty();
    }
    double GetPlatformVersion() const override { return m_product.GetPlatformVersion(); }

private:
    const ProductData& m_product;
};

void Join(CZString& text, const CZString& line) {
    if (line.IsEmpty()) return;
    if (!text.IsEmpty()) text += u"\n";
    text += line;
}

}  // namespace

UIListBoxControl* DeviceDiscoveryUIMolecule::ListOfId(int id) const {
    switch (id) {
        case kMyPrintersListId:
            return m_myPrintersList.get();
        case kDiscoveryListId:
            return m_discoveryList.get();
        case kManualSearchListId:
            return m_manualSearchList.get();
        default:
            return nullptr;
    }
}

const _ViewData* DeviceDiscoveryUIMolecule::ViewDataOfList(int id) const {
    switch (id) {
        case kMyPrintersListId:
            return &m_myPrintersViewData;
        case kDiscoveryListId:
            return &m_discoveryViewData;
        case kManualSearchListId:
            return &m_manualViewData;
        default:
            return nullptr;
    }
}

int DeviceDiscoveryUIMolecule::HandleOwnerDrawMessage(int& handled, HWND, unsigned message, WPARAM,
                                                      LPARAM lParam) {
    if (message == WM_DRAWITEM && lParam != 0) {
        const DRAWITEMSTRUCT& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (ButtonDrawItem(item) || ListDrawItem(item)) {
            handled = 1;
            return 1;
        }
        return 0;
    }
    if (message == WM_MEASUREITEM && lParam != 0) {
        MEASUREITEMSTRUCT& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const _ViewData* view = ViewDataOfList(static_cast<int>(measure.CtlID));
        if (view == nullptr || measure.CtlType != ODT_LISTBOX) return 0;
        measure.itemHeight = view->more ? kEntryHeightMore : kEntryHeightLess;
        handled = 1;
        return 1;
    }
    return 0;
}

bool DeviceDiscoveryUIMolecule::ButtonDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_BUTTON) return false;
    UIBitmapButtonControl* button =
        reinterpret_cast<UIBitmapButtonControl*>(GetWindowLongPtrW(item.hwndItem, GWLP_USERDATA));
    if (button != nullptr) button->Draw(item);
    return true;
}

bool DeviceDiscoveryUIMolecule::NameLineText(DeviceListElement* element, int flags, bool bold, CZString& text) {
    const CZString custom = element->GetCustomName();
    const CZString system = element->GetSystemName();
    if (flags == 3) {
        if (custom.IsEmpty() && system.IsEmpty()) return false;
        text = custom.IsEmpty() ? system : custom;
        return true;
    }
    if (flags == 7 && custom.IsEmpty() && system.IsEmpty()) return false;
    text = system;
    if (text.IsEmpty()) {
        const CZString model = element->GetModel();
        text = bold && model.IsEmpty() ? CZString(u"<Name Not Available>") : model;
    }
    return true;
}

CZString DeviceDiscoveryUIMolecule::AddressLineText(DeviceListElement* element) {
    const CZString dns = element->GetDnsName();
    const CZString address = element->GetAddress();
    if (dns.IsEmpty()) return AddressText(element);
    CZString text = dns;
    if (!address.IsEmpty()) text += u" (" + address + u")";
    return text;
}

int DeviceDiscoveryUIMolecule::ComposeTextLines(DeviceListElement* element, const _ViewData& view,
                                                std::vector<EntryLine>& lines) {
    lines.clear();
    int count = 0;
    const bool more = view.more;
    auto put = [&lines](const CZString& text, bool bold) { lines.push_back(EntryLine{text, bold}); };
    auto customLine = [&]() {
        const CZString custom = element->GetCustomName();
        if (custom.IsEmpty()) return;
        put(custom, false);
        ++count;
    };
    auto nameLine = [&](int flags, bool bold) {
        CZString text;
        if (!NameLineText(element, flags, bold, text)) return false;
        put(text, bold);
        return true;
    };
    auto locationLine = [&](bool condition) {
        const CZString location = element->GetLocation();
        if (!condition || location.IsEmpty()) return;
        put(location, false);
        ++count;
    };
    CZString capability;
    const int capabilityLines = more ? element->BuildCapabilityText(capability) : 0;
    switch (view.sortOrder) {
        case SORT_DEFAULT: {
            const CZString custom = element->GetCustomName();
            if (!custom.IsEmpty()) {
                put(custom, true);
                ++count;
            }
            nameLine(6, custom.IsEmpty());
            put(AddressLineText(element), false);
            count += 2;
            locationLine(more || count < 3);
            break;
        }
        case SORT_CUSTOM_NAME:
            put(element->GetCustomName(), true);
            nameLine(6, false);
            put(AddressLineText(element), false);
            count = 3;
            locationLine(more);
            break;
        case SORT_MODEL:
            put(element->GetModel(), true);
            count = 1;
            if (nameLine(3, false)) ++count;
            put(AddressLineText(element), false);
            ++count;
            locationLine(more || count < 3);
            break;
        case SORT_DNS_NAME:
        case SORT_ADDRESS: {
            customLine();
            nameLine(6, false);
            ++count;
            const CZString address = AddressText(element);
            const CZString dns = element->GetDnsName();
            const bool byDns = view.sortOrder == SORT_DNS_NAME;
            put(byDns ? dns : address, true);
            ++count;
            const CZString second = byDns ? address : dns;
            if ((more || count < 3) && !second.IsEmpty()) {
                put(second, false);
                ++count;
            }
            locationLine((more && capabilityLines + count < 6) || count < 3);
            break;
        }
        case SORT_LOCATION:
            customLine();
            nameLine(7, false);
            put(element->GetLocation(), true);
            count += 2;
            if (more || count < 3) {
                put(AddressLineText(element), false);
                ++count;
            }
            break;
        case SORT_DEVICE_STATE:
            customLine();
            nameLine(6, false);
            put(AddressLineText(element), false);
            count += 2;
            locationLine(more || count < 3);
            break;
        case SORT_SYSTEM_NAME:
            customLine();
            put(element->GetSystemName(), true);
            put(AddressLineText(element), false);
            count += 2;
            locationLine(more || count < 3);
            break;
        default:  // SORT_NONE and anything unknown: no text
            return 0;
    }
    if (more && !capability.IsEmpty()) {
        const int split = capability.Find(u'\n');
        if (split < 0) {
            put(capability, false);
            ++count;
        } else {
            put(capability.Left(split), false);
            put(capability.Mid(split + 1), false);
            count += 2;
        }
    }
    return count;
}

int DeviceDiscoveryUIMolecule::DrawTextItems(const DRAWITEMSTRUCT& item, DeviceListElement* element,
                                             const _ViewData& view) {
    std::vector<EntryLine> lines;
    const int count = ComposeTextLines(element, view, lines);
    const int x = item.rcItem.left + 50;
    int y = item.rcItem.top + 6;
    for (const EntryLine& line : lines) {
        HGDIOBJ previous = line.bold && m_boldFont != nullptr ? SelectObject(item.hDC, m_boldFont) : nullptr;
        Line(item.hDC, x, y, line.text);
        if (previous != nullptr) SelectObject(item.hDC, m_dialogFont != nullptr ? m_dialogFont : previous);
        y += kLineHeight;
    }
    return count;
}

int DeviceDiscoveryUIMolecule::IconBitmapFor(int baseBitmap, int level) {
    if (level == -3) level = 100;
    return baseBitmap + (level >= 1) + (level >= 25) + (level >= 50) + (level >= 75) + (level == 100) + (level == -1);
}

bool DeviceDiscoveryUIMolecule::ShowTonerOrTrayIcon(int level, const DRAWITEMSTRUCT& item, int baseBitmap, int row,
                                                    int& offset, RECT& hit) {
    const int id = IconBitmapFor(baseBitmap, level);
    HBITMAP bitmap = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(id));
    if (bitmap == nullptr) return false;
    const int x = item.rcItem.left + 50 + offset;
    const int y = item.rcItem.top + row * kLineHeight + 12;
    UIImageUtility::TransBlt(bitmap, item.hDC, static_cast<DWORD>(x), static_cast<DWORD>(y), kIconSize, kIconSize);
    DeleteObject(bitmap);
    if (hit.left == -1) {
        hit.left = x;
        hit.top = y;
        hit.bottom = y + kIconSize;
    }
    hit.right = x + kIconSize;
    return true;
}

bool DeviceDiscoveryUIMolecule::ListDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_LISTBOX) return false;
    _UIOptionDataStruct* data = reinterpret_cast<_UIOptionDataStruct*>(item.itemData);
    const _ViewData* view = ViewDataOfList(static_cast<int>(item.CtlID));
    if (data == nullptr || data->element == nullptr || view == nullptr || item.itemID == static_cast<UINT>(-1)) {
        return false;
    }
    DeviceListElement* element = data->element;
    data->enabled = element->IsReachable();
    HDC dc = item.hDC;
    const RECT& rect = item.rcItem;
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        COLORREF oldText = GetTextColor(dc);
        COLORREF oldBack = 0;
        bool coloured = false;
        if (!data->enabled || !IsWindowEnabled(item.hwndItem)) {
            oldText = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            oldBack = SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            coloured = true;
        } else if (item.itemState & ODS_SELECTED) {
            oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            coloured = true;
        }
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, u"", 0, nullptr);
        HGDIOBJ previousFont = m_dialogFont != nullptr ? SelectObject(dc, m_dialogFont) : nullptr;
        const int row = DrawTextItems(item, element, *view);

        HBITMAP picture = element->LoadPrinterPicture(data->enabled);
        if (picture != nullptr) {
            UIImageUtility::TransBlt(picture, dc, static_cast<DWORD>(rect.left), static_cast<DWORD>(rect.top),
                                     kPictureSize, kPictureSize);
            DeleteObject(picture);
        } else {
            const int base = element->IsMakerDevice() ? kMakerPicture : kOtherPicture;
            DrawBitmap(base + (data->enabled ? 0 : 1), dc, rect.left, rect.top, kPictureSize, kPictureSize);
        }
        const bool known = element->IsReachable() && element->IsProductDataValid();
        if (known) {
            const INT32 state = element->GetDeviceState();
            const int badge = state == DeviceListElement::kStateReady || state == DeviceListElement::kStateWarning
                                  ? kBadgeReady
                                  : state == DeviceListElement::kStateError ? kBadgeError : 0;
            if (badge != 0) DrawBitmap(badge, dc, rect.left + 2, rect.top + 30, kIconSize, kIconSize);
        }
        RECT toner{-1, -1, -1, -1};
        RECT trays{-1, -1, -1, -1};
        if (view->more && known) {
            int offset = 0;
            if (element->IsColorDevice()) {
                bool any = false;
                const struct {
                    int level;
                    int bitmap;
                } colours[] = {{element->GetCyanLevel(), kTonerCyan},
                               {element->GetMagentaLevel(), kTonerMagenta},
                               {element->GetYellowLevel(), kTonerYellow},
                               {element->GetBlackLevel(), kTonerBlack}};
                for (const auto& colour : colours) {
                    if (colour.level < 0) continue;
                    if (ShowTonerOrTrayIcon(colour.level, item, colour.bitmap, row, offset, toner)) {
                        offset += 18;
                        any = true;
                    }
                }
                if (any) offset += 5;
            } else if (element->GetBlackLevel() >= 0) {
                if (ShowTonerOrTrayIcon(element->GetBlackLevel(), item, kTonerBlack, row, offset, toner)) {
                    offset += 18 + 5;
                }
            }
            const INT32 trayCount = element->GetTrayCount();
            for (INT32 i = 0; i < trayCount; ++i) {
                const int base = kTrayBitmaps[i < 6 ? i : 5];
                if (ShowTonerOrTrayIcon(element->GetTrayLevel(i), item, base, row, offset, trays)) offset += 18;
            }
        }
        element->SetTonerIconRect(toner);
        element->SetTrayIconRect(trays);
        if (previousFont != nullptr) SelectObject(dc, previousFont);
        if (coloured) {
            SetTextColor(dc, oldText);
            SetBkColor(dc, oldBack);
        }
    }
    if (item.itemAction == ODA_FOCUS || (item.itemState & ODS_FOCUS)) {
        DrawFocusRect(dc, &rect);
    } else {
        MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
        LineTo(dc, rect.right, rect.bottom - 1);
    }
    return true;
}

CZString DeviceDiscoveryUIMolecule::GenerateFullTooltip(DeviceListElement* element) {
    CZString tip;
    Join(tip, element->GetCustomName());
    Join(tip, element->GetSystemName());
    Join(tip, element->GetModel());
    const CZString dns = element->GetDnsName();
    const CZString address = element->GetAddress();
    CZString addressLine = dns;
    if (!dns.IsEmpty()) {
        if (!address.IsEmpty()) addressLine += u" (" + address + u")";
    } else {
        addressLine = AddressText(element);
    }
    Join(tip, addressLine);
    Join(tip, element->GetLocation());
    CZString capability;
    element->BuildCapabilityText(capability);
    Join(tip, capability);
    const INT32 state = element->GetDeviceState();
    const UINT word = state == DeviceListElement::kStateReady || state == DeviceListElement::kStateWarning
                          ? kTextReady
                          : state == DeviceListElement::kStateError ? kTextError : kTextStatusUnknown;
    CZString status;
    status.Format(EntryText(kTextStatusLine).c_str(), EntryText(word).c_str());
    if (!status.IsEmpty()) {
        Join(tip, status);
        Join(tip, GenerateTonerTooltip(element));
        Join(tip, GenerateTrayTooltip(element));
    }
    return tip;
}

CZString DeviceDiscoveryUIMolecule::GenerateTonerTooltip(DeviceListElement* element) {
    const INT32 state = element->GetDeviceState();
    if (state != DeviceListElement::kStateReady && state != DeviceListElement::kStateWarning &&
        state != DeviceListElement::kStateError) {
        return CZString();
    }
    CZString tip;
    Join(tip, FormatTonerLevelText(608, element->GetCyanLevel()));
    Join(tip, FormatTonerLevelText(609, element->GetMagentaLevel()));
    Join(tip, FormatTonerLevelText(610, element->GetYellowLevel()));
    Join(tip, FormatTonerLevelText(611, element->GetBlackLevel()));
    return tip;
}

CZString DeviceDiscoveryUIMolecule::GenerateTrayTooltip(DeviceListElement* element) {
    const INT32 state = element->GetDeviceState();
    if (state != DeviceListElement::kStateReady && state != DeviceListElement::kStateWarning &&
        state != DeviceListElement::kStateError) {
        return CZString();
    }
    const CZString objectId = element->GetSystemObjectId();
    ProductData product;
    product.Initialize(m_printerHandle, objectId, ProductData::ModelTypeSysObjectId, CZString());
    const DiscoveryProductFacts facts(product);
    const ProductStringLoader strings(facts);
    auto valueText = [&strings](int value) {
        return value == 5001 || value >= 10146 ? CZString() : strings.GetStringForValue(value);
    };
    CZString tip;
    for (const DeviceStatus::_TrayState& tray : element->GetTrays()) {
        const CZString name = strings.GetStringForValue(tray.tray);
        const int level = tray.level;
        CZString levelWord;
        if (level == 100 || level == -3) {
            levelWord = EntryText(kTextLevelOk);
        } else if (level == 10) {
            levelWord = EntryText(kTextLevelLow);
        } else if (level == 0) {
            levelWord = EntryText(kTextLevelEmpty);
        } else if (level > 100 || level < 0) {
            levelWord = EntryText(kTextError);
        } else {
            levelWord.Format(u"%d%%", level);
        }
        const CZString size = valueText(tray.mediaSize);
        CZString type = tray.mediaName;
        if (type.IsEmpty()) type = valueText(tray.mediaType);
        CZString line;
        line.Format(EntryText(size.IsEmpty() && type.IsEmpty() ? kTextTrayShort : kTextTrayLong).c_str(),
                    name.c_str(), levelWord.c_str(), size.c_str(), type.c_str());
        Join(tip, line);
    }
    return tip;
}

void DeviceDiscoveryUIMolecule::ProcessListBoxMouseMove(int x, int y) {
    UIListBoxControl* list = m_context == PSC_MY_PRINTERS           ? m_myPrintersList.get()
                             : m_context == PSC_DISCOVERED_PRINTERS ? m_discoveryList.get()
                             : m_context == PSC_MANUAL_SEARCH       ? m_manualSearchList.get()
                                                                    : nullptr;
    if (list == nullptr || !m_toolTips) return;
    const _ViewData& view = ViewDataOf(m_context);
    const int height = view.more ? kEntryHeightMore : kEntryHeightLess;
    const int index = list->getTopIndex() + y / height;
    const int inEntry = y % height;
    HWND window = list->UIControl::getHwnd();
    auto setTip = [&](const CZString& text, int kind) {
        if (m_tipItemIndex == index && m_tipKind == kind) return;
        m_toolTips->UpdateTipMessage(window, TextResourceLoader::GetInstance(), text.c_str());
        m_tipItemIndex = index;
        m_tipKind = kind;
    };
    if (index < list->getCount()) {
        const LRESULT raw = SendMessageW(window, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        const _UIOptionDataStruct* data =
            raw == 0 || raw == LB_ERR ? nullptr : reinterpret_cast<const _UIOptionDataStruct*>(raw);
        DeviceListElement* element = data != nullptr ? data->element : nullptr;
        if (x <= kPictureSize && inEntry <= kPictureSize) {
            if (element != nullptr) {
                if (!(m_tipItemIndex == index && m_tipKind == 1)) setTip(GenerateFullTooltip(element), 1);
                return;
            }
        }
        if (element != nullptr) {
            const POINT at{x, y};
            const RECT toner = element->GetTonerIconRect();
            const RECT trays = element->GetTrayIconRect();
            auto inside = [&at](const RECT& r) {
                return r.left != -1 && at.x >= r.left && at.x <= r.right && at.y >= r.top && at.y <= r.bottom;
            };
            if (inside(toner)) {
                if (!(m_tipItemIndex == index && m_tipKind == 2)) setTip(GenerateTonerTooltip(element), 2);
                return;
            }
            if (inside(trays)) {
                if (!(m_tipItemIndex == index && m_tipKind == 3)) setTip(GenerateTrayTooltip(element), 3);
                return;
            }
        }
    }
    m_toolTips->UpdateTipMessage(window, TextResourceLoader::GetInstance(), u"");
    m_tipItemIndex = -1;
    m_tipKind = 0;
}
