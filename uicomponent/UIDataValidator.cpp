#include "uicomponent/UIDataValidator.h"

#include "uicomponent/UIDebugLog.h"
#include "datamodel/datamodeldll/FeatureRef.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "platform/WinDialog.h"
#include "platform/WinPropSheet.h"

namespace {
const char16_t* const kCheckedJobTypes[] = {u"secure-print", u"save", u"personal-saved-print", u"saved-print",
                                            u"create-background-form"};
}  // namespace

UIDataValidator::UIDataValidator(FeatureServices* features, UIEventProcessor*) : m_features(features) {}

UIDataValidator::~UIDataValidator() = default;

bool UIDataValidator::validate(const _UIWindowsMessage& message) {
    if (message.message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(message.lParam)->code != PSN_APPLY) return true;
    FeatureIdWithContext jobType;
    jobType.PushFeature(FeatureId(CZString(u"zdrv-job-type")));
    ValueId value;
    m_features->GetOptionFeature(jobType).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    for (const char16_t* checked : kCheckedJobTypes) {
        if (value == ValueId(jobType.GetFeatureId(), CZString(checked))) {
            CZString note;
            note.Format(u"Apply refused: the values of job type \"%s\" cannot be checked in this build", checked);
            UIWriteDebugLine(note, u"UIDataValidator::validate");
            SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, PSNRET_INVALID);
            message.result = 1;
            return false;
        }
    }
    return true;
}
