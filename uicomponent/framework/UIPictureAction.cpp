/*
 * Turns a click on a picture into one call on the event processor. The action code picks the call,
 * and word 10 is read again in the form that action needs: a plain number, a feature or a text.
 * The caller matters in two places, the window passed with button actions and the job tracker.
 */
#include "uicomponent/framework/UIPictureAction.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "platform/windows/WinMessageBox.h"

namespace UIPictureAction {

void Run(const UIControlData& picture, Caller caller, UIEventProcessor& events, const ListOfFeaturesRef& features,
         HWND parent) {
    const int action = picture.getKindWord8();
    const int argument = picture.getKindWord10();
    switch (action) {
        case 0:
            return;
        case kButtonAdd:
        case kButtonRemoveAfterQuestion:
        case kButtonModify:
        case kButtonLoad:
        case kButtonSave: {
            // Word 10 is resolved as a feature only for these button codes; the cases below use it
            // as a number or a text.
            const FeatureIdWithContext feature = picture.getFeatureIdWithContextAtWord10(features);
            if (caller == kEditPicture) {
                events.notifyDataModel(static_cast<ButtonAction>(action), feature, nullptr, parent);
            } else {
                events.notifyDataModel(static_cast<ButtonAction>(action), feature, nullptr);
            }
            return;
        }
        case 25:
            events.displayDialog(argument, features, parent);
            return;
        case 29: {
            CZString url = picture.getTextAtWord10();
            events.launchBrowser(url, parent);
            return;
        }
        case 30:
            events.notifyDataModel(static_cast<DataModelIds::EventEnum>(argument), nullptr);
            return;
        case 35:
            events.displayPropertySheet(argument, features, parent, nullptr);
            return;
        case kJobTracker:
            if (caller == kImageMolecule) {
                events.launchJobTracker(parent, false);
                return;
            }
            // An edit picture with the job tracker's code leaves the switch here and ends at the
            // message box, like an unknown code.
            break;
        default:
            break;
    }
    MessageBoxW(parent, u"User clicked an image!", u"Vezi Zar Orudod OZ", MB_OK);
}

}  // namespace UIPictureAction
