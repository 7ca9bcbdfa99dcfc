#pragma once
// UIDataSourceGateFacts: what the gates of the UI's rule members ask, answered
// from the UI data source's product data and the integration interfaces it
// keeps. Made for one run of rows, during integration or a capability change.
#include "deviceinterface/GateFacts.h"
#include "uicomponent/KqGuiApi.h"

class ProductData;
class SourceDataIntegratorInterfaces;

class KQGUI_API UIDataSourceGateFacts : public GateFacts {
public:
    UIDataSourceGateFacts(ProductData& productData, SourceDataIntegratorInterfaces& integrators)
        : m_productData(productData), m_integrators(integrators) {}

    Product GetProduct() override;
    std::uint64_t GetDriverPdlBits() override;
    bool IsFeatureSupported(const FeatureIdWithContext& path) override;
    bool IsFeatureRequired(const FeatureId& feature) override;
    bool GetInfo(const CZString& key, CZString& value) override;
    bool HasProductFile(const CZString& key) override;
    // The product data's "COLORCAPABLE" is "Color".
    bool IsColorDevice() override;
    bool IsMkIIEngineInUse() override;
    MediaHandler& GetMediaHandler() override;
    bool AllowMonochromeDevmode() override;
    bool AllowColorChangeOnDoc() override;

private:
    ProductData& m_productData;                  // not owned
    SourceDataIntegratorInterfaces& m_integrators;  // not owned
};
