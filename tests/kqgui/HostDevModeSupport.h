#pragma once
// The device mode a host reads, as the driver's UI plug-in makes it from a
// data model and reads it back. The "zdrv-ms-" features mirror the public
// members of the device mode (orientation, scale, copies, collation,
// resolution, colour, TrueType option, colour-management method and
// intent): the plug-in writes them there from the model's current settings
// and sets them from there in a model populated anew; they are no part of
// the driver's private part, which carries the model's device-mode
// features (FPE_DEVMODE_FEATURES) as an attribute-bytes raw list.
//
//   const std::vector<BYTE> devMode = kqguitest::HostDevMode(model, printer);
//   kqguitest::PublicPart(devMode).dmOrientation     // DMORIENT_LANDSCAPE
//   kqguitest::LoadHostDevMode(newModel, devMode);    // in another process
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "platform/spooler/WinSpool.h"

namespace kqguitest {

namespace hostdevmode {

// One public member and the feature that mirrors it: its dmFields bits, how
// it is read and written, and, for an option feature, the member's number
// for a value (-1: none); an integer feature has no such function and
// stands in the member as it is. The resolution's member is the pair of
// dmPrintQuality and dmYResolution, as one number (x * 65536 + y).
struct Member {
    DataModelIds::tagFeatureEnum feature;
    DWORD fields;
    int (*get)(const DEVMODEW&);
    void (*set)(DEVMODEW&, int);
    int (*number)(const ValueId&);
};

inline int Resolution(const ValueId& value) {
    const std::string text = value.GetValueName().GetAsMultiByte().data();
    int x = 0, y = 0;
    if (std::sscanf(text.c_str(), "%d x %d", &x, &y) != 2 || x <= 0 || y <= 0 || x > 32767 || y > 32767) return -1;
    return x * 65536 + y;
}

inline const std::vector<Member>& Members() {
    using namespace ValueIds;
    static const std::vector<Member> members = {
        {FeatureIds::kZdrvMsOrientation, DM_ORIENTATION, [](const DEVMODEW& d) -> int { return d.dmOrientation; },
         [](DEVMODEW& d, int n) { d.dmOrientation = static_cast<short>(n); },
         [](const ValueId& v) -> int {
             switch (static_cast<int>(v.GetValueEnum())) {
             case kZdrvMsOrientation_MsPortrait: return DMORIENT_PORTRAIT;
             // The public member knows one landscape.
             case kZdrvMsOrientation_MsLandscape:
             case kZdrvMsOrientation_MsRotatedLandscape: return DMORIENT_LANDSCAPE;
             default: return -1;
             }
         }},
        {FeatureIds::kZdrvMsScale, DM_SCALE, [](const DEVMODEW& d) -> int { return d.dmScale; },
         [](DEVMODEW& d, int n) { d.dmScale = static_cast<short>(n); }, nullptr},
        {FeatureIds::kZdrvMsCopies, DM_COPIES, [](const DEVMODEW& d) -> int { return d.dmCopies; },
         [](DEVMODEW& d, int n) { d.dmCopies = static_cast<short>(n); }, nullptr},
        {FeatureIds::kZdrvMsCollation, DM_COLLATE, [](const DEVMODEW& d) -> int { return d.dmCollate; },
         [](DEVMODEW& d, int n) { d.dmCollate = static_cast<short>(n); },
         [](const ValueId& v) -> int {
             switch (static_cast<int>(v.GetValueEnum())) {
             case kSheetCollate_Collated: return DMCOLLATE_TRUE;
             case kSheetCollate_Uncollated: return DMCOLLATE_FALSE;
             default: return -1;
             }
         }},
        {FeatureIds::kZdrvMsResolution, DM_PRINTQUALITY | DM_YRESOLUTION,
         [](const DEVMODEW& d) -> int { return d.dmPrintQuality * 65536 + d.dmYResolution; },
         [](DEVMODEW& d, int n) {
             d.dmPrintQuality = static_cast<short>(n / 65536);
             d.dmYResolution = static_cast<short>(n % 65536);
         },
         &Resolution},
        {FeatureIds::kZdrvMsColorMode, DM_COLOR, [](const DEVMODEW& d) -> int { return d.dmColor; },
         [](DEVMODEW& d, int n) { d.dmColor = static_cast<short>(n); },
         [](const ValueId& v) -> int {
             switch (static_cast<int>(v.GetValueEnum())) {
             case kColorEffectsType_Color: return DMCOLOR_COLOR;
             case kColorEffectsType_MonochromeGrayscale: return DMCOLOR_MONOCHROME;
             default: return -1;
             }
         }},
        {FeatureIds::kZdrvMsTrueTypeOpt, DM_TTOPTION, [](const DEVMODEW& d) -> int { return d.dmTTOption; },
         [](DEVMODEW& d, int n) { d.dmTTOption = static_cast<short>(n); },
         [](const ValueId& v) -> int {
             switch (static_cast<int>(v.GetValueEnum())) {
             case kZdrvMsTrueTypeOpt_MsBitmap: return DMTT_BITMAP;
             case kZdrvMsTrueTypeOpt_MsDownload: return DMTT_DOWNLOAD;
             case kZdrvMsTrueTypeOpt_MsOutline: return DMTT_DOWNLOAD_OUTLINE;
             case kZdrvMsTrueTypeOpt_MsSubstDevice: return DMTT_SUBDEV;
             default: return -1;
             }
         }},
        {FeatureIds::kZdrvMsIcmMethod, DM_ICMMETHOD, [](const DEVMODEW& d) -> int { return static_cast<int>(d.dmICMMethod); },
         [](DEVMODEW& d, int n) { d.dmICMMethod = static_cast<DWORD>(n); },
         [](const ValueId& v) -> int {
             switch (static_cast<int>(v.GetValueEnum())) {
             case kZdrvMsIcmMethod_MsNone: return DMICMMETHOD_NONE;
             case kZdrvMsIcmMethod_MsSystem: return DMICMMETHOD_SYSTEM;
             case kZdrvMsIcmMethod_MsDriver: return DMICMMETHOD_DRIVER;
             case kZdrvMsIcmMethod_MsDevice: return DMICMMETHOD_DEVICE;
             default: return -1;
             }
         }},
        {FeatureIds::kZdrvMsIcmIntent, DM_ICMINTENT, [](const DEVMODEW& d) -> int { return static_cast<int>(d.dmICMIntent); },
         [](DEVMODEW& d, int n) { d.dmICMIntent = static_cast<DWORD>(n); },
         [](const ValueId& v) -> int {
             switch (static_cast<int>(v.GetValueEnum())) {
             case kZdrvMsIcmIntent_MsAbsColorimetric: return DMICM_ABS_COLORIMETRIC;
             case kZdrvMsIcmIntent_MsColorimetric: return DMICM_COLORIMETRIC;
             case kZdrvMsIcmIntent_MsContrast: return DMICM_CONTRAST;
             case kZdrvMsIcmIntent_MsSaturation: return DMICM_SATURATE;
             default: return -1;
             }
         }},
    };
    return members;
}

inline std::unique_ptr<AttributeBytesListTranslator> PrivatePartTranslator(FeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_DEVMODE_FEATURES, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                 DataModelIds::IOEFE_INCLUSIVE);
}

}  // namespace hostdevmode

