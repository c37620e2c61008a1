/*
 * Checks the install scripts the hub generates, both as text and by running them. Whole scripts
 * are compared with golden files in the source tree. For behaviour, single lines or shell
 * functions are cut out of a generated script by text markers, written to a temporary folder and
 * run with bash, then judged by exit status and output. The markers tie these tests to the
 * script's layout: a reworded line or a moved closing brace in the generator can break them even
 * when the script still works.
 */
#include "logic/InstallScript.h"
#include "logic/BundleVersion.h"
#include "logic/ShellQuote.h"
#include "platform/SignerRequirement.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
HubItem item (const char* key, const char* title, const char* kind)
{
    HubItem i;
    i.key = key;
    i.title = title;
    i.kind = kind;
    return i;
}

juce::File golden (const char* name)
{
    // ORVO_TEST_SOURCE_DIR is set at build time, so golden files are read, and rewritten in update
    // mode, in the source tree and not in a build folder.
    return juce::File (ORVO_TEST_SOURCE_DIR).getChildFile ("golden").getChildFile (name);
}

// Set ORVO_UPDATE_GOLDEN=1 to rewrite the golden files after a deliberate change.
void expectGolden (const juce::String& text, const char* name)
{
    const auto file = golden (name);

    // An updating run writes first and then goes through the same comparison, so it still fails if
    // the file could not be written. A value other than exactly 1 leaves the files alone.
    if (juce::SystemStats::getEnvironmentVariable ("ORVO_UPDATE_GOLDEN", {}) == "1")
        file.replaceWithText (text, false, false, "\n");

    juce::MemoryBlock expected;
    // A fatal assertion in a helper returns from the helper alone, so after a missing golden file
    // the calling test goes on to compare the rest.
    ASSERT_TRUE (file.loadFileAsData (expected)) << file.getFullPathName();
    EXPECT_EQ (
        juce::String::fromUTF8 (static_cast<const char*> (expected.getData()), static_cast<int> (expected.getSize())),
        text)
        << name;
}

struct Run
{
    juce::String output;
    // Stays -1 when bash could not be started, which differs from the 0 and 1 the tests expect.
    int status = -1;
};

// A shell function of a script, from its first line to its closing brace.
juce::String functionIn (const juce::String& script, const juce::String& name)
{
    // The search starts at a line break, so a call of the function or its name inside another line
    // does not match, and it ends at a brace alone at the start of a line, so indented braces
    // inside the body don't end it. The opening was cut off with the marker and is put back in
    // front. If the function is missing, what is left is an unclosed opening, which bash rejects.
    return name + "() {" +
           script.fromFirstOccurrenceOf ("\n" + name + "() {", false, false)
               .upToFirstOccurrenceOf ("\n}\n", true, false);
}

Run runBash (const juce::String& script, const juce::File& folder)
{
    // Each call overwrites line.sh, so runs that share a folder have to follow one another.
    const auto file = folder.getChildFile ("line.sh");
    file.replaceWithText (script, false, false, "\n");
    juce::ChildProcess child;
    Run run;

    if (child.start (juce::StringArray{ "/bin/bash", file.getFullPathName() }))
    {
        // The output is read to its end before waiting, as a child that fills the pipe would
        // otherwise block and use up the ten seconds. ChildProcess captures stderr too by default,
        // so a complaint from bash also upsets an exact comparison of the output.
        run.output = child.readAllProcessOutput();
        child.waitForProcessToFinish (10000);
        run.status = static_cast<int> (child.getExitCode());
    }

    return run;
}
} // namespace

TEST (ShellQuote, QuotesEveryCharacterLiterally)
{
    // An empty value must still be a word of its own, or the arguments after it would move up one
    // place.
    EXPECT_EQ (shellQuote (""), "''");
    EXPECT_EQ (shellQuote ("a b"), "'a b'");
    // Nothing can be escaped inside single quotes, so the quoted part is closed, an escaped quote
    // is added and a new part is opened: 'it' then \' then 's'.
    EXPECT_EQ (shellQuote ("it's"), "'it'\\''s'");
    // Two quotes and nothing else give three empty quoted parts with an escaped quote between each
    // pair.
    EXPECT_EQ (shellQuote ("''"), "''\\'''\\'''");
}

