// Numbers take their separators and integer forms from the language texts.
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

CZString NumberText(UINT textNumber) { return TextResourceLoader::LoadStringW(textNumber); }

struct NumberTextInstallation {
    NumberTextInstallation() { Number::InstallTextSource(&NumberText); }
} g_numberTextInstallation;

}  // namespace
