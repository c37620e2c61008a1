/*
 * Drum Wisp 1.0 - a drum humanizer for Logic's Scripter (MIDI FX)
 * by Velquor
 *
 * Makes programmed drums feel played. While Logic plays, every hit is nudged a little in time
 * and in velocity. Each part of the kit (kick, snare, hi-hats, toms, cymbals and the other
 * percussion) drifts on its own, the way a drummer's hands and feet never move in perfect
 * lockstep, and the drift can wander slowly instead of jumping from hit to hit.
 *
 * To use it: on a drum track, MIDI FX > Scripter > Open Script in Editor, select everything,
 * paste this script, then Run Script. Save it from the Scripter preset menu to keep it.
 * It expects General MIDI drum notes (kick 36, snare 38, hats 42/44/46 ...), which is what
 * Logic's drum kits use for those drums.
 *
 * The controls
 *   Timing Drift    How far a hit may land from its place, early or late, in milliseconds.
 *                   The kick moves least and the snare a little less than the rest.
 *   Velocity Drift  How much louder or softer a hit may get, in percent of its velocity,
 *                   so ghost notes stay ghost notes.
 *   Wander          0%: every hit drifts on its own. Higher: each drum's drift changes slowly
 *                   from hit to hit, like a player who is a touch ahead for a bar, then behind.
 *   Snare Feel      Moves the snare, clap and side stick: later (+, laid back) or earlier
 *                   (-, pushed), in milliseconds.
 *   Hi-Hat Feel     The same for the hi-hats.
 *   Hat Accents     Hi-hats and ride louder on the beat and softer between the beats.
 *                   0% leaves their velocities as they are.
 *
 * About the delay: a script cannot send a note before it arrives, so to let hits land early
 * Drum Wisp holds the whole track back by a small, fixed amount (Timing Drift plus the larger
 * push of the two Feel controls). It prints that amount in the Scripter console each time
 * Logic starts playing. To line the drums up with the other tracks again, give the track a
 * negative Delay of the same number of milliseconds in its inspector. With Timing Drift at 0
 * and neither Feel pushing, there is no delay at all.
 *
 * When Logic is stopped, whatever you play passes straight through, untouched: live playing is
 * human already. When the transport stops, every note Drum Wisp is still holding is released,
 * so nothing hangs.
 */

var NeedsTimingInfo = true;

var PluginParameters = [
    { name: "Timing Drift", type: "lin", unit: "ms", minValue: 0, maxValue: 20, numberOfSteps: 40, defaultValue: 6 },
    { name: "Velocity Drift", type: "lin", unit: "%", minValue: 0, maxValue: 30, numberOfSteps: 30, defaultValue: 10 },
    { name: "Wander", type: "lin", unit: "%", minValue: 0, maxValue: 100, numberOfSteps: 100, defaultValue: 60 },
    { name: "Snare Feel", type: "lin", unit: "ms", minValue: -15, maxValue: 15, numberOfSteps: 60, defaultValue: 0 },
    { name: "Hi-Hat Feel", type: "lin", unit: "ms", minValue: -15, maxValue: 15, numberOfSteps: 60, defaultValue: 0 },
    { name: "Hat Accents", type: "lin", unit: "%", minValue: 0, maxValue: 30, numberOfSteps: 30, defaultValue: 0 }
];

// The current control values, named in the order of PluginParameters. Scripter reports every
// control through ParameterChanged when the script runs; until then the defaults apply.
var SETTING_NAMES = ["timingDrift", "velocityDrift", "wander", "snareFeel", "hatFeel", "hatAccents"];
var settings = {};

for (var p = 0; p < PluginParameters.length; p++)
    settings[SETTING_NAMES[p]] = PluginParameters[p].defaultValue;

function ParameterChanged(index, value) {
    var name = SETTING_NAMES[index];
    if (name === undefined || typeof value !== "number" || !isFinite(value))
        return;
    var control = PluginParameters[index];
    settings[name] = Math.min(control.maxValue, Math.max(control.minValue, value));
}

// ---- The parts of the kit ------------------------------------------------------------------

var KICK = 0, SNARE = 1, HATS = 2, TOMS = 3, CYMBALS = 4, PERCUSSION = 5;
var VOICE_COUNT = 6;

// How much of the Timing Drift each part gets: a drummer's kick sits tighter than the hats.
var TIMING_SHARE = [0.6, 0.8, 1, 1, 1, 1];

function voiceOf(pitch) {
    switch (pitch) {
    case 35: case 36:
        return KICK;
    case 37: case 38: case 39: case 40:
        return SNARE;
    case 42: case 44: case 46:
        return HATS;
    case 41: case 43: case 45: case 47: case 48: case 50:
        return TOMS;
    case 49: case 51: case 52: case 53: case 55: case 57: case 59:
        return CYMBALS;
    default:
        return PERCUSSION;
    }
}

// Hats and rides get the accents.
function takesAccents(pitch) {
    return voiceOf(pitch) === HATS || pitch === 51 || pitch === 59;
}

