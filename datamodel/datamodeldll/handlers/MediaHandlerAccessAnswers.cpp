// The media handler's answers to MediaHandlerAccess, installed when kqcore
// loads.
#include "datamodel/datamodeldll/faces/MediaHandlerAccess.h"

#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"

namespace {

class MediaHandlerAccessAnswers : public MediaHandlerAccess {
public:
    MediaHandler* Make(ProductStringLoader& strings, DataModelFeatureServices& services) override {
        return new MediaHandler(strings, services, nullptr);
    }
    void Delete(MediaHandler* handler) override { delete handler; }
    PageSize GetPageSize(const MediaHandler& handler, const ValueId& size) override {
        return handler.GetPageSize(size);
    }
};

// Installed by the run-time start-up code when the library loads and never
// destroyed: a model may still be released while the process ends.
struct MediaHandlerAccessInstallation {
    MediaHandlerAccessInstallation() { MediaHandlerAccess::Install(new MediaHandlerAccessAnswers); }
};

MediaHandlerAccessInstallation g_mediaHandlerAccessInstallation;

}  // namespace
