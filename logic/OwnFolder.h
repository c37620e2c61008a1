#pragma once

#include <juce_core/juce_core.h>

// Makes a folder of the hub's own (its scripts, notes, logs, settings, the update's lock) with
// its missing parents, each one made readable and writable by its owner alone (0700) whatever the
// umask; folders that exist already are left as they are. True when the folder is there.
bool makeOwnFolder (const juce::File& folder);
