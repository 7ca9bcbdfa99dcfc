/*
 * Keeps one shared maker pointer that Make calls through; a later Install replaces it, so data
 * sources made afterwards use the new maker.
 */
#include "uicomponent/datalayer/UIDataSourceHandlers.h"

namespace {

UIDataSourceHandlers::Maker& InstalledMaker() {
    static UIDataSourceHandlers::Maker maker = nullptr;
    return maker;
}

}  // namespace

void UIDataSourceHandlers::Install(Maker maker) { InstalledMaker() = maker; }

UIDataSourceHandlers* UIDataSourceHandlers::Make(ProductData& productData) {
    const Maker maker = InstalledMaker();
    return maker ? maker(productData) : nullptr;
}
