#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include "support/PrivateTmp.h"
#endif

// The folders of the build a test needs wherever the clone lives: the hub's bundle with its tools,
// the publisher, the development key that signs the tests' lists, the test sources and the test
// binary's own folder.
inline juce::Array<juce::File> buildFolders()
{
    juce::Array<juce::File> folders{
        juce::File (ORVO_TEST_TOOLS_DIR).getParentDirectory().getParentDirectory().getParentDirectory(),
        juce::File (ORVO_PUBLISH_TOOL).getParentDirectory(),
        juce::File (ORVO_TEST_SOURCE_DIR),
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory()
    };
#ifdef ORVO_TEST_MANIFEST_KEY
    if (juce::File::isAbsolutePath (ORVO_TEST_MANIFEST_KEY))
        folders.add (juce::File (ORVO_TEST_MANIFEST_KEY).getParentDirectory());
#endif
    return folders;
}

// A /tmp of the test's own from construction on, for the calling thread and what it starts: the
// test's folders and whatever the scripts it runs make there, killed runs' folders included, go
// with it, so nothing is left in the machine's /tmp. Declared before the members that make
// folders in /tmp. Needs root on Linux; elsewhere the test uses the machine's /tmp as before.
class OwnTmp final
{
public:
    OwnTmp()
    {
#if JUCE_LINUX
        if (::geteuid() == 0 && tmp.mount (tmpBytes, buildFolders()).isNotEmpty())
            tmp.release();
#endif
    }

private:
#if JUCE_LINUX
    static constexpr juce::int64 tmpBytes = 4LL * 1024 * 1024 * 1024;
    PrivateTmp tmp;
#endif

    JUCE_DECLARE_NON_COPYABLE (OwnTmp)
};
