// Drum Wisp for Logic's Scripter (MIDI FX).
// Passes every event through unchanged.
function HandleMIDI(event)
{
    event.send();
}
