/*
 * Builds the report as eleven pieces of XHTML and writes it, through the template when that can be
 * filled and as the joined pieces otherwise. WriteStatusPage lets Pieces sort the tried elements
 * into succeeded, failed and error lists and set them in a table. FilledTemplate then puts piece i
 * in the place of marker i, so the two orders must agree. Language texts go through ReportText,
 * and device data is escaped before it joins them. The page is encoded and replaces the file that
 * served as its template.
 */
#include "installer/installer2/steps/StatusPage.h"

#include <vector>

#include "environment/ProductData.h"
#include "installer/installer2/records/InstallerContext.h"
#include "installer/installer2/records/PathVariableTable.h"
#include "installer/installer2/texts/InstallerTexts.h"
#include "platform/files/WinFile.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

// A template must hold all of them to be used. Index 5 takes the results table; index 8, the
// footer data, takes an empty piece, so that marker simply disappears.
const WCHAR* const kStatusPageMarkers[11] = {
    u"<!--INSERT_ZELOR_HTML_TAGBEGIN-->",   u"<!--INSERT_ZELOR_HEADER_TAGBEGIN-->",
    u"<!--INSERT_ZELOR_HEADER_DATA-->",     u"<!--INSERT_ZELOR_HEADER_TAGEND-->",
    u"<!--INSERT_ZELOR_BODY_TAGBEGIN-->",   u"<!--INSERT_ZELOR_BODY_DATA-->",
    u"<!--INSERT_ZELOR_BODY_TAGEND-->",     u"<!--INSERT_ZELOR_FOOTER_TAGBEGIN-->",
    u"<!--INSERT_ZELOR_FOOTER_DATA-->",     u"<!--INSERT_ZELOR_FOOTER_TAGEND-->",
    u"<!--INSERT_ZELOR_HTML_TAGEND-->"};