TEST (InstallScript, GoldenScripts)
{
    SiteRemote both;
    both.version = "1.4.2";
    both.au = "http://127.0.0.1:8000/Korvel/1.4.2/Korvel.component.zip";
    both.auSize = 1234567;
    both.vst3 = "http://127.0.0.1:8000/Korvel/1.4.2/Korvel.vst3.zip";
    both.vst3Size = 2345678;

    SiteRemote auOnly;
    auOnly.version = "2.0.1";
    auOnly.au = "https://hub.velquor.com/Halvern/2.0.1/Halvern.component.zip";
    // A zero size next to the real ones above, so the goldens hold both.
    auOnly.auSize = 0;

    SiteRemote app;
    app.version = "1.3.0";
    app.app = "https://hub.velquor.com/Ledra/1.3.0/Orvo Ledra.app.zip";
    app.appSize = 987654;

    // This path need not exist, as the test compares the script's text and does not run it. The
    // space in it, and in the URL above, shows that such names stay one word.
    const juce::File appBundle ("/Users/sam/Applications/Orvo Ledra.app");

    expectGolden (installScript (item ("Korvel", "Korvel", "plugin"), both, {}, {}), "install-plugin.sh");
    expectGolden (installScript (item ("Halvern", "Halvern", "plugin"), auOnly, {}, {}), "install-plugin-au-only.sh");
    expectGolden (installScript (item ("Ledra", "Orvo Ledra", "app"), app, appBundle, {}), "install-app.sh");

    // With hashes each archive is checked right after its download.
    both.auSha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    both.vst3Sha256 = "60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752";
    auOnly.auSha256 = "fd61a03af4f77d870fc21e05e7e80678095c92d808cfb3b5c279ee04c74aca13";
    app.appSha256 = "a4e624d686e03ed2767c0abd85c14426b0b1157d2ce81d27bb4fe4f6f01d688a";

    // The remotes are changed in place, so these comparisons must come after the ones for scripts
    // without hashes.
    expectGolden (installScript (item ("Korvel", "Korvel", "plugin"), both, {}, {}), "install-plugin-sha256.sh");
    expectGolden (installScript (item ("Halvern", "Halvern", "plugin"), auOnly, {}, {}),
                  "install-plugin-au-only-sha256.sh");
    expectGolden (installScript (item ("Ledra", "Orvo Ledra", "app"), app, appBundle, {}), "install-app-sha256.sh");

    // A hash for one archive only checks that one.
    both.auSha256 = {};
    // The hash stays cleared from here on, so install-plugin-mac.sh below also has a checksum for
    // the VST3 alone.
    expectGolden (installScript (item ("Korvel", "Korvel", "plugin"), both, {}, {}), "install-plugin-vst3-sha256.sh");

    // On the Mac codesign is held to the maker's team and each bundle's own identifier.
    expectGolden (installScript (item ("Korvel", "Korvel", "plugin"),
                                 both,
                                 {},
                                 [] (const juce::String& id)
                                 { return platform::macSignerRequirement ("ABCDE12345", id); }),
                  "install-plugin-mac.sh");
}

