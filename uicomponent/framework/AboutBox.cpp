#include "uicomponent/framework/AboutBox.h"

#include <cstring>
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIDrawTextControl.h"
#include "uicomponent/controls/UIImageControl.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"

namespace {

const int kAboutTemplate = 113;
const UINT kAboutTitleText = 458;
const UINT kAboutCloseText = 207;
const int kAboutCloseButton = 2;
const UIImageUtility::ImageType kAboutGifType = 103;
const int kAboutPictures[] = {11364, 11528};
const LONG kTextLeft = 10;
const LONG kTextWidth = 310;
const LONG kTitleBottom = 98;
const LONG kLinesBottom = 187;
const COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

AboutBox::AboutBox(HWND parent) : parentWindow(parent) {}

AboutBox::AboutBox(const AboutBox& other) : parentWindow(other.parentWindow) {}

AboutBox& AboutBox::operator=(const AboutBox& other) {
    if (this != &other) {
        DeleteControls();
        parentWindow = other.parentWindow;
    }
    return *this;
}

AboutBox::~AboutBox() { DeleteControls(); }

void AboutBox::DeleteControls() {
    delete pictureControl;
    pictureControl = nullptr;
    for (UIDrawTextControl* control : textControls) delete control;
    textControls.clear();
}

void AboutBox::Display(const _AboutBoxParameters& given) {
    parameters = &given;
    DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kAboutTemplate), parentWindow,
                    &AboutBox::AboutBoxDlgProcedure, reinterpret_cast<LPARAM>(this));
    DeleteControls();
    parameters = nullptr;
}

INT_PTR AboutBox::AboutBoxDlgProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    auto* self = reinterpret_cast<AboutBox*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    return self != nullptr ? self->AboutBoxDlgHandler(dialog, message, wParam, lParam) : 0;
}

INT_PTR AboutBox::AboutBoxDlgHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, kAboutCloseButton);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == kAboutCloseButton && HIWORD(wParam) == 0) {
                EndDialog(dialog, kAboutCloseButton);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            // The controls' windows go with the dialog.
            DeleteControls();
            return FALSE;
        default:
            return FALSE;
    }
}

void AboutBox::OnInitDialog(HWND dialog) {
    SetWindowTextW(dialog, TextResourceLoader::LoadStringW(kAboutTitleText).c_str());
    SetDlgItemTextW(dialog, kAboutCloseButton, TextResourceLoader::LoadStringW(kAboutCloseText).c_str());
    services.getDialogConversion().initDialogConversions(dialog);
    font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    DeleteControls();

    pictureControl = new UIImageControl(dialog, kPictureId, services, font, POINT{0, 0}, SIZE{330, 196}, true, false,
                                        false);
    if (parameters->picture < 2) {
        pictureControl->setImage(GetUIDllModuleHandle(), kAboutGifType, kAboutPictures[parameters->picture]);
    }

    AddText(dialog, parameters->title, 24, true, true, kTitleBottom);
    LONG top = kLinesBottom;
    if (parameters->lines != nullptr) {
        for (auto line = parameters->lines->rbegin(); line != parameters->lines->rend(); ++line) {
            top -= AddText(dialog, *line, 9, false, false, top);
        }
    }
    // Placed at its own height first, then centred in the gap between the
    // title and the lines.
    const int height = AddText(dialog, parameters->subtitle, 10, true, true, kTitleBottom);
    UIDrawTextControl* subtitle = textControls.back();
    subtitle->setLocation(POINT{kTextLeft, kTitleBottom + (top - height - kTitleBottom) / 2}, false);
}

int AboutBox::AddText(HWND dialog, const CZString& text, int points, bool bold, bool singleLine, int bottom) {
    LOGFONTW description;
    std::memset(&description, 0, sizeof description);
    HDC screen = GetDC(nullptr);
    description.lfHeight = -(points * GetDeviceCaps(screen, LOGPIXELSY) / 72);
    ReleaseDC(nullptr, screen);
    description.lfWeight = bold ? FW_BOLD : 400;
    const WCHAR face[] = u"Arial";
    std::memcpy(description.lfFaceName, face, sizeof face);
    const int id = kFirstTextId + static_cast<int>(textControls.size());
    auto* control = new UIDrawTextControl(dialog, id, services, &description, POINT{kTextLeft, bottom},
                                          SIZE{kTextWidth, 1});
    textControls.push_back(control);
    control->setText(text);
    control->setTextColor(kWhite);
    control->setBackgroundMode(TRANSPARENT);
    control->setSingleLine(singleLine);
    const int height = control->getTextHeightInDialogUnits();
    control->setSize(SIZE{kTextWidth, height}, false);
    control->setLocation(POINT{kTextLeft, bottom - height}, false);
    return height;
}
