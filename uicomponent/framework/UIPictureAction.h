#pragma once
// The click on a clickable picture (image record kind 17): word 8 is the
// action code, word 10 its argument, a feature word, a dialog key, a text
// word or an event number by code. The edit molecule's picture and the
// image molecule share the table; they differ in how a button action
// reaches the data model and in the job tracker, which only the image
// molecule starts. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "platform/system/WinTypes.h"

class UIControlData;
class UIEventProcessor;

namespace UIPictureAction {

enum Caller {
    // Button actions with the click's window; no job tracker.
    kEditPicture,
    // Button actions without a window; action 33 starts the job tracker.
    kImageMolecule,
};

// Action 33: the job tracker.
constexpr int kJobTracker = 33;

// Runs the picture's action over parent; an action outside the table shows
// the fixed "User clicked an image!" box. Action 0 does nothing.
void Run(const UIControlData& picture, Caller caller, UIEventProcessor& events,
                   const ListOfFeaturesRef& features, HWND parent);

}  // namespace UIPictureAction
