#pragma once
// PageResources: what every wizard page shares: the banner pictures, the
// references to the window icons and the brand for the about box. A picture
// may be null (none) or kFailedPicture (failed to load); neither is drawn.
#include "platform/gdi/WinPicture.h"
#include "platform/system/WinTypes.h"
#include "platform/windows/WinUser.h"

struct PageResources {
    static inline IPicture* const kFailedPicture = reinterpret_cast<IPicture*>(-1);

    IPicture* topBanner = nullptr;
    IPicture* smallBanner = nullptr;
    HICON* smallIcon = nullptr;
    HICON* largeIcon = nullptr;
    int brand = 0;  // 0 the maker's brand, 1 the affiliated brand
};
