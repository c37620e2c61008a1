#include "ui/PluginInfo.h"

// Placeholder copy until the product texts arrive; the number of feature lines is final.
namespace hubui
{
PluginInfo infoFor (const juce::String& key)
{
    if (key == "Korvel")
        return { "Korvel is a bus compressor with a warm analog pull. It holds a mix together without dulling it.",
                 { "Bus compression", "Warm analog colour", "Attack and release controls", "Mix knob" } };

    if (key == "Halvern")
        return { "Halvern is a plate and hall reverb for vocals and keys. It adds space that stays out of the way.",
                 { "Plate and hall modes", "Pre-delay", "Decay control", "Tone shaping" } };

    if (key == "Pellin")
        return { "Pellin is a tape echo with wow, flutter and drive. It ranges from clean repeats to worn tape.",
                 { "Tape-style delay", "Wow and flutter", "Drive", "Feedback control" } };

    if (key == "Darrow")
        return { "Darrow is a transient shaper for drums. It brings the snap back or softens the hits.",
                 { "Attack shaping", "Sustain shaping", "Output gain", "Works on any drum bus" } };

    if (key == "Tressel")
        return { "Tressel is a multiband saturator. It goes from gentle warmth to grit, band by band.",
                 { "Multiband saturation", "Per-band drive", "Crossover controls", "Output trim" } };

    if (key == "Movane")
        return { "Movane is a wavetable synth with morphing motion lanes. Its sounds move as they play.",
                 { "Wavetable oscillators", "Motion lanes", "Filter section", "Modulation matrix", "Preset browser" } };

    if (key == "Ferrin")
        return { "Ferrin is a monophonic bass synth with analog drift. It is made for low end that feels played.",
                 { "Monophonic voice", "Analog drift", "Glide", "Filter envelope", "Sub oscillator" } };

    if (key == "Gavrel")
        return { "Gavrel is a granular sampler for pads and textures. It turns any sample into a slow-moving bed.",
                 { "Granular engine", "Sample import", "Grain size and density", "Pitch and spread", "Freeze" } };

    if (key == "Ledra")
        return { "Orvo Ledra is a sample library browser and tagger for the Mac. It helps you find a sound fast.",
                 { "Library browser", "Tagging", "Search", "Preview playback", "Drag to your DAW" } };

    if (key == "DrumWisp")
        return { "Drum Wisp is a script for Logic's Scripter that humanizes MIDI drums. It runs inside Logic.",
                 { "Runs in Logic's Scripter", "Works on MIDI drum tracks", "Copy and paste install" } };

    return {};
}
} // namespace hubui
