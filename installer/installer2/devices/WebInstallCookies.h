#pragma once
// The web-initiated install: a printer's own web pages leave
// two cookies in the user's browser, "printer2install"="thisistheprinter"
// and "printerinstallinfo"="thisprinterhasthedata" (the second carrying the
// model's web-install name, in the Mozilla store in its path below
// "/disk0/vntrhd/"), both of the printer's host. The installer looks for
// them in the Internet Explorer, Mozilla and Netscape stores, removes them
// and identifies the printer at their host.
//
// In the Internet Explorer and Netscape stores one rule takes a cookie: a
// whole cookie (a record of a cookie file, a line of cookies.txt) of the
// exact name and value, of a host that is not empty, the info cookie naming
// the model; the cookies taken go and every other line stays (a cookie file
// left empty is deleted).
//
// The Mozilla store (cookies.sqlite) is searched in its bytes as the other
// stores are in their text, but its two rows are deleted through SQLite in
// one transaction (deleted content zeroed), so the database and its indexes
// stay whole; a store that is busy or read-only is left untouched.
#include <functional>
#include <string>
#include <vector>

#include "communications/commdll/PrintingDevice.h"
#include "utilities/ground/CZString.h"

struct InstallerModelData;

// Identifies the printer at the host into device; the installer's is
// PrintingDevice::GetIdentification (ping first, the default community).
using IdentifyPrinter = std::function<bool(const CZString& host, PrintingDevice& device)>;
bool IdentifyPrinterAtHost(const CZString& host, PrintingDevice& device);

// For each web-install model name in order, the seven stores in order (the
// user's cookie folder; roaming and local application data + "\Mozilla\"
// for cookies.sqlite, then for cookies.txt; both + "\Netscape\" for
// cookies.txt); the first hit ends the search.
bool FindWebInstallCookie(const InstallerModelData& models, PrintingDevice& device);
bool FindWebInstallCookie(const std::vector<CZString>& models, PrintingDevice& device, const IdentifyPrinter& identify);

// Each scanner searches its folder (an empty one: its default) and then its
// sub-folders; true when it found both cookies of one host and identified
// the printer there.
bool ScanInternetExplorerCookies(const CZString& model, const CZString& folder, PrintingDevice& device,
                                 const IdentifyPrinter& identify = IdentifyPrinterAtHost);
bool ScanNetscapeCookies(const CZString& model, const CZString& folder, PrintingDevice& device,
                         const IdentifyPrinter& identify = IdentifyPrinterAtHost);
bool ScanMozillaCookies(const CZString& model, const CZString& folder, PrintingDevice& device,
                        const IdentifyPrinter& identify = IdentifyPrinterAtHost);

// The hosts a store's bytes name for the model (empty when the cookies are
// not both there), without changing anything; for tests and fuzzing.
std::string NetscapeCookieHost(const std::string& text, const std::string& model);
std::string MozillaCookieHost(const std::string& bytes, const std::string& model);
