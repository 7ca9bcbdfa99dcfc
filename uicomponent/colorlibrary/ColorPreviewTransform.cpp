#include "uicomponent/colorlibrary/ColorPreviewTransform.h"

#include "utilities/debuggingandexceptions/DebugMessageManager.h"

namespace {

void WriteDebugLine(const CZString& text) {
    // Made on first use and never destroyed, as the other debug writers do.
    static DebugMessageManager* const manager = new DebugMessageManager();
    const DebugMessageCategories categories(DebugCategory::GuiDll);
    DebugMessageCategories second;
    if (!manager->AreMessagesEnabledByConfiguration() || !manager->AllowsMessageWithTheseCategories(categories, second))
        return;
    manager->AddMessage(false, categories, second, ZelorDebugMessage(text, CZString(), 0, CZString(u"cp_adjust_pixels")));
}

}  // namespace

void cp_adjust_pixels(const unsigned char* const source[3], unsigned char* const destination[3], int stride,
                      int count, int rowWidth, int rowPadding, const float*, const float*, const char* const*) {
    WriteDebugLine(CZString(u"cp_adjust_pixels: no colour adjustment is applied in this build; the preview shows "
                            u"the source pixels"));
    if (source == nullptr || destination == nullptr || count <= 0 || rowWidth <= 0) return;
    const unsigned char* in[3] = {source[0], source[1], source[2]};
    unsigned char* out[3] = {destination[0], destination[1], destination[2]};
    for (int pixel = 0; pixel < count; ++pixel) {
        for (int plane = 0; plane < 3; ++plane) {
            *out[plane] = *in[plane];
            in[plane] += stride;
            out[plane] += stride;
        }
        if ((pixel + 1) % rowWidth == 0 && pixel + 1 < count) {
            for (int plane = 0; plane < 3; ++plane) {
                in[plane] += rowPadding;
                out[plane] += rowPadding;
            }
        }
    }
}