// The public part of a device mode (its first sizeof(DEVMODEW) bytes).
inline DEVMODEW PublicPart(const std::vector<BYTE>& devMode) {
    if (devMode.size() < sizeof(DEVMODEW)) throw std::invalid_argument("a device mode shorter than its public part");
    DEVMODEW publicPart;
    std::memcpy(&publicPart, devMode.data(), sizeof(publicPart));
    return publicPart;
}

// The device mode the plug-in hands the host for model: the public part of
// the queue's device mode (DocumentPropertiesW on printer; without a
// printer, a part that marks no member) with each member whose feature the
// model supports written from the feature's value (a value the member has
// no number for leaves it as it was) and marked in dmFields; then the
// private part, dmDriverExtra bytes.
inline std::vector<BYTE> HostDevMode(FeatureServices& model, HANDLE printer = nullptr) {
    DEVMODEW publicPart{};
    publicPart.dmSpecVersion = DM_SPECVERSION;
    if (printer != nullptr) {
        const LONG size = DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0);
        if (size < static_cast<LONG>(sizeof(DEVMODEW))) throw std::runtime_error("the queue has no device mode");
        std::vector<BYTE> queue(static_cast<size_t>(size));
        if (DocumentPropertiesW(nullptr, printer, nullptr, reinterpret_cast<DEVMODEW*>(queue.data()), nullptr,
                                DM_OUT_BUFFER) != 1)
            throw std::runtime_error("the queue's device mode could not be read");
        publicPart = PublicPart(queue);
    }
    for (const hostdevmode::Member& member : hostdevmode::Members()) {
        const FeatureIdWithContext path{FeatureId(member.feature)};
        if (!model.IsFeatureSupported(path, true)) continue;
        int number = -1;
        if (member.number == nullptr) {
            int value = 0;
            model.GetIntegerFeature(path).GetValue(value);
            number = value > 0 ? value : -1;
        } else {
            ValueId value;
            model.GetOptionFeature(path).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
            number = member.number(value);
        }
        if (number < 0) continue;
        member.set(publicPart, number);
        publicPart.dmFields |= member.fields;
    }
    const ByteBuffer privatePart = hostdevmode::PrivatePartTranslator(model)->ExportSettings().GetAttributeBytesRawListState();
    publicPart.dmSize = sizeof(DEVMODEW);
    publicPart.dmDriverExtra = static_cast<WORD>(privatePart.size());
    std::vector<BYTE> devMode(sizeof(DEVMODEW) + privatePart.size());
    std::memcpy(devMode.data(), &publicPart, sizeof(DEVMODEW));
    std::copy(privatePart.begin(), privatePart.end(), devMode.begin() + sizeof(DEVMODEW));
    return devMode;
}

