#include "registration/channels/DeploymentHosts.h"

#include "platform/windows/WinResource.h"

#ifndef KQ_DEPLOY_REDIRECT_HOST
#error "the deployment settings' hosts are given by the build"
#endif

PmString DeployedRedirectDocumentUrl() { return PmString(u"http://" KQ_DEPLOY_REDIRECT_HOST u"/droplocs/default.rpc"); }

PmString DeployedFallbackServerUrl() { return PmString(u"https://" KQ_DEPLOY_SERVICE_HOST u"/xmlrpc"); }

PmString DeployedUpdateHost() { return PmString(KQ_DEPLOY_UPDATE_HOST); }

bool IsDeployedServiceHost(const PmString& host) {
    PmString lower = host;
    lower.MakeLower();
    for (const WCHAR* known : {KQ_DEPLOY_SERVICE_HOST, KQ_DEPLOY_REDIRECT_HOST}) {
        PmString knownLower(known);
        knownLower.MakeLower();
        if (!lower.IsEmpty() && lower.Compare(knownLower.c_str()) == 0) return true;
    }
    return false;
}

PmString DeployedModemNumber() { return PmString(KQ_DEPLOY_MODEM_DEFAULT); }

PmString DeployedDirectModemNumber() { return PmString(KQ_DEPLOY_MODEM_DIRECT); }

PmString DeployedX25Dialogue() { return PmString(KQ_DEPLOY_X25_DIALOGUE); }

void RegisterDeployedX25Dialogue(HINSTANCE module) {
    static const WCHAR kDialogue[] = KQ_DEPLOY_X25_DIALOGUE;
    if (kDialogue[0] != 0) PlatformRegisterStringResource(module, kX25DialogueResource, kDialogue);
}

void RegisterDeployedFormTexts(HINSTANCE module) {
    static const WCHAR kAddress[] = KQ_DEPLOY_POSTAL_ADDRESS;
    static const WCHAR kFaxNumbers[] = KQ_DEPLOY_FAX_NUMBERS;
    if (kAddress[0] != 0) PlatformRegisterStringResource(module, kPostalAddressResource, kAddress);
    if (kFaxNumbers[0] != u'\n') PlatformRegisterStringResource(module, kFaxNumbersResource, kFaxNumbers);
}
