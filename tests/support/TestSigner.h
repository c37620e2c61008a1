#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Puts a folder at the front of PATH for the life of the object.
struct PathFirst
{
    explicit PathFirst (const juce::File& folder)
    {
        old = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        ::setenv ("PATH", (folder.getFullPathName() + ":" + old).toRawUTF8(), 1);
    }
    ~PathFirst() { ::setenv ("PATH", old.toRawUTF8(), 1); }
    juce::String old;
};

// A test's throw-away maker: an Ed25519 key pair in a folder of its own, the public half in a
// bundle-shaped Tools.app as its Contents/Resources/signing-key.pem, as a hub's bundle carries its
// maker's. A codesign stand-in copied into that bundle's bin checks against this key; with bin
// first on PATH the scripts trust what the test signs and nothing else. So the tests never depend
// on the key of the build they test, whose private half a release build does not have.
struct TestSigner
{
    explicit TestSigner (const juce::File& folder)
        : privateKey (folder.getChildFile ("maker.pem")),
          publicKey (folder.getChildFile ("Tools.app/Contents/Resources/signing-key.pem")),
          bin (folder.getChildFile ("Tools.app/Contents/Resources/bin"))
    {
        bin.createDirectory();
        made = run ({ "openssl", "genpkey", "-algorithm", "ed25519", "-out", privateKey.getFullPathName() }) &&
               run ({ "openssl",
                      "pkey",
                      "-in",
                      privateKey.getFullPathName(),
                      "-pubout",
                      "-out",
                      publicKey.getFullPathName() });
    }

    // Copies one of the bundle's tools (codesign, or every one) from the build into bin.
    bool addTool (const juce::File& tool) const
    {
        const auto copy = bin.getChildFile (tool.getFileName());
        return tool.copyFileTo (copy) && copy.setExecutePermission (true);
    }

    juce::File privateKey, publicKey, bin;
    bool made = false;

private:
    static bool run (const juce::StringArray& args)
    {
        juce::ChildProcess child;
        if (!child.start (args))
            return false;
        child.readAllProcessOutput();
        return child.waitForProcessToFinish (30000) && child.getExitCode() == 0;
    }
};
