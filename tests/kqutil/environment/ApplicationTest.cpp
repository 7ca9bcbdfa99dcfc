#include <gtest/gtest.h>

#include "environment/Application.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace application_test {

namespace {

class ApplicationTest : public ::testing::Test {};

TEST_F(ApplicationTest, ApplicationsThatNeedSpecialTreatment) {
    for (const WCHAR* name : {u"acrobat.exe", u"AcroRd32.exe", u"ACRORD64.EXE"})
        EXPECT_TRUE(Application::IsApplicationFromAdobeAcrobatFamily(CZString(name)));
    EXPECT_FALSE(Application::IsApplicationFromAdobeAcrobatFamily(CZString(u"acrord.exe")));
    EXPECT_TRUE(Application::IsApplicationMicrosoftWord(CZString(u"WinWord.EXE")));
    EXPECT_FALSE(Application::IsApplicationMicrosoftWord(CZString(u"winword")));
    EXPECT_FALSE(Application::IsCallingApplicationUsingPhotoWizDll());
    EXPECT_FALSE(Application::DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml());

    Application application;
    EXPECT_TRUE(application.IsMsBinderTempSpoolFile(CZString(u"C:\\Temp\\OBD12.TMP")));
    EXPECT_FALSE(application.IsMsBinderTempSpoolFile(CZString()));
    EXPECT_FALSE(application.IsMsBinderTempSpoolFile(CZString(u"C:\\Temp\\x.tmp")));
}

TEST_F(ApplicationTest, TheCallingApplicationIsThisProgram) {
    Application application;
    CZString expected = OperatingSystem::GetNameOfModule(nullptr, true);
    expected.MakeLower();
    // The test program has no ".exe": its cleaned command line stands in.
    const CZString path = application.GetCallingApplicationPathAndFilename();
    EXPECT_EQ(path.Left(expected.GetLength()), expected);
    // Its arguments, when it has any, follow the name after a blank.
    const CZString file = application.GetCallingApplicationFilename();
    EXPECT_EQ(file.Left(12), CZString(u"kqutil_tests"));
    EXPECT_TRUE(file.GetLength() == 12 || file.Mid(12, 1) == CZString(u" "));
    EXPECT_TRUE(application.GetCallingApplicationOrDllVersionString().IsEmpty());
    EXPECT_TRUE(application.GetCallingApplicationDescription().IsEmpty());
    EXPECT_THROW(application.GetCallingApplicationDescription(CZString()), ExceptionApplicationFailure);
    CZString name(u"x"), version(u"y");
    EXPECT_TRUE(Application::GetApplicationNameAndVersionForZpif(name, version));
    EXPECT_EQ(name, application.GetCallingApplicationFilename());
    EXPECT_TRUE(version.IsEmpty());
    EXPECT_FALSE(Application::IsCallingApplicationTheBoundsCheckerTestApp());
}

}  // namespace

}  // namespace application_test
