#pragma once
// UIDataSourceGateFacts: what the gates of the UI's rule members ask, answered
// from the UI data source's product data, its printer's driver and the
// integration interfaces it keeps. Made for one run of rows, during
// integration, a capability change or an event; the driver's language is
// read once per object.
#include <optional>
#include "deviceinterface/GateFacts.h"
#include "uicomponent/ground/KqGuiApi.h"

class ProductData;
class SourceDataIntegratorInterfaces;

class UIDataSourceGateFacts : public GateFacts {
public:
    // INTEGRATORS may be null (none kept yet): nothing is supported then, and
    // a media-size condition throws.
    UIDataSourceGateFacts(ProductData& productData, SourceDataIntegratorInterfaces* integrators,
                          DataModelIds::tagValueEnum defaultFamily = DataModelIds::VALUE_ANY,
                          bool pageOverrides = false)
        : m_productData(productData), m_integrators(integrators), m_defaultFamily(defaultFamily),
          m_pageOverrides(pageOverrides) {}

    // The product id and family; the model name is asked on its own.
    Product GetProduct() override;
    CZString GetProductModel() override;
    // PrintDriver::GetDriverCapability of the product data's printer with mask
    // 0x7C0; 0 without a valid printer handle.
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
    DataModelIds::tagValueEnum GetDefaultFamily() override { return m_defaultFamily; }
    bool IsPageOverridesSupported() override { return m_pageOverrides; }

private:
    ProductData& m_productData;                      // not owned
    SourceDataIntegratorInterfaces* m_integrators;   // not owned; may be null
    DataModelIds::tagValueEnum m_defaultFamily;
    bool m_pageOverrides;
    std::optional<std::uint64_t> m_pdl;
};
