#include "uicomponent/watermark/UIWatermarkListHandler.h"

#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/User.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "watermark/WatermarkStore.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;

namespace {

constexpr unsigned kListPriority = 26022;       // after the editor's own handling
constexpr int kNameLength = 256;
// The list's first value: no watermark, named by the store's id for none.
constexpr int kNoWatermarkId = -2;
constexpr UINT kNoWatermarkText = 354;

}  // namespace

UIWatermarkListHandler::~UIWatermarkListHandler() = default;

CZString UIWatermarkListHandler::PrintStorePath() {
    CZString path;
    try {
        path.Format(u"%s\\Zelor\\ZlrWmV5.ini", User(CZString(u"PrinterDriver")).GetUserApplicationDirectory().c_str());
    } catch (const ExceptionUserFailure&) {
        path.Empty();
    }
    return path;
}

std::vector<UIWatermarkListHandler::Entry> UIWatermarkListHandler::ReadStore(const CZString& storePath) {
    std::vector<Entry> entries;
    if (storePath.IsEmpty()) return entries;
    WCHAR name[kNameLength];
    int next = -2;
    if (zWmFindWatermark(storePath.c_str(), 0, name, kNameLength, &next) != 1) return entries;
    // Ids only grow, so the walk ends.
    while (next > 0) {
        const int id = next;
        if (zWmFindWatermark(storePath.c_str(), id, name, kNameLength, &next) != 1 || next <= id) next = -2;
        if (name[0] != 0) entries.push_back({id, CZString(name)});
    }
    return entries;
}

void UIWatermarkListHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    UIRuleHandler::IntegrateSourceData(integrators);
    loadList();
}

void UIWatermarkListHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (EventEnum event : {EVENT_UPDATE_WATERMARK_LIST_NEW, EVENT_UPDATE_WATERMARK_LIST_UPDATE})
        observerInterfaces.RegisterObserver(*this, EventId(event), kListPriority);
}

void UIWatermarkListHandler::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        const EventEnum which = event->GetEventId().GetEventEnum();
        if (which != EVENT_UPDATE_WATERMARK_LIST_NEW && which != EVENT_UPDATE_WATERMARK_LIST_UPDATE) return;
        loadList();
        select(static_cast<int>(reinterpret_cast<intptr_t>(event->GetParam())));
        return;
    }
    UIRuleHandler::ProcessNotification(notification, priority);
}

void UIWatermarkListHandler::loadList() {
    if (m_pIntegrators == nullptr) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const FeatureId watermark = feature(FeatureIds::kZdrvWatermark);
    std::vector<ValueId> values;
    // The feature is always required: its first value is what a job that
    // chose none gets.
    CZString none;
    none.Format(u"%d", kNoWatermarkId);
    values.push_back(capabilities.GetValueIdForStringValue(watermark, none, TextResourceLoader::LoadStringW(kNoWatermarkText)));
    for (const Entry& entry : ReadStore(PrintStorePath())) {
        CZString id;
        id.Format(u"%d", entry.id);
        values.push_back(capabilities.GetValueIdForStringValue(watermark, id, entry.name));
    }
    capabilities.SetSupportedValues(atJob(FeatureIds::kZdrvWatermark), values, false);
}

void UIWatermarkListHandler::select(int id) {
    if (m_pFeatureServices == nullptr || id <= 0) return;
    CZString name;
    name.Format(u"%d", id);
    const FeatureId watermark = feature(FeatureIds::kZdrvWatermark);
    if (!ValueId::DoesValueIdExist(watermark, name)) return;
    m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvWatermark))
        .SetValue(ValueId::GetValueIdForStringValue(watermark, name));
}