// ---- Drift ---------------------------------------------------------------------------------

// One running drift value per part for timing and one for velocity, each between -1 and 1.
var timingWalk = [];
var velocityWalk = [];

function resetDrift() {
    for (var v = 0; v < VOICE_COUNT; v++) {
        timingWalk[v] = 0;
        velocityWalk[v] = 0;
    }
}
resetDrift();

// The next drift value of one part. Wander decides how much of the last value is kept; the
// random share is scaled so that the spread stays the same at any Wander setting.
function nextDrift(walk, voice) {
    var keep = 0.97 * settings.wander / 100;
    var fresh = Math.random() * 2 - 1;
    var next = keep * walk[voice] + Math.sqrt(1 - keep * keep) * fresh;
    walk[voice] = Math.max(-1, Math.min(1, next));
    return walk[voice];
}

// The fixed delay that lets the earliest possible hit still land at 0 ms or later.
function baseDelay() {
    return settings.timingDrift + Math.max(0, -settings.snareFeel, -settings.hatFeel);
}

function feelOf(voice) {
    if (voice === SNARE)
        return settings.snareFeel;
    if (voice === HATS)
        return settings.hatFeel;
    return 0;
}

// Louder on the beat, a little softer on the off-beat eighth, softer still on anything else.
function accentOf(beatPos) {
    var amount = settings.hatAccents / 100;
    if (amount === 0 || typeof beatPos !== "number" || !isFinite(beatPos))
        return 1;
    var withinBeat = beatPos - Math.floor(beatPos);
    var nearBeat = Math.min(withinBeat, 1 - withinBeat);
    if (nearBeat < 0.07)
        return 1 + amount;
    if (Math.abs(withinBeat - 0.5) < 0.07)
        return 1 - amount / 2;
    return 1 - amount;
}

function clampVelocity(velocity) {
    return Math.max(1, Math.min(127, Math.round(velocity)));
}

// ---- Notes in flight -----------------------------------------------------------------------

// For every pitch and channel, the delays of the note-ons sent and not yet ended, oldest first.
// A note-off always leaves with the delay of the note-on it ends, so it can never overtake it.
var held = {};

function keyOf(event) {
    return event.channel * 128 + event.pitch;
}

function sendAfter(event, delay) {
    if (delay > 0)
        event.sendAfterMilliseconds(delay);
    else
        event.send();
}

function isNoteOff(event) {
    return event instanceof NoteOff || (event instanceof NoteOn && event.velocity === 0);
}

function playNoteOn(event, playing) {
    var delay = 0;

    if (playing) {
        var voice = voiceOf(event.pitch);
        var timing = settings.timingDrift * TIMING_SHARE[voice] * nextDrift(timingWalk, voice);
        delay = Math.max(0, baseDelay() + timing + feelOf(voice));

        var loudness = 1 + settings.velocityDrift / 100 * nextDrift(velocityWalk, voice);
        if (takesAccents(event.pitch))
            loudness *= accentOf(event.beatPos);
        event.velocity = clampVelocity(event.velocity * loudness);
    }

    var key = keyOf(event);
    if (held[key] === undefined)
        held[key] = [];
    held[key].push(delay);
    sendAfter(event, delay);
}

function playNoteOff(event) {
    var key = keyOf(event);
    var delays = held[key];
    var delay = 0;

    if (delays !== undefined) {
        delay = delays.shift();
        if (delays.length === 0)
            delete held[key];
    }
    sendAfter(event, delay);
}

// Ends every note still held, each no earlier than its note-on lands.
function releaseAll() {
    for (var key in held) {
        var delays = held[key];
        for (var i = 0; i < delays.length; i++) {
            var off = new NoteOff();
            off.channel = Math.floor(key / 128);
            off.pitch = key % 128;
            off.velocity = 0;
            sendAfter(off, delays[i]);
        }
    }
    held = {};
}

// ---- Scripter's callbacks ------------------------------------------------------------------

function HandleMIDI(event) {
    if (isNoteOff(event)) {
        playNoteOff(event);
        return;
    }

    var playing = GetTimingInfo().playing;

    if (event instanceof NoteOn) {
        playNoteOn(event, playing);
        return;
    }

    // Controllers, pitch bend and the rest move with the track's fixed delay, so a hi-hat pedal
    // controller stays in step with the hats.
    sendAfter(event, playing ? baseDelay() : 0);
}

var wasPlaying = false;

function ProcessMIDI() {
    var playing = GetTimingInfo().playing;

    if (playing && !wasPlaying && baseDelay() > 0)
        Trace("Drum Wisp holds this track back " + baseDelay() + " ms: set the track's Delay to -" +
              baseDelay() + " ms to line it up.");

    if (wasPlaying && !playing) {
        releaseAll();
        resetDrift();
    }
    wasPlaying = playing;
}

function Reset() {
    releaseAll();
    resetDrift();
}