TEST (InstallScript, SiteValuesReachTheShellAsLiteralText)
{
    const auto folder = juce::File::createTempFile ("orvo-quote");
    // createTempFile picks an unused name without making anything there. Without the folder a
    // touch of the canary would fail, and its absence would prove nothing.
    folder.createDirectory();
    const auto canary = folder.getChildFile ("canary");

    // Each value would create the canary if the shell read it as code, by its own route: closing a
    // single quote, two forms of command substitution, a line break, closing a double quote, and
    // an unquoted &&.
    const juce::String hostile[] = {
        "1.0'; touch " + canary.getFullPathName() + "; echo '",
        "$(touch " + canary.getFullPathName() + ")",
        "`touch " + canary.getFullPathName() + "`",
        "1.0\ntouch " + canary.getFullPathName(),
        "\"; touch " + canary.getFullPathName() + "; \"",
        "1.0 && touch " + canary.getFullPathName(),
    };

    for (auto& value : hostile)
    {
        SCOPED_TRACE (value.toStdString());
        SiteRemote remote;
        // One value fills the version, both URLs and the hash, so a single script shows how each
        // of these places treats it.
        remote.version = value;
        remote.au = value;
        remote.vst3 = value;
        remote.auSha256 = value; // the manifest never lets such a hash through; the script quotes it anyway

        const auto script = installScript (item ("Korvel", "Korvel", "plugin"), remote, {}, {});
        // The tail from the last such echo is enough here, and running it alone avoids the
        // downloads and the install that come before it.
        const auto last = script.fromLastOccurrenceOf ("echo \"Installed ", true, false);

        const auto run = runBash (last, folder);
        EXPECT_EQ (run.status, 0);
        EXPECT_EQ (run.output, "Installed Korvel " + value + "\n");
        EXPECT_FALSE (canary.exists());

        // The download line hands curl the value as one word (the size here is 0).
        const auto word = script.fromFirstOccurrenceOf ("\nget ", false, false)
                              .upToFirstOccurrenceOf (" 0 \"$T/au.zip\"", false, false);
        // printf repeats its format for further arguments, so a value split at its spaces would
        // come back with the spaces gone and fail the comparison. '%s' also adds no line break, so
        // the output can be compared as it is.
        const auto echoed = runBash ("printf '%s' " + word, folder);
        EXPECT_EQ (echoed.output, value);
        EXPECT_FALSE (canary.exists());

        // The bundle check compares the unpacked bundle's version with the value as text.
        const auto bundle = folder.getChildFile ("x/Korvel.component");
        bundle.getChildFile ("Contents").createDirectory();
        // Version 9.9 equals none of the values, so the check has to refuse the bundle and print
        // the value in its message.
        bundle.getChildFile ("Contents/Info.plist")
            .replaceWithText ("<plist><dict><key>CFBundleShortVersionString</key><string>9.9</string></dict></plist>");
        const auto checkLine = script.fromFirstOccurrenceOf ("\nbundle \"$T/x/", false, false)
                                   .upToFirstOccurrenceOf (" || exit 1\n", true, false);
        // The function and its call are taken from the same script. T is set by hand because the
        // lines that set it in the full script are not run, and the start of the call, cut off as
        // the marker, is added again.
        const auto bundleCheck = runBash (functionIn (script, "bundle") + "T=" + shellQuote (folder.getFullPathName()) +
                                              "\nbundle \"$T/x/" + checkLine,
                                          folder);
        EXPECT_EQ (bundleCheck.status, 1);
        EXPECT_EQ (bundleCheck.output, "Korvel.component in the archive is not version " + value + "\n");
        EXPECT_FALSE (canary.exists());

        // The checksum line compares against the value as text and names the URL as it is.
        const auto check = script.fromFirstOccurrenceOf ("\n[ \"$(shasum", false, false)
                               .upToFirstOccurrenceOf ("exit 1; }", true, false);
        // The checksum of this text matches none of the values, so the line takes its failing
        // branch, which prints the URL and exits with 1.
        folder.getChildFile ("au.zip").replaceWithText ("not the archive");
        const auto checked = runBash ("T=" + shellQuote (folder.getFullPathName()) + "\n[ \"$(shasum" + check, folder);
        EXPECT_EQ (checked.status, 1);
        EXPECT_EQ (checked.output, "Checksum failed: " + value + "\n");
        EXPECT_FALSE (canary.exists());

        // Wherever the value goes it goes as one quoted word: with each such word swapped for a
        // plain value's, the script is the plain value's, to the byte.
        SiteRemote plain;
        // The same four fields are set as in remote and the sizes stay at their defaults, so the
        // quoted words are the one difference the two scripts may have.
        plain.version = plain.au = plain.vst3 = plain.auSha256 = "1.0";
        EXPECT_EQ (script.replace (shellQuote (value), shellQuote ("1.0")),
                   installScript (item ("Korvel", "Korvel", "plugin"), plain, {}, {}));
    }

    folder.deleteRecursively();
}

