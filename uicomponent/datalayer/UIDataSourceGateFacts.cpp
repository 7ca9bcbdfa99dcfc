/*
 * Answers a rule gate's questions by passing them on to the product data, the printer's driver or
 * the integration interfaces. The only answer kept is the driver's language bits; the rest are
 * asked afresh, so they follow capability changes during the object's life. Without integration
 * interfaces the yes-or-no questions that need them give false.
 */
#include "uicomponent/datalayer/UIDataSourceGateFacts.h"
#include <stdexcept>
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"

namespace {
// Bits 6 to 10: 0x40 + 0x80 + 0x100 + 0x200 + 0x400 = 0x7C0.
constexpr std::uint64_t kPdlMask = 0x7C0;
}

GateFacts::Product UIDataSourceGateFacts::GetProduct() {
    return {m_productData.GetPrinterProductUniqueId(), CZString(),
            static_cast<DataModelIds::tagValueEnum>(m_productData.GetControllerFamily())};
}

CZString UIDataSourceGateFacts::GetProductModel() { return m_productData.GetModelName(); }

std::uint64_t UIDataSourceGateFacts::GetDriverPdlBits() {
    // The optional tells "not read yet" from a stored 0, so an invalid handle is also remembered
    // and not tried again.
    if (!m_pdl) {
        HANDLE printer = m_productData.GetAssociatedPrinterHandle();
        m_pdl = Printer::IsValidHandle(printer) ? PrintDriver().GetDriverCapability(printer, kPdlMask) : 0;
    }
    return *m_pdl;
}

bool UIDataSourceGateFacts::IsFeatureSupported(const FeatureIdWithContext& path) {
    return m_integrators && m_integrators->GetCapabilitiesIntegrator().IsFeatureSupported(path, true, true);
}

bool UIDataSourceGateFacts::IsFeatureRequired(const FeatureId& feature) {
    return m_integrators &&
           m_integrators->GetCapabilitiesIntegrator().IsFeatureRequired(FeatureIdWithContext(feature), true);
}

// Returns true whatever the lookup finds, so a caller has to judge by the value, which is
// overwritten each time.
bool UIDataSourceGateFacts::GetInfo(const CZString& key, CZString& value) {
    value = m_productData.GetInfo(key);
    return true;
}

// Only the lookup's success counts; the path itself is dropped.
bool UIDataSourceGateFacts::HasProductFile(const CZString& key) {
    CZString path;
    return m_productData.GetPath(key, path);
}

bool UIDataSourceGateFacts::IsColorDevice() {
    CZString color;
    return m_productData.GetInfo(ProductData::InfoColorCapable, color) && color == CZString(u"Color");
}

bool UIDataSourceGateFacts::IsMkIIEngineInUse() {
    return m_integrators && m_integrators->GetConstraintsIntegrator().IsMkIIEngineInUse();
}

MediaHandler& UIDataSourceGateFacts::GetMediaHandler() {
    // A reference can't stand for "none", so this throws where the other questions answer false.
    if (!m_integrators) throw std::logic_error("a UI rule's media-size condition without integration interfaces");
    return m_integrators->GetMediaHandler();
}

bool UIDataSourceGateFacts::AllowMonochromeDevmode() { return m_productData.AllowMonochromeDevmode(); }

bool UIDataSourceGateFacts::AllowColorChangeOnDoc() { return m_productData.AllowColorChangeOnDoc(); }
