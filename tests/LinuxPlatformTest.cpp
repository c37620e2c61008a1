/*
 * Checks how the platform layer reveals, opens and launches things on Linux. The fixture gives
 * each test a temporary home and a fake opener, and reveal and open are judged by what that opener
 * recorded. Launching is judged by a shell script inside a made-up bundle, which writes a report
 * file when it runs. Results can arrive after the call has returned, so a test polls for an
 * expected one up to a limit, and waits a short fixed time before concluding that nothing was
 * started.
 */
#include "logic/BundleVersion.h"
#include "platform/Platform.h"
#include "support/FakeOpener.h"
#include "support/HubTestUtils.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unistd.h>

namespace
{
class LinuxOpen : public ::testing::Test
{
protected:
    TempHome home;
    FakeOpener opener;

    // The record can lag behind the call that caused it, so this polls until count entries are
    // there. More than count also ends the wait; the tests compare the exact list afterwards.
    bool openedInTime (int count)
    {
        return runUntil ([&] { return opener.opened().size() >= count; }, 10000);
    }

    // With the executable named in the bundle's Info.plist, as the hub launches it.
    static bool launch (const juce::File& bundle)
    {
        return platform::launchBundle (bundle, bundleInfoString (bundle, "CFBundleExecutable"));
    }
};

TEST_F (LinuxOpen, RevealOpensTheFolderThatHoldsTheTarget)
{
    const auto bundle = home.path().getChildFile ("Plug-Ins/Korvel.component");
    const auto file = home.path().getChildFile ("Logs/Korvel log.txt");
    ASSERT_TRUE (bundle.createDirectory());
    ASSERT_TRUE (file.create());

    // Waiting for the first entry before making the second call fixes the order, which the list
    // comparison below depends on.
    ASSERT_TRUE (platform::revealFile (bundle));
    ASSERT_TRUE (openedInTime (1));
    ASSERT_TRUE (platform::revealFile (file));
    ASSERT_TRUE (openedInTime (2));

    EXPECT_EQ (
        opener.opened(),
        juce::StringArray (bundle.getParentDirectory().getFullPathName(), file.getParentDirectory().getFullPathName()));
}

TEST_F (LinuxOpen, OpenFileHandsTheFileItselfToTheDesktop)
{
    const auto file = home.path().getChildFile ("Korvel log.txt");
    ASSERT_TRUE (file.create());

    ASSERT_TRUE (platform::openFile (file));
    ASSERT_TRUE (openedInTime (1));
    EXPECT_EQ (opener.opened(), juce::StringArray (file.getFullPathName()));
}

TEST_F (LinuxOpen, MissingTargetsStartNothing)
{
    const auto missing = home.path().getChildFile ("gone");

    EXPECT_FALSE (platform::revealFile (missing));
    EXPECT_FALSE (platform::openFile (missing));
    EXPECT_FALSE (launch (missing));

    // The condition is never met, so this waits out the full limit and gives a wrongly started
    // opener time to be recorded.
    runUntil ([] { return false; }, 300);
    EXPECT_TRUE (opener.opened().isEmpty());
}

// The name goes into the XML unescaped, so it must hold no markup characters. An empty name still
// writes the key, with an empty string as its value.
juce::String infoPlist (const juce::String& executable)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>CFBundleExecutable</key><string>" +
           executable + "</string>\n</dict>\n</plist>\n";
}

// A bundle whose executable writes down its session and standard input, then stays a moment.
juce::File makeBundle (const juce::File& bundle, const juce::String& executable, const juce::File& report)
{
    bundle.getChildFile ("Contents/Info.plist").create();
    bundle.getChildFile ("Contents/Info.plist").replaceWithText (infoPlist (executable));
    const auto exe = bundle.getChildFile ("Contents/MacOS/Orvo Ledra");
    exe.create();
    // The report is written under a .tmp name and then renamed, so a test that sees it exist can
    // read it whole. The explicit newline ending matters: a carriage return after #!/bin/sh would
    // become part of the interpreter's name.
    exe.replaceWithText ("#!/bin/sh\n"
                         "echo \"$(ps -o sid= -p $$ | tr -d ' ') $(readlink /proc/$$/fd/0)\" > '" +
                             report.getFullPathName() + ".tmp'\nmv '" + report.getFullPathName() + ".tmp' '" +
                             report.getFullPathName() + "'\n",
                         false,
                         false,
                         "\n");
    exe.setExecutePermission (true);
    return exe;
}

TEST_F (LinuxOpen, LaunchStartsTheBundleExecutableInASessionOfItsOwn)
{
    const auto bundle = home.path().getChildFile ("Applications/Orvo Ledra.app");
    const auto report = home.path().getChildFile ("launched.txt");
    makeBundle (bundle, "Orvo Ledra", report);

    ASSERT_TRUE (launch (bundle));
    ASSERT_TRUE (runUntil ([&] { return report.existsAsFile(); }, 10000));

    const auto words = juce::StringArray::fromTokens (report.loadFileAsString().trim(), " ", "");
    ASSERT_EQ (words.size(), 2) << report.loadFileAsString();
    // A child left in the test's own session would report the same id as getsid (0).
    EXPECT_NE (words[0].getIntValue(), static_cast<int> (::getsid (0)));
    EXPECT_EQ (words[1], "/dev/null");
    EXPECT_TRUE (opener.opened().isEmpty());
}

struct BadBundleRow
{
    const char* name;
    const char* plistExecutable; // nullptr: no Info.plist
    bool executableBit;
};

std::ostream& operator<< (std::ostream& os, const BadBundleRow& row)
{
    return os << row.name;
}

class LaunchRefused : public LinuxOpen, public ::testing::WithParamInterface<BadBundleRow>
{
};

TEST_P (LaunchRefused, ABundleWithoutARunnableExecutableIsNotStarted)
{
    const auto& row = GetParam();
    const auto bundle = home.path().getChildFile ("Applications/Orvo Ledra.app");
    const auto report = home.path().getChildFile ("launched.txt");
    const auto exe = makeBundle (bundle, row.plistExecutable != nullptr ? row.plistExecutable : "", report);
    exe.setExecutePermission (row.executableBit);

    // makeBundle has written an Info.plist with an empty name by now; this row needs the file gone
    // altogether.
    if (row.plistExecutable == nullptr)
        bundle.getChildFile ("Contents/Info.plist").deleteFile();

    EXPECT_FALSE (launch (bundle));
    runUntil ([] { return false; }, 300);
    EXPECT_FALSE (report.existsAsFile());
}

// "../MacOS/Orvo Ledra" leads back to the script that does exist, so that row passes only if the
// name itself is refused. "Orvo" names no file in the bundle.
INSTANTIATE_TEST_SUITE_P (LinuxOpen,
                          LaunchRefused,
                          ::testing::Values (BadBundleRow{ "noInfoPlist", nullptr, true },
                                             BadBundleRow{ "noExecutableKey", "", true },
                                             BadBundleRow{
                                                 "executableNamedOutsideTheBundle", "../MacOS/Orvo Ledra", true },
                                             BadBundleRow{ "executableMissing", "Orvo", true },
                                             BadBundleRow{ "notExecutable", "Orvo Ledra", false }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