namespace {

const CZString kEnd(u"\r\n");

// The installer's own texts (language texts, the template, the configured
// URL) have their path variables expanded; values put into them (device
// names, models, error texts) are data and are never expanded.
CZString Expanded(const PathVariableTable& variables, CZString text) {
    variables.Expand(text);
    return text;
}

// A language text, expanded and escaped.
CZString ReportText(const PathVariableTable& variables, UINT id) {
    return EscapeXhtml(Expanded(variables, TextResourceLoader::LoadStringW(id)));
}
CZString ReportText(const PathVariableTable& variables, UINT id, const CZString& value) {
    // The value goes in after the text was expanded and escaped. The ampersand of a model A&B is
    // therefore escaped once, and a path variable's name inside a value stays as it is.
    return WithValue(ReportText(variables, id), EscapeXhtml(value));
}

CZString Item(const CZString& text) { return CZString(u"\t\t\t\t<br /><em>- ") + text + u"</em>" + kEnd; }

CZString Block(const CZString& heading, const CZString& items) {
    return CZString(u"\t\t\t<p class=\"style2\">") + heading + kEnd + items + u"\t\t\t</p>" + kEnd;
}

CZString ErrorLine(const PathVariableTable& variables, const ElementToInstall& element) {
    CZString line;
    const CZString word = DriverTypeToString(element.driver.driverType);
    // A type without a word leaves the brackets out; with one the line reads like "[PCL6] result
    // text error text".
    if (!word.IsEmpty()) line += CZString(u"[") + word + u"] ";
    line += Expanded(variables, element.resultText);
    // A system text that reports success would contradict the failed element it stands beside, so
    // it is dropped.
    if (!element.errorText.IsEmpty() && element.errorText.Find(u"operation completed successfully") < 0) {
        CZString error = element.errorText;
        // System messages usually end in a line break, and the error has to fit into one list
        // item.
        error.Remove(u'\n');
        error.Remove(u'\r');
        line += CZString(u" ") + error;
    }
    // Escaped once, at the end, because none of the parts was escaped before.
    return EscapeXhtml(line);
}

// The product's own picture needs a model key, product data for it, a folder and the file itself.
// Where one of these is lacking, the generic picture stays, named relative to the page.
CZString IconFile(const InstallerChoice& module) {
    CZString icon(u"Mimic_Inst_Generic_Zelor.gif");
    const ElementToInstall& first = module.elementsToInstall.At(0);
    if (first.modelKey.IsEmpty()) return icon;
    ProductData product;
    CZString folder;
    if (product.Initialize(INVALID_HANDLE_VALUE, first.modelKey, ProductData::ModelTypeSysObjectIdOnly, CZString()) &&
        product.GetPath(ProductData::InfoFamPath, folder)) {
        const CZString file = folder + u"\\PrinterIcon.png";
        if (OperatingSystem::FileExists(file)) return EscapeXhtml(file);
    }
    return icon;
}

// The cell is left open on purpose: Pieces adds the lists and the advice inside it and closes it
// after them.
CZString Wrapped(const CZString& text) {
    return CZString(u"<td width=\"292\" valign=\"top\"><p class=\"style2\">") + text + u"</p>";
}

CZString WrappedTwoLines(const PathVariableTable& variables, const CZString& second) {
    return CZString(u"<td width=\"292\" valign=\"top\"><p class=\"style2\">") + ReportText(variables, 41416) + u"<br />" + kEnd +
           u"\t\t\t" + second + u"</p>";
}

// The text cell; illustration set when it replaces the icon cell.
CZString TextCell(const PathVariableTable& variables, int outcome, int installType, const CZString& model, bool& illustration) {
    // Set before the first return, so the caller can rely on it for each outcome and type.
    illustration = false;
    if (outcome == InstallOutcome::AllInstalled) {
        switch (installType) {
        case InstallType::ScannersOnly: case InstallType::ScannersOnlyFromWebPage: return WrappedTwoLines(variables, ReportText(variables, 41461, model));
        case InstallType::PrintersAndScanners: case InstallType::PrintersAndScannersFromWebPage: return WrappedTwoLines(variables, ReportText(variables, 41462, model));
        case InstallType::GlobalDriver: return WrappedTwoLines(variables, ReportText(variables, 41418));
        case InstallType::GlobalDriverListOnly:
            // This type shows a wide picture; the flag tells Pieces to give it a row of its own
            // above this text, which is why the cell has no width here.
            illustration = true;
            return CZString(u"<td><p class=\"style2\">") + ReportText(variables, 41416) + u"<br />" + kEnd + u"\t\t\t" + ReportText(variables, 41419) +
                   u"</p>";
        default: return WrappedTwoLines(variables, ReportText(variables, 41417, model));
        }
    }
    if (outcome == InstallOutcome::SomeFailed) return installType == InstallType::GlobalDriver ? Wrapped(ReportText(variables, 41421)) : Wrapped(ReportText(variables, 41420, model));
    // All installed and some failed are dealt with above, so the texts from here on say that
    // nothing was installed.
    if (installType == InstallType::GlobalDriver) return Wrapped(ReportText(variables, 41423));
    if (installType == InstallType::GlobalDriverListOnly) {
        illustration = true;
        return CZString(u"<td><p class=\"style2\">") + ReportText(variables, 41424) + u"</p>";
    }
    return Wrapped(ReportText(variables, 41422, model));
}

// The advice that fits the first failure.
CZString HelpBlock(const PathVariableTable& variables, const ElementsToInstall& elements) {
    // The link below comes from element 0, while the advice comes from the first element that
    // failed; the two may differ.
    const ElementToInstall& first = elements.At(0);
    UINT advice = 41430;
    for (int i = 0; i < elements.GetCount(); ++i) {
        const ElementToInstall& element = elements.At(i);
        if (element.result != ElementResult::Failed) continue;
        if (element.adviceText != 0) advice = element.adviceText;
        // The search ends at the first failure even if that has no advice of its own; the general
        // text 41430 then stays.
        break;
    }
    CZString help = CZString(u"\t\t\t<p class=\"style9\">") + ReportText(variables, advice) + u"</p>" + kEnd;
    if (!first.modelInfo.failedUrl.IsEmpty()) {
        help += CZString(u"\t\t\t<p class=\"style9\">") + kEnd + u"\t\t\t\t" + ReportText(variables, 41431) + u"<br />" + kEnd +
                u"\t\t\t\t<a href=\"" + EscapeXhtml(Expanded(variables, first.modelInfo.failedUrl)) + u"\" TARGET=\"_blank\">" +
                ReportText(variables, 40437) + u"</a>" + kEnd + u"\t\t\t</p>" + kEnd;
    }
    return help;
}

CZString StyleSheet() {
    static const WCHAR* const kLines[] = {
        u"<style type=\"text/css\">", u"<!--", u".style1 {", u"\tfont-family: Arial, Helvetica, sans-serif;",
        u"\tfont-size: 12px;", u"}", u"body {", u"\tmargin-left: 0px;", u"\tmargin-top: 0px;",
        u"\tmargin-right: 0px;", u"\tmargin-bottom: 0px;", u"\tbackground-color: #FFFFFF;", u"}",
        u".style2 {font-family: \"Trebuchet MS\"; font-size: 12px; }", u"body,td,th {",
        u"\tfont-family: Trebuchet MS;", u"\tcolor: #000000;", u"\tfont-size: 12px;", u"}",
        u".style9 {font-size: 12px}", u"-->", u"</style>"};
    CZString sheet;
    for (const WCHAR* line : kLines) sheet += CZString(line) + kEnd;
    return sheet;
}

std::vector<CZString> Pieces(const PathVariableTable& variables, int outcome, int installType,
                             const InstallerChoice& module) {
    CZString succeeded, failed, errors;
    for (int i = 0; i < module.elementsToInstall.GetCount(); ++i) {
        const ElementToInstall& element = module.elementsToInstall.At(i);
        // An element that was not tried appears in none of the lists.
        if (element.result == ElementResult::NotTried) continue;
        CZString lines;
        // Software has no print queue, so it gets one line with its name; a driver gets two, the
        // queue and the driver.
        if (element.driver.kind == DriverKind::Software) {
            lines = Item(ReportText(variables, 42318, element.driver.name));
        } else {
            lines = Item(ReportText(variables, 41425) + u" " + EscapeXhtml(element.queueName)) +
                    Item(ReportText(variables, 41426) + u" " + EscapeXhtml(element.driver.name));
        }
        (element.result == ElementResult::Installed ? succeeded : failed) += lines;
        // The failed list above takes whatever is not Installed, while an error line is written
        // for Failed alone.
        if (element.result == ElementResult::Failed) errors += Item(ErrorLine(variables, element));
    }
    // Element 0 exists here, because WriteStatusPage returns early when there are no elements.
    const ElementToInstall& first = module.elementsToInstall.At(0);
    bool illustration = false;
    const CZString textCell = TextCell(variables, outcome, installType, first.modelInfo.modelName, illustration);
    // With the illustration the first row is closed and a second one opened, so the text lands
    // below the picture. Otherwise the icon and the text share one row.
    const CZString iconCell =
        illustration ? CZString(u"<td align=\"center\"><img src=\"Illustration_WRD.gif\" width=\"200\" height=\"100\" "
                                u"/></td>") + kEnd + u"\t</tr>" + kEnd + u"\t<tr>"
                     : CZString(u"<td width=\"48\" valign=\"top\"><img src=\"") + IconFile(module) +
                           u"\" width=\"48\" height=\"48\" /></td>";
    CZString table = CZString(u"<table width=\"350\" height=\"312\" border=\"0\">") + kEnd + u"\t<tr>" + kEnd +
                     u"\t\t" + iconCell + kEnd + u"\t\t" + textCell + kEnd;
    // After SomeFailed the table can show the succeeded items, the failed items, the errors and
    // the advice; after AllInstalled it shows the succeeded items alone.
    if (outcome != InstallOutcome::NothingInstalled && !succeeded.IsEmpty()) table += Block(ReportText(variables, 41427), succeeded);
    if (outcome != InstallOutcome::AllInstalled) {
        if (!failed.IsEmpty()) table += Block(ReportText(variables, 41428), failed);
        if (!errors.IsEmpty()) table += Block(ReportText(variables, 41429), errors);
        table += HelpBlock(variables, module.elementsToInstall);
    }
    // Closes the cell that TextCell opened.
    table += CZString(u"\t\t</td>") + kEnd + u"\t</tr>" + kEnd + u"</table>" + kEnd;

    // The number and order of these pieces must match kStatusPageMarkers, since FilledTemplate
    // uses a piece's index to pick its marker. The footer's data is empty but keeps its place for
    // that reason.
    return {
        CZString(u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                 u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">") +
            kEnd + u"<html xmlns=\"http://www.w3.org/1999/xhtml\">" + kEnd,
        CZString(u"<!-- START OF HEADER -->") + kEnd + u"<head>" + kEnd,
        CZString(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />") + kEnd + u"<title>" +
            ReportText(variables, 41433) + u"</title>" + kEnd + StyleSheet(),
        CZString(u"</head>") + kEnd + u"<!-- END OF HEADER -->" + kEnd + kEnd,
        CZString(u"<!-- START OF BODY -->") + kEnd + u"<body>" + kEnd,
        table,
        CZString(u"</body>") + kEnd + u"<!-- END OF BODY -->" + kEnd + kEnd,
        CZString(u"<!-- START OF FOOTER -->") + kEnd,
        CZString(),
        CZString(u"<!-- END OF FOOTER -->") + kEnd + kEnd,
        CZString(u"</html>") + kEnd,
    };
}

// The template's text with every marker replaced, or empty when it lacks one.
CZString FilledTemplate(const CZString& path, const PathVariableTable& variables, const std::vector<CZString>& pieces) {
    // An empty result is no error for the caller: WriteStatusPage then builds the page from the
    // pieces alone.
    if (!OperatingSystem::FileExists(path)) return CZString();
    ByteBuffer bytes;
    try {
        SimpleFile(path, SimpleFile::RawBytes).ReadTheFile(bytes);
    } catch (...) {
        return CZString();
    }
    CZString page = bytes.getAsStringValueFromAnsiBuffer();
    // Expanded before the pieces go in, so the template's own variables are resolved and names of
    // variables inside device data are left alone.
    variables.Expand(page);
    // Tested before anything is replaced, so a half-filled page cannot come out. A report from an
    // earlier run at this path has no markers left and so is not taken for a template.
    for (const WCHAR* marker : kStatusPageMarkers)
        if (page.Find(marker) < 0) return CZString();
    // Escaped values hold no "<", so a device name cannot look like a marker that a later round
    // would replace.
    for (size_t i = 0; i < pieces.size(); ++i) page.Replace(kStatusPageMarkers[i], pieces[i].c_str());
    return page;
}

}  // namespace

CZString EscapeXhtml(const CZString& text) {
    CZString escaped;
    // One pass over the original characters, so the ampersand of an entity just added is not
    // escaped again.
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (text[i]) {
        case u'&': escaped += u"&amp;"; break;
        case u'<': escaped += u"&lt;"; break;
        case u'>': escaped += u"&gt;"; break;
        case u'"': escaped += u"&quot;"; break;
        default: escaped += text[i]; break;
        }
    }
    return escaped;
}

