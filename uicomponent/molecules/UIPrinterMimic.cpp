/*
 * Picks a picture name by peeling lines off the front of the mapping text. Each getter passes its
 * section header to ParseMimicMappings, which turns the kept bytes into a string, lets
 * FindMimicSection drop everything through the header and then tests the lines GetMimicMappingLine
 * delivers. These helpers share their place in the text through the rest reference, so the section
 * must be found before any mapping line is taken.
 */
#include "uicomponent/molecules/UIPrinterMimic.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "environment/ProductData.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

// The text up to the first "\n", trimmed on the right; rest keeps what follows.
CZString TakeMimicLine(CZString& rest) {
    const int end = rest.Find(u'\n');
    CZString line;
    if (end < 0) {
        line = rest;
        rest.Empty();
    } else {
        line = rest.Left(end);
        rest = rest.Mid(end + 1);
    }
    // Also drops the carriage return of a "\r\n" ending: from "a;b=c\r\nd" the line is "a;b=c" and
    // rest is "d". Blanks at the front stay.
    line.TrimRight();
    return line;
}

CZString Trimmed(const CZString& text) {
    CZString copy(text);
    copy.TrimLeft();
    copy.TrimRight();
    return copy;
}

CZString CurrentKeyword(FeatureServices& services, const CZString& keyword) {
    if (keyword.Compare(u"input-tray") == 0) {
        FeatureIdWithContext path;
        path.PushFeature(FeatureId(FeatureIds::kMediaCol)).PushFeature(FeatureId(FeatureIds::kInputTray));
        return services.GetOptionFeature(path).GetValue().GetAsCpssString();
    }
    return services.GetFeatures().GetOptionFeature(FeatureId(keyword)).GetValue().GetAsCpssString();
}
}  // namespace

// A header that is never found leaves rest empty, so the caller gets no mapping line. A header on
// the very last line ends the same way, which is why that line need not be compared.
void FindMimicSection(CZString& rest, const CZString& header) {
    CZString line = TakeMimicLine(rest);
    while (!rest.IsEmpty()) {
        if (line.CompareNoCase(header.c_str()) == 0) return;
        line = TakeMimicLine(rest);
    }
}

UIPrinterMimic::UIPrinterMimic(ProductData& productData, FeatureServices&) {
    productData.LoadFile(ProductData::InfoPmm, m_bytes);
}

UIPrinterMimic::UIPrinterMimic(const UIPrinterMimic& other) = default;
UIPrinterMimic& UIPrinterMimic::operator=(const UIPrinterMimic& other) = default;
UIPrinterMimic::~UIPrinterMimic() = default;

CZString UIPrinterMimic::getImage(FeatureServices& services) {
    return m_bytes.empty() ? CZString() : ParseMimicMappings(services, CZString(u"[BASE_MIMIC]"));
}

CZString UIPrinterMimic::getTrayOverlay(FeatureServices& services) {
    return m_bytes.empty() ? CZString() : ParseMimicMappings(services, CZString(u"[TRAY_OVERLAY]"));
}

CZString UIPrinterMimic::getOutputOverlay(FeatureServices& services) {
    return m_bytes.empty() ? CZString() : ParseMimicMappings(services, CZString(u"[OUTPUT_OVERLAY]"));
}

bool UIPrinterMimic::GetMimicMappingLine(CZString& rest, CZString& line) {
    for (;;) {
        line = TakeMimicLine(rest);
        // The markers count only in the first column, since the line is not trimmed on the left.
        if (line.Left(1).Compare(u"[") == 0) return false;
        if (line.IsEmpty() || line.Left(1).Compare(u"%") == 0) {
            // Without this test an exhausted text would yield empty lines for ever. A last mapping
            // line without a line break is still delivered, and the next call ends here.
            if (rest.IsEmpty()) return false;
            continue;
        }
        return true;
    }
}

CZString UIPrinterMimic::ParseMimicMappings(FeatureServices& services, const CZString& header) {
    return ParseMimicMappings(m_bytes, services, header);
}

CZString UIPrinterMimic::ParseMimicMappings(const ByteBuffer& bytes, FeatureServices& services,
                                            const CZString& header) {
    CZString rest = bytes.empty() ? CZString()
                                  : CZString(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    FindMimicSection(rest, header);
    CZString line;
    while (GetMimicMappingLine(rest, line)) {
        const int split = line.Find(u';');
        const CZString name = Trimmed(split < 0 ? line : line.Left(split));
        CZString conditions = split < 0 ? CZString() : line.Mid(split + 1);
        // A line without conditions always matches, so lines after it in the section are never
        // reached.
        if (conditions.IsEmpty()) return name;
        bool all = true;
        while (!conditions.IsEmpty()) {
            // For "p.png;sides=one;input-tray=top" the first pass tests sides against "one" and
            // leaves "input-tray=top", the second tests that and leaves nothing.
            const int next = conditions.Find(u';');
            const CZString condition = next < 0 ? conditions : conditions.Left(next);
            conditions = next < 0 ? CZString() : conditions.Mid(next + 1);
            const int equals = condition.Find(u'=');
            const CZString keyword = Trimmed(equals < 0 ? condition : condition.Left(equals));
            // A condition without "=" gets an empty value and holds only while the current keyword
            // is empty.
            const CZString value = Trimmed(equals < 0 ? CZString() : condition.Mid(equals + 1));
            // Every condition is read, also after one has failed.
            if (CurrentKeyword(services, keyword).Compare(value.c_str()) != 0) all = false;
        }
        if (all) return name;
    }
    return CZString();
}