// The script's check reads an unpacked bundle's version as the hub's scan does, on the forms an
// Info.plist comes in, so a bundle the check lets in is one the scan then finds.
TEST (InstallScript, TheBundleCheckReadsTheVersionAsTheScanDoes)
{
    const auto folder = juce::File::createTempFile ("orvo-check");
    const auto bundle = folder.getChildFile ("Korvel.component");
    // An empty SiteRemote will do, since the function gets the wanted version as its second
    // argument when it is called.
    const auto check = functionIn (installScript (item ("Korvel", "Korvel", "plugin"), SiteRemote{}, {}, {}), "bundle");
    // The literal is split after \x1a because the C, F and B that follow are hex digits and would
    // be read as part of the escape. It contains zero bytes, so its length is taken with sizeof
    // and not with the strlen used for the text cases.
    const char binary[] = "bplist00\xd1\x01\x02_\x10\x1a"
                          "CFBundleShortVersionStringS1.0\0\0\x08\x0b";

    struct Case
    {
        const char* name;
        juce::MemoryBlock plist; // empty: no Info.plist
        // What bundleVersion must return, empty when it finds no version.
        const char* version;
    };

    auto text = [] (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); };

    const Case cases[] = {
        { "as Xcode writes it",
          text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n\t<key>"
                "CFBundleShortVersionString</key>\n\t<string>1.4.2</string>\n</dict>\n</plist>\n"),
          "1.4.2" },
        { "all on one line",
          text ("<plist><dict><key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>"),
          "2.0" },
        { "carriage returns and spaces between the tags",
          text ("<plist>\r\n<dict>\r\n  <key>CFBundleShortVersionString</key>  \r\n   <string>3.1.4</string>\r\n"
                "</dict>\r\n</plist>\r\n"),
          "3.1.4" },
        { "the key twice: the last one counts",
          text ("<plist><dict><key>CFBundleShortVersionString</key><string>1.0</string>\n<key>"
                "CFBundleShortVersionString</key><string>1.1</string></dict></plist>"),
          "1.1" },
        { "other keys around it",
          text ("<plist><dict><key>CFBundleVersion</key><string>7</string><key>CFBundleShortVersionString</key>"
                "<string>1.2.3</string><key>CFBundleName</key><string>Korvel</string></dict></plist>"),
          "1.2.3" },
        { "no version key", text ("<plist><dict><key>CFBundleVersion</key><string>7</string></dict></plist>"), "" },
        { "a binary property list", juce::MemoryBlock (binary, sizeof (binary)), "" },
        { "no Info.plist", {}, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the previous case's Info.plist, which the case without one would otherwise pick
        // up.
        bundle.deleteRecursively();
        bundle.getChildFile ("Contents").createDirectory();

        if (!c.plist.isEmpty())
            bundle.getChildFile ("Contents/Info.plist").replaceWithData (c.plist.getData(), c.plist.getSize());

        // Settles the scan's answer first, so the runs below measure the script against a version
        // the scan is known to give.
        ASSERT_EQ (bundleVersion (bundle), c.version);
        const auto word = shellQuote (bundle.getFullPathName());

        // The scan's version passes; any other fails, an empty one too.
        for (const auto& site : { juce::String (c.version), juce::String ("9.9.9"), juce::String() })
        {
            SCOPED_TRACE (site.toStdString());
            const auto run = runBash (check + "bundle " + word + " " + shellQuote (site), folder);
            // With version 1.4.2, only 1.4.2 passes. Where the scan finds no version, the first
            // and the last value are both empty and equal to it, yet must fail, hence the test for
            // an empty one.
            const bool passes = site.isNotEmpty() && site == c.version;
            EXPECT_EQ (run.status, passes ? 0 : 1) << run.output;
            EXPECT_EQ (run.output, passes ? "" : "Korvel.component in the archive is not version " + site + "\n");
        }
    }

    folder.deleteRecursively();
}

