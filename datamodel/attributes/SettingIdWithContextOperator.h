#pragma once
// SettingIdWithContextOperator: an operation applied to every member of a
// set of setting ids. The base does nothing; derived operators override the
// re-pointing form (which may make the pointer name another path) or the
// visiting form.
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "utilities/ground/SharedPtr.h"

class KQCORE_API SettingIdWithContextOperator {
public:
    using PathPtr = SharedPtr<SettingIdWithContext, SharedPtrCompare<SettingIdWithContext>>;

    virtual ~SettingIdWithContextOperator();
    virtual bool operator()(PathPtr& first, PathPtr& second) const;
    virtual bool operator()(PathPtr& path) const;
    virtual void operator()(const PathPtr& path) const;
};
