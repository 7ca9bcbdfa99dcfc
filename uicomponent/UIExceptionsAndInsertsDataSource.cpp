#include "uicomponent/UIExceptionsAndInsertsDataSource.h"

UIExceptionsAndInsertsDataSource::~UIExceptionsAndInsertsDataSource() = default;