// bash ends when the system refuses it a process (short of memory or of processes), whatever it
// was running; a download's outcome is told all the same. strace refuses the script's own shell
// every process after the two a download starts, curl's and its progress poll's, while curl runs
// on a site that takes its time; the poll's own processes are left alone.
TEST (InstallScript, ADownloadIsToldWhenTheSystemRefusesTheShellMoreProcesses)
{
    juce::ChildProcess probe;

    // strace can be installed and still not be allowed to trace, so it is tried out on a trivial
    // command. The comma drops the output, which has to be read before the wait.
    if (!probe.start (juce::StringArray{ "strace", "-o", "/dev/null", "true" }) ||
        (probe.readAllProcessOutput(), !probe.waitForProcessToFinish (10000)) || probe.getExitCode() != 0)
        GTEST_SKIP() << "no strace that may trace here";

    const auto folder = juce::File::createTempFile ("orvo-refused");
    folder.createDirectory();
    juce::MemoryBlock archive;
    archive.setSize (200000, true);

    struct Case
    {
        const char* name;
        LoopbackServer::Reply reply;
        const char* told; // %s: the URL
        int status;
    };

    LoopbackServer::Reply cut;
    cut.body = archive;
    // Less than the 200000 bytes of the body, which makes this the download that has to fail.
    cut.cutAt = 60000;
    cut.holdMs = 1500;
    LoopbackServer::Reply slow;
    slow.body = archive;
    slow.spreadMs = 1500;

    const Case cases[] = {
        { "a download that fails", cut, "Download failed: %s", 1 },
        { "a download that goes through", slow, "fetched", 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoopbackServer server ([&c] (const juce::String&) { return c.reply; });
        SiteRemote remote;
        remote.version = "1.4.2";
        // The address comes from the running server, so the script can't be built before the
        // server is up.
        remote.au = server.baseUrl() + "/Korvel.component.zip";
        remote.auSize = static_cast<juce::int64> (archive.getSize());
        const auto get = functionIn (installScript (item ("Korvel", "Korvel", "plugin"), remote, {}, {}), "get");
        const auto download = folder.getChildFile ("au.zip");
        // Removes what the previous case downloaded, so each case starts without a file.
        download.deleteFile();
        const auto script = folder.getChildFile ("get.sh");
        // fetched is printed only if get succeeds. If it returns a failure, its status becomes
        // that of the whole script, as this is the last line.
        script.replaceWithText (get + "\nget " + shellQuote (remote.au) + " " + juce::String (remote.auSize) + " " +
                                    shellQuote (download.getFullPathName()) + " 0 90 && echo fetched\n",
                                false,
                                false,
                                "\n");

        juce::ChildProcess child;
        // Without -f strace follows bash alone, so curl and the poll can still start processes.
        // when=3+ lets two calls through and answers later ones with ENOMEM. The trace goes to
        // /dev/null because it would otherwise land on stderr, which is captured with the output.
        ASSERT_TRUE (child.start (juce::StringArray{ "strace",
                                                     "-o",
                                                     "/dev/null",
                                                     "-e",
                                                     "trace=clone,clone3,fork,vfork",
                                                     "-e",
                                                     "inject=clone,clone3,fork,vfork:error=ENOMEM:when=3+",
                                                     "/bin/bash",
                                                     script.getFullPathName() }));
        const auto output = child.readAllProcessOutput();
        ASSERT_TRUE (child.waitForProcessToFinish (30000));

        // Looks for the message inside the output, since bash may add its own complaint about the
        // refused process.
        EXPECT_TRUE (output.contains (juce::String (c.told).replace ("%s", remote.au))) << output;
        // strace ends with the exit status of the program it ran, so this is the script's own
        // status.
        EXPECT_EQ (static_cast<int> (child.getExitCode()), c.status) << output;
    }

    folder.deleteRecursively();
}