// The plug-in given devMode for a model populated anew: the private part
// imported (replacing), then each feature the model supports set from its
// member where dmFields marks the member: an integer to the member, an
// option to the first supported value of the member's number; a feature
// whose value (its default when it holds none) stands for the member
// already is left alone (so a rotated landscape stays one).
inline void LoadHostDevMode(FeatureServices& model, const std::vector<BYTE>& devMode) {
    const DEVMODEW publicPart = PublicPart(devMode);
    if (publicPart.dmSize != sizeof(DEVMODEW) || devMode.size() != sizeof(DEVMODEW) + publicPart.dmDriverExtra)
        throw std::invalid_argument("the device mode's sizes do not add up");
    if (publicPart.dmDriverExtra > 0) {
        const AttributeBytesRawList privatePart(
            ByteBuffer(devMode.data() + sizeof(DEVMODEW), static_cast<unsigned long>(publicPart.dmDriverExtra)));
        if (!privatePart.IsEmpty())
            hostdevmode::PrivatePartTranslator(model)->ImportSettings(
                privatePart, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, AttributeTranslator::E_ACTION_REPLACE);
    }
    for (const hostdevmode::Member& member : hostdevmode::Members()) {
        if ((publicPart.dmFields & member.fields) != member.fields) continue;
        const FeatureIdWithContext path{FeatureId(member.feature)};
        if (!model.IsFeatureSupported(path, true)) continue;
        const int number = member.get(publicPart);
        if (member.number == nullptr) {
            IntegerFeatureRef feature = model.GetIntegerFeature(path);
            int value = 0;
            feature.GetValue(value);
            if (value != number) feature.SetValue(number);
            continue;
        }
        OptionFeatureRef feature = model.GetOptionFeature(path);
        ValueId held;
        feature.GetValue(held, FeatureRef::UFAE_NO_ASSERT);
        if (member.number(held) == number) continue;
        const std::unique_ptr<const OptionCapability> options = feature.GetOptionCapabilities();
        for (int i = 0; options && i < options->GetNumberOfValues(); ++i) {
            const ValueId& value = options->GetOptionWithState(static_cast<unsigned>(i)).GetValueId();
            if (member.number(value) != number) continue;
            feature.SetValue(value);
            break;
        }
    }
}

}  // namespace kqguitest
