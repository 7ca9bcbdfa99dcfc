#include "TextResourceLoader.h"

#include <algorithm>
#include <iterator>

namespace {

struct TextRow {
    UINT id;
    const WCHAR* text;
};

// Sorted by id.
const TextRow kEnglishTexts[] = {
    {576, u"The job ticket file is not well-formed and could not be read."},
    {577, u"The job ticket file could not be read."},
    {578, u"The job ticket file could not be written."},
    {579, u"An unexpected error occurred while processing the job ticket file."},
    {580, u"The job ticket file could not be opened. Check that the file exists and that you are allowed to read it."},
    {581, u"The job ticket file could not be created. Check that the folder exists and that you are allowed to write to it."},
    {35003, u"Printer Driver Error"},
    {35004, u"The printer driver could not complete the operation."},
    {35005, u"Try again. If the problem persists, give the error code below to your support staff."},
    {35006, u"An unexpected system error occurred. Restart the application and try again. If the problem persists, give the error code below to your support staff."},
    {35007, u"There is not enough memory to complete the operation. Close other programs and try again."},
    {35008, u"A file that the printer driver needs could not be read."},
    {35009, u"Check that the file exists and that you are allowed to read it, then try again."},
    {35010, u"A job ticket file could not be processed."},
    {35011, u"The file may be damaged or may not be a job ticket file. Check the file and try again."},
};

}  // namespace

bool TextResourceLoader::InitializeEnglishFromCurrentModulePath() { return true; }

CZString TextResourceLoader::LoadStringW(UINT id) {
    const TextRow* end = std::end(kEnglishTexts);
    const TextRow* found = std::lower_bound(std::begin(kEnglishTexts), end, id,
                                            [](const TextRow& row, UINT wanted) { return row.id < wanted; });
    return found != end && found->id == id ? CZString(found->text) : CZString();
}
