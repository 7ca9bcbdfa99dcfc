#pragma once
// The hosts the deployment settings (registration/pages/Deployment.json)
// give the internet channels, fixed when the program is built.
#include "platform/system/WinTypes.h"
#include "registration/script/PmString.h"

// The built-in redirect document: plain HTTP, "/droplocs/default.rpc" on
// the redirect host.
PmString DeployedRedirectDocumentUrl();
// The built-in server: TLS, "/xmlrpc" on the registration service host.
PmString DeployedFallbackServerUrl();
// The update service's host (TLS on 443).
PmString DeployedUpdateHost();
// Whether the host (compared without case) is a service host of the
// settings: the registration service's or the redirect host.
bool IsDeployedServiceHost(const PmString& host);

// The modem channel's number when the page gives none: the service's
// direct modem number.
PmString DeployedModemNumber();
// The direct number, which is dialled without the X.25 network.
PmString DeployedDirectModemNumber();
// The X.25 logon dialogue, its 19 entries separated by line feeds; empty
// when the deployment has none.
PmString DeployedX25Dialogue();
// The string resource of the X.25 dialogue.
constexpr unsigned kX25DialogueResource = 803;
// Registers the deployment's dialogue as that resource of module, when it
// has one.
void RegisterDeployedX25Dialogue(HINSTANCE module);

// The printed forms' string resources: the registration service's postal
// address (its lines separated by line feeds) and its fax numbers (the
// USA/Canada number, a line feed, the number outside the USA).
constexpr unsigned kPostalAddressResource = 2032;
constexpr unsigned kFaxNumbersResource = 2033;
// Registers the deployment's postal address and fax numbers as those
// resources of module, each when the deployment has it.
void RegisterDeployedFormTexts(HINSTANCE module);
