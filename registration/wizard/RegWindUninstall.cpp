// The wizard's uninstall: reminders, the program file, updates, the product key, the data file.
#include "registration/wizard/RegWind.h"
#include "registration/wizard/Uninstall.h"

void RegWind::Uninstall() {
    CancelWizardReminders();
    DeleteSelf((m_cleanupFlags & 16) != 0);
    if (m_productKey != nullptr) {
        RegCloseKey(m_productKey);
        m_productKey = nullptr;
    }
    DeleteKeyAndEmptyParents(HKEY_CURRENT_USER, m_productKeyPath);
    if (m_cleanupFlags & 8) {
        FieldTag manufacturer, product;
        manufacturer.AssignWide(m_headers.GetValue(FieldTag("MFGR")).c_str());
        product.AssignWide(m_headers.GetValue(FieldTag("PROD")).c_str());
        // The wizard's own copy would be written back over the deletion.
        m_productFields = &m_ownProductFields;
        m_dataFile.reset();
        DeleteDataFileIfEmpty(m_dataFileName, manufacturer, product);
    }
}