bool WriteStatusPage(int outcome, const CZString& reportPath, const PathVariableTable& variables, int installType,
                     const InstallerChoice& module) {
    // Pieces, IconFile and HelpBlock read element 0 without asking, so an empty list has to stop
    // here.
    if (outcome == InstallOutcome::NothingTried || module.elementsToInstall.GetCount() == 0) return false;
    CZString folder = ZelorUtilities::getPathFromFileName(reportPath);
    folder.TrimRight(u'\\');
    WCHAR remembered[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, remembered);
    // Puts the working folder back on every return below. It keeps a pointer to the buffer, which
    // is declared before it and so outlives it. A length of 0 means failure, and MAX_PATH or more
    // means that the path did not fit; neither is restored.
    struct RestoreFolder {
        const WCHAR* folder;
        bool known;
        ~RestoreFolder() {
            if (known) SetCurrentDirectoryW(folder);
        }
    } restore{remembered, length > 0 && length < MAX_PATH};
    if (!folder.IsEmpty()) {
        OperatingSystem::CreateDirectoryW(folder);
        // Without the folder the working folder stays unchanged, and the write below decides the
        // result.
        if (OperatingSystem::FileExists(folder)) SetCurrentDirectoryW(folder.c_str());
    }

    const std::vector<CZString> pieces = Pieces(variables, outcome, installType, module);
    CZString page = FilledTemplate(reportPath, variables, pieces);
    // The joined pieces make a full page by themselves, from the document type to the closing html
    // tag.
    if (page.IsEmpty()) {
        for (const CZString& piece : pieces) page += piece;
    }

    const ByteBuffer bytes = ZelorUtilities::UTF8_Encode(page.c_str(), -1);
    OperatingSystem::DeleteFileW(reportPath);
    // The old report must be gone, or the last test would take it for the new one.
    if (OperatingSystem::FileExists(reportPath)) return false;
    try {
        SimpleFile(reportPath, SimpleFile::RawBytes).WriteTheFile(bytes);
    } catch (...) {
        return false;
    }
    return OperatingSystem::FileExists(reportPath);
}
