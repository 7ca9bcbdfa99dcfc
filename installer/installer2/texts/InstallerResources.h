#pragma once
// The driver installer's resources: its icons and banner pictures, drawn in
// resources/Pictures.txt and registered by the program at its start.
#include "platform/system/WinTypes.h"

// The window class's small icon.
inline constexpr WORD kSmallIconResource = 5;
// The pages' window icon (at 32 x 32).
inline constexpr WORD kInstallerIconResource = 10001;
// GIF pictures of the resource type "BINARY": the top banners of the maker's
// and the affiliated brand (398 pixels wide) and the small banner (300).
inline constexpr WORD kTopBannerResource = 20001;
inline constexpr WORD kSmallBannerResource = 20002;
inline constexpr WORD kAffiliatedTopBannerResource = 20003;
// The invalid-printer page's warning picture and the options page's picture.
inline constexpr WORD kWarningPictureResource = 20011;
// The finish page's icons: success (the succeeded printer) and failure (the
// warning).
inline constexpr WORD kFinishSucceededPictureResource = 20010;
inline constexpr WORD kFinishFailedPictureResource = 20011;
inline constexpr WORD kOptionsPictureResource = 20012;

// The progress page's animation (two frames of 200 ms), its step states
// (in progress, done, failed) and its overall states (installing,
// succeeded; failed is the warning picture).
inline constexpr WORD kProgressAnimationResource = 20005;
inline constexpr WORD kStepRunningPictureResource = 20006;
inline constexpr WORD kStepDonePictureResource = 20007;
inline constexpr WORD kStepFailedPictureResource = 20008;
inline constexpr WORD kInstallingPictureResource = 20009;
inline constexpr WORD kSucceededPictureResource = 20010;

// The pages' dialog templates (dialogs/Installer.dlg).
inline constexpr WORD kLicenseDialog = 100;
inline constexpr WORD kSearchDialog = 101;
inline constexpr WORD kProgressDialog = 102;
inline constexpr WORD kFinishDialog = 103;
inline constexpr WORD kOptionsDialog = 104;
inline constexpr WORD kWebInstallDialog = 105;
inline constexpr WORD kInfoForwardingDialog = 107;
inline constexpr WORD kContactLocationDialog = 108;
inline constexpr WORD kInvalidPrinterDialog = 109;

// Generated from resources/ (scripts/embed_resource.py).
void RegisterInstallerResources(HMODULE module);
// Generated from dialogs/ (scripts/gen_dialogs.py).
void RegisterDialogTemplatesInstaller(HINSTANCE module);
