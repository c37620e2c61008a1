#include "hub/InstallScript.h"
#include "hub/ShellQuote.h"

#include <gtest/gtest.h>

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
    return juce::File (ORVO_TEST_SOURCE_DIR).getChildFile ("golden").getChildFile (name);
}

// Set ORVO_UPDATE_GOLDEN=1 to rewrite the golden files after a deliberate change.
void expectGolden (const juce::String& text, const char* name)
{
    const auto file = golden (name);

    if (juce::SystemStats::getEnvironmentVariable ("ORVO_UPDATE_GOLDEN", {}) == "1")
        file.replaceWithText (text, false, false, "\n");

    juce::MemoryBlock expected;
    ASSERT_TRUE (file.loadFileAsData (expected)) << file.getFullPathName();
    EXPECT_EQ (
        juce::String::fromUTF8 (static_cast<const char*> (expected.getData()), static_cast<int> (expected.getSize())),
        text)
        << name;
}

struct Run
{
    juce::String output;
    int status = -1;
};

Run runBash (const juce::String& script, const juce::File& folder)
{
    const auto file = folder.getChildFile ("line.sh");
    file.replaceWithText (script, false, false, "\n");
    juce::ChildProcess child;
    Run run;

    if (child.start (juce::StringArray{ "/bin/bash", file.getFullPathName() }))
    {
        run.output = child.readAllProcessOutput();
        child.waitForProcessToFinish (10000);
        run.status = static_cast<int> (child.getExitCode());
    }

    return run;
}
} // namespace

TEST (ShellQuote, QuotesEveryCharacterLiterally)
{
    EXPECT_EQ (shellQuote (""), "''");
    EXPECT_EQ (shellQuote ("a b"), "'a b'");
    EXPECT_EQ (shellQuote ("it's"), "'it'\\''s'");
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
    auOnly.auSize = 0;

    SiteRemote app;
    app.version = "1.3.0";
    app.app = "https://hub.velquor.com/Ledra/1.3.0/Orvo Ledra.app.zip";
    app.appSize = 987654;

    const juce::File appBundle ("/Users/sam/Applications/Orvo Ledra.app");

    expectGolden (installScript (item ("Korvel", "Korvel", "plugin"), both, {}), "install-plugin.sh");
    expectGolden (installScript (item ("Halvern", "Halvern", "plugin"), auOnly, {}), "install-plugin-au-only.sh");
    expectGolden (installScript (item ("Ledra", "Orvo Ledra", "app"), app, appBundle), "install-app.sh");
}

TEST (InstallScript, SiteValuesReachTheShellAsLiteralText)
{
    const auto folder = juce::File::createTempFile ("orvo-quote");
    folder.createDirectory();
    const auto canary = folder.getChildFile ("canary");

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
        remote.version = value;
        remote.au = value;
        remote.vst3 = value;

        const auto script = installScript (item ("Korvel", "Korvel", "plugin"), remote, {});
        const auto lines = juce::StringArray::fromLines (script.trimEnd());
        const auto last = script.fromLastOccurrenceOf ("echo \"Installed ", true, false);

        const auto run = runBash (last, folder);
        EXPECT_EQ (run.status, 0);
        EXPECT_EQ (run.output, "Installed Korvel " + value + "\n");
        EXPECT_FALSE (canary.exists());

        // The download line hands curl the value as one word (the size here is 0).
        const auto word = script.fromFirstOccurrenceOf ("\nget ", false, false)
                              .upToFirstOccurrenceOf (" 0 \"$T/au.zip\"", false, false);
        const auto echoed = runBash ("printf '%s' " + word, folder);
        EXPECT_EQ (echoed.output, value);
        EXPECT_FALSE (canary.exists());
        EXPECT_GT (lines.size(), 10);
    }

    folder.deleteRecursively();
}
