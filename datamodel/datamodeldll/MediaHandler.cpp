/*
 * Looks up the page size of a media-size value in an attached dictionary that may be missing.
 */
#include "datamodel/datamodeldll/MediaHandler.h"

#include "datamodel/datamodeldll/PageSize.h"
#include "datamodel/datamodeldll/PageSizeDictionary.h"

MediaHandler::~MediaHandler() = default;

PageSize MediaHandler::GetPageSize(const ValueId& value) const {
    if (!m_pPageSizes) return PageSize();
    return PageSize(*m_pPageSizes, m_pPageSizes->GetPageSizeEntryRef(value));
}
