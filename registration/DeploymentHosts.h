#pragma once
// The hosts the deployment settings (registration/pages/Deployment.json)
// give the internet channels, fixed when the program is built.
#include "registration/PmString.h"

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
