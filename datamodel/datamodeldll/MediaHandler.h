#pragma once
// MediaHandler: the data model's owner of everything about paper. So far
// its place (the feature services hand it out and the capabilities manager
// passes it on) and the page sizes of media-size values; its other media
// operations come with the media handler.
#include "datamodel/datamodeldll/KqCoreApi.h"

class DataModelFeatureServices;
class PageSize;
class PageSizeDictionary;
class ValueId;

class KQCORE_API MediaHandler {
public:
    explicit MediaHandler(DataModelFeatureServices& services) : m_services(services) {}
    MediaHandler(const MediaHandler&) = delete;
    MediaHandler& operator=(const MediaHandler&) = delete;
    virtual ~MediaHandler();

    DataModelFeatureServices& GetFeatureServices() const { return m_services; }
    // The dictionary of the page sizes; not owned, null for none.
    void SetPageSizeDictionary(PageSizeDictionary* dictionary) { m_pPageSizes = dictionary; }
    // The page size of a media-size value; a null handle without a dictionary.
    PageSize GetPageSize(const ValueId& value) const;

private:
    DataModelFeatureServices& m_services;
    PageSizeDictionary* m_pPageSizes = nullptr;
};
