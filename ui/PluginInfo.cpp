/*
 * Keeps the text about each catalogue item in one constant table and hands out a copy of a single
 * item's text on request. infoFor walks the table from the top, compares the caller's key with
 * each entry's, and turns the raw C strings of the first match into JUCE strings. The table is
 * built on the first call and only read after that. An unknown key is an ordinary case rather than
 * an error, and the caller needs no set-up call first.
 */
#include "ui/PluginInfo.h"

#include <vector>

namespace hubui
{
namespace
{
// One row of the table in raw form. The nested braces below fill the fields by position, so key,
// description and features must keep this order. The pointers own nothing: they refer to string
// literals, which live as long as the program, so a row can be copied freely. A pointer into a
// temporary string would dangle here.
struct Entry
{
    // This has to be the catalogue's own key, not the name as the prose spells it: the last
    // entry's key is one word where its description writes two.
    const char* key;
    // One paragraph without line breaks. The table writes it as adjacent literals, which the
    // compiler joins with nothing between them, so each piece except the last must end in its own
    // space.
    const char* description;
    // A vector because the number of lines varies, from three to five in the present entries;
    // infoFor passes on however many there are.
    std::vector<const char*> features;
};

// The same copy is in site/demo/products.json for the download site; a test keeps the two equal.
const std::vector<Entry>& entries()
{
    // A function-local static is constructed when control first reaches it, and the language
    // guarantees this happens once even if two threads arrive together. The commas between feature
    // lines matter: leave one out and the two neighbouring literals merge into a single feature
    // with no compile error, so four lines would silently become three.
    static const std::vector<Entry> table{
        { "Korvel",
          "Korvel is a VCA bus compressor that glues a mix together without flattening it. A sidechain "
          "high-pass keeps the kick from pumping the whole bus, and the soft knee lets the groove breathe "
          "while the needle barely moves. Put it on the mix bus, the drum bus or a stack of backing vocals "
          "and it pulls everything into one picture.",
          {
              "Four ratios from a gentle 1.5:1 to a firm 10:1",
              "Sidechain high-pass from 20 Hz to 300 Hz",
              "Mix knob for parallel compression inside the plugin",
              "Needle meter that shows gain reduction or output level",
          } },
        { "Halvern",
          "Halvern puts a bright steel plate and a wide concert hall in one reverb, both tuned for vocals, "
          "keys and strings. The tails stay dense and smooth at every length, from a short slap to a "
          "twelve-second wash, and ducking pulls the reverb back while the singer is singing.",
          {
              "Plate, hall and every blend between them on one Character knob",
              "Decay from 0.2 to 12 seconds with tempo-synced pre-delay",
              "Ducking that lowers the tail while the dry signal plays",
              "Low and high cut on the reverb tail alone",
          } },
        { "Pellin",
          "Pellin is a three-head tape echo that drifts, smears and saturates like a well-used machine. "
          "Every repeat goes back through the tape, so it darkens and crumbles as it fades, and the feedback "
          "runs past unity for swelling self-oscillation. Sync it to the song or ride the speed by hand for "
          "pitch dives.",
          {
              "Three playback heads in any combination, synced or free",
              "Separate wow and flutter with a tape age control",
              "Feedback past 100% for controlled runaway repeats",
              "Spring reverb on the repeats only",
          } },
        { "Darrow",
          "Darrow shapes the attack and sustain of any sound with no threshold to set. Turn Attack up and "
          "a dull snare cracks through the mix; turn Sustain down and the room disappears from the "
          "overheads without a gate. It follows the shape of each hit rather than its level, so soft and "
          "loud hits are treated alike.",
          {
              "Attack and Sustain from -100% to +100%",
              "Level-independent detection with no threshold",
              "Split mode that shapes lows, mids and highs on their own",
              "Clip guard that catches the peaks extra attack creates",
          } },
        { "Tressel",
          "Tressel splits your sound into four bands and saturates each with a circuit of its own, from clean "
          "tube warmth to broken fuzz. Push the lows for weight under a bass, add air to the top without "
          "touching the mids, or drive all four into a wall of grit. With the drive at zero the bands sum "
          "back to the untouched signal.",
          {
              "Four bands with movable crossovers",
              "Six circuits: tube, tape, transformer, diode, rectifier and fuzz",
              "Drive, mix and solo on every band",
              "Auto gain that keeps the loudness steady while you drive",
          } },
        { "Movane",
          "Movane is a wavetable synth built around motion: any control can follow a drawn lane that loops, "
          "plays once or steps with the song's tempo. Two oscillators scan more than 200 wavetables, and any "
          "audio file dropped on an oscillator becomes a table of its own. Pads evolve, plucks change on "
          "every note and basses talk.",
          {
              "Two wavetable oscillators with a sub and a noise layer",
              "Over 200 wavetables, plus your own from any audio file",
              "Four motion lanes, drawn by hand and synced to tempo",
              "Two filters in series or parallel, with 12 models",
              "400 presets of pads, keys, basses, leads and effects",
          } },
        { "Ferrin",
          "Ferrin is a monophonic bass synth with the weight and drift of a vintage analog circuit. Two "
          "oscillators and a sub feed a 24 dB ladder filter, while the drift control lets pitch and cutoff "
          "wander a little on every note the way old hardware does. The step sequencer with slides and "
          "accents turns a held chord into a moving bass line in seconds.",
          {
              "Two oscillators plus a sub one or two octaves down",
              "24 dB ladder filter with drive and key tracking",
              "Legato glide in fixed-time or fixed-rate mode",
              "16-step sequencer with slide, accent and octave on each step",
              "Analog drift on pitch, filter and envelopes",
          } },
        { "Gavrel",
          "Gavrel turns any sample into clouds of tiny grains that you can freeze, stretch and play across "
          "the keyboard. Drop in a vocal, a field recording or a single piano note and sweep through it with "
          "position, density and spray to find pads no synth would make. Each note can scan its own part "
          "of the sample, so chords move instead of sitting still.",
          {
              "Up to 128 grains per voice, from 5 ms to 2 s long",
              "Position, spray, density, pitch and direction for every grain",
              "Freeze the sample and scan it with the mod wheel",
              "Two layers, each with its own sample and grain engine",
              "Built-in shimmer reverb and stereo spread",
          } },
        { "Ledra",
          "Orvo Ledra finds every sample on your Mac and its drives and lets you hear, tag and sort them in "
          "one window. It detects key and tempo, sorts one-shots into kicks, snares, hats and more, and "
          "plays loops in time at the tempo of your song. When a sound fits, drag it straight onto a track.",
          {
              "Indexes folders and drives and keeps the index up to date",
              "Key, tempo and type detection for loops and one-shots",
              "Tags, colours and smart collections that fill themselves",
              "Loop preview locked to the tempo you set",
              "Find Similar: sounds close to the one you're hearing",
          } },
        { "DrumWisp",
          "Drum Wisp is a MIDI FX script for Logic's Scripter that makes programmed drums feel played. It "
          "nudges the timing and velocity of every hit, with its own drift for the kick, snare, hi-hats, "
          "toms and cymbals, and can lay the snare back or push the hats to set the feel. Copy it into "
          "Scripter on any drum track: there is nothing to install.",
          {
              "Timing and velocity drift for each drum voice, wandering like a player",
              "Lay back or push the snare and hi-hats by up to 15 ms",
              "Hi-hat and ride accents on the beat, softer notes in between",
          } },
    };
    // The reference stays good until static objects are destroyed at exit, so a caller can loop
    // over the table without copying the entries and their vectors.
    return table;
}
} // namespace

PluginInfo infoFor (const juce::String& key)
{
    // A linear search is enough for ten entries. If two entries had the same key, the earlier one
    // would win and the later one would never be shown.
    for (const auto& entry : entries())
    {
        // The comparison is case-sensitive and trims nothing, so a key with one letter in the
        // wrong case or a space at its end runs on to the empty result.
        if (key != entry.key)
            continue;

        PluginInfo info;
        // fromUTF8 names the encoding. JUCE's plain const char* constructor is meant for ASCII, so
        // an accented letter or a long dash added to the text later would not survive it. The
        // characters are copied, so the result does not point into the table.
        info.description = juce::String::fromUTF8 (entry.description);

        // Lines are appended in table order, and that order is the one the caller receives.
        for (const auto* line : entry.features)
            info.features.add (juce::String::fromUTF8 (line));

        return info;
    }

    return {};
}
} // namespace hubui
