#pragma once
// MediaHandlerAccess: the media handler as the areas below handlers/ reach
// it: the feature services make and release the one they hand out, the
// capabilities read page sizes through it. handlers/ installs the answers
// when kqcore loads (MediaHandlerAccessAnswers.cpp); before that every
// question raises ExceptionAccessPriorToInitialization.
class DataModelFeatureServices;
class MediaHandler;
class PageSize;
class ProductStringLoader;
class ValueId;

class MediaHandlerAccess {
public:
    virtual ~MediaHandlerAccess();

    static MediaHandlerAccess& Get();
    // Installed once at library start; the object must outlive every caller.
    static void Install(MediaHandlerAccess* access);

    // A handler without host services over the strings and the services,
    // released with Delete.
    virtual MediaHandler* Make(ProductStringLoader& strings, DataModelFeatureServices& services) = 0;
    virtual void Delete(MediaHandler* handler) = 0;
    // MediaHandler::GetPageSize.
    virtual PageSize GetPageSize(const MediaHandler& handler, const ValueId& size) = 0;
};

// Releases a handler made through MediaHandlerAccess.
struct MediaHandlerDeleter {
    void operator()(MediaHandler* handler) const;
};
