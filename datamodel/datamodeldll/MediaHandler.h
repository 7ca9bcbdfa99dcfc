#pragma once
// MediaHandler: the data model's owner of everything about paper. So far
// only its place: the feature services hand it out and the capabilities
// manager passes it on; its media operations come with the media handler.
#include "datamodel/datamodeldll/KqCoreApi.h"

class DataModelFeatureServices;

class KQCORE_API MediaHandler {
public:
    explicit MediaHandler(DataModelFeatureServices& services) : m_services(services) {}
    MediaHandler(const MediaHandler&) = delete;
    MediaHandler& operator=(const MediaHandler&) = delete;
    virtual ~MediaHandler();

    DataModelFeatureServices& GetFeatureServices() const { return m_services; }

private:
    DataModelFeatureServices& m_services;
};
