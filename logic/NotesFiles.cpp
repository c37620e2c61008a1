#include "logic/NotesFiles.h"

#include "logic/Locations.h"
#include "logic/Manifest.h"
#include "logic/OwnFolder.h"

bool writeNotesFile (const juce::String& key, const juce::String& text)
{
    if (!isPlainFileName (key))
        return false;

    const auto file = locations::notesFile (key);

    if (!makeOwnFolder (file.getParentDirectory()))
        return false;

    return file.replaceWithText (text, false, false, "\r\n");
}
