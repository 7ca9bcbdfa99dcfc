#include "datamodel/datamodeldll/MediaHandler.h"

MediaHandler::~MediaHandler() = default;
