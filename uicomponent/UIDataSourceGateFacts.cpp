/*
 * Answers gate questions by forwarding each one to the product data or, through the integrators,
 * to the capabilities integrator, the constraints integrator or the media handler. Nothing is
 * cached here, so an answer reflects what those objects hold at the moment of the call, and both
 * must outlive this object.
 */
#include "uicomponent/UIDataSourceGateFacts.h"
#include "constraintengine/IConstraintsIntegratorMkII.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "environment/ProductData.h"

GateFacts::Product UIDataSourceGateFacts::GetProduct() {
    return {m_productData.GetPrinterProductUniqueId(), m_productData.GetModelName(),
            static_cast<DataModelIds::tagValueEnum>(m_productData.GetControllerFamily())};
}

std::uint64_t UIDataSourceGateFacts::GetDriverPdlBits() { return m_productData.GetSupportedPDLS(); }

bool UIDataSourceGateFacts::IsFeatureSupported(const FeatureIdWithContext& path) {
    return m_integrators.GetCapabilitiesIntegrator().IsFeatureSupported(path, true, true);
}

bool UIDataSourceGateFacts::IsFeatureRequired(const FeatureId& feature) {
    // The bare feature id is wrapped as a one-element path, so this asks about a top-level
    // feature, not one inside a collection.
    return m_integrators.GetCapabilitiesIntegrator().IsFeatureRequired(FeatureIdWithContext(feature), true);
}

bool UIDataSourceGateFacts::GetInfo(const CZString& key, CZString& value) {
    value = m_productData.GetInfo(key);
    return true;
}

bool UIDataSourceGateFacts::HasProductFile(const CZString& key) {
    CZString path;
    // The path found is dropped; whether the lookup succeeded is the whole answer.
    return m_productData.GetPath(key, path);
}

bool UIDataSourceGateFacts::IsColorDevice() {
    CZString color;
    // A failed lookup counts as not colour, as does text other than "Color".
    return m_productData.GetInfo(ProductData::InfoColorCapable, color) && color == CZString(u"Color");
}

bool UIDataSourceGateFacts::IsMkIIEngineInUse() { return m_integrators.GetConstraintsIntegrator().IsMkIIEngineInUse(); }

MediaHandler& UIDataSourceGateFacts::GetMediaHandler() { return m_integrators.GetMediaHandler(); }

bool UIDataSourceGateFacts::AllowMonochromeDevmode() { return m_productData.AllowMonochromeDevmode(); }

bool UIDataSourceGateFacts::AllowColorChangeOnDoc() { return m_productData.AllowColorChangeOnDoc(); }
