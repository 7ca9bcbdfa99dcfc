#pragma once
// The seeded queues' printer pictures (tests/kqgui/pictures/FamilyPrinters.*):
// a test puts them where the queue's product data names them, as a product
// cabinet carries them, and the printer picture above the pages shows them.
#include <gtest/gtest.h>

#include <string>
#include "environment/ProductData.h"
#include "uicomponent/framework/UIDllMain.h"
#include "tests/support/TestSupport.h"
#include "platform/windows/WinResource.h"

// The mimic pictures and the seeded queues' printer pictures, carried by the
// test program as resources of type "MIMIC".
void RegisterMimicPictures(HMODULE module);

namespace kqguitest {

// A picture or mapping file carried by the test program; empty when none.
inline std::string MimicResource(const char16_t* name) {
    HRSRC found = FindResourceW(GetUIDllModuleHandle(), name, u"MIMIC");
    if (found == nullptr) return std::string();
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(GetUIDllModuleHandle(), found)));
    return std::string(bytes, SizeofResource(GetUIDllModuleHandle(), found));
}

// Writes the printer's pictures into the product's family folder and its
// mimic mapping file where the product data names it.
inline void SeedPrinterPictures(ProductData& product) {
    RegisterMimicPictures(GetUIDllModuleHandle());
    CZString folder, mapping;
    ASSERT_TRUE(product.GetPath(ProductData::InfoFamPath, folder));
    ASSERT_TRUE(product.GetPath(ProductData::InfoPmm, mapping));
    for (const char16_t* name :
         {u"FamilyPrinter", u"OverlayBypass", u"OverlayTray1", u"OverlayTray2", u"OverlayTray3", u"OverlayTray4",
          u"OverlayTop", u"OverlayCenter", u"OverlayRightTop", u"OverlayRightMiddle", u"OverlayRightBottom"}) {
        const std::string bytes = MimicResource(name);
        ASSERT_FALSE(bytes.empty()) << kqtest::N(name);
        kqtest::PutFile(std::u16string(folder.c_str()) + u"\\" + name + u".gif", bytes);
    }
    const std::string map = MimicResource(u"FamilyPrinterMapping");
    ASSERT_FALSE(map.empty());
    kqtest::PutFile(std::u16string(mapping.c_str()), map);
}

}  // namespace kqguitest
