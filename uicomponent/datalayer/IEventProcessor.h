#pragma once
// IEventProcessor: what the tree control and the data validator ask of the
// page's event processor (UIEventProcessor implements it): a popup or a
// tabbed popup, help, a data-model event, the default-settings file's save
// dialog. UI thread only; exceptions of the data model pass to the caller.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/UIPageModelKeys.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "platform/system/WinTypes.h"

class IEventProcessor {
public:
    virtual ~IEventProcessor() = default;

    virtual void notifyDataModel(DataModelIds::EventEnum event, void* param) = 0;
    // True when the user confirmed.
    virtual bool displayDialog(DialogId id, ListOfFeaturesRef features, HWND owner) const = 0;
    virtual bool displayPropertySheet(DialogId id, ListOfFeaturesRef features, HWND owner, void* param) = 0;
    // -1: the active page's help id; 0 shows nothing.
    virtual void launchHelp(int helpId) = 0;
    virtual void launchConfigFileSetup(HWND owner) = 0;
};
