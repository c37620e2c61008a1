#pragma once

#include "support/PublishedSite.h"

// An overlay mounted over a folder, whose lower layer holds what a test puts there first: what
// comes from that layer can only be moved by copying, as on a container's file system. Unmounted
// when the object goes. Needs root.
class Overlay final
{
public:
    // "" when mounted, else why not.
    juce::String mount (const juce::File& lower, const juce::File& scratch, const juce::File& at)
    {
        const auto upper = scratch.getChildFile ("upper");
        const auto work = scratch.getChildFile ("work");
        upper.createDirectory();
        work.createDirectory();
        at.createDirectory();

        auto why = runCommand ({ "mount",
                                 "-t",
                                 "overlay",
                                 "overlay",
                                 "-o",
                                 "lowerdir=" + lower.getFullPathName() + ",upperdir=" + upper.getFullPathName() +
                                     ",workdir=" + work.getFullPathName(),
                                 at.getFullPathName() });

        if (why.isEmpty())
            mounted = at;

        return why;
    }

    ~Overlay()
    {
        if (mounted != juce::File())
            runCommand ({ "umount", mounted.getFullPathName() });
    }

private:
    juce::File mounted;
};
