// A stand-in for Logic's Scripter: enough of its globals to load a MIDI FX script, feed it events
// block by block on a simulated clock and record everything it sends, with the time it lands.
//
// Time is in milliseconds from the project start (beat 1.0). Input events are
// { t, type: "on" | "off" | "cc", pitch, velocity, channel, number, value }.
"use strict";

const vm = require("node:vm");

// A small seeded generator (mulberry32), so a run can be repeated exactly.
function seededRandom(seed) {
    let a = seed >>> 0;
    return () => {
        a = (a + 0x6d2b79f5) >>> 0;
        let t = a;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

class ScripterHost {
    constructor(source, { seed = 1, tempo = 120, filename = "DrumWisp.js" } = {}) {
        this.now = 0;
        this.tempo = tempo;
        this.playing = false;
        this.blockMs = 10;
        this.sent = [];
        this.traces = [];
        this.sequence = 0;

        const host = this;

        class Event {
            constructor(other) {
                if (other)
                    Object.assign(this, other);
            }
            send() { host.record(this, 0); }
            sendAfterMilliseconds(ms) { host.record(this, ms); }
            sendAtBeat() { throw new Error("sendAtBeat is not modelled here"); }
            sendAfterBeats() { throw new Error("sendAfterBeats is not modelled here"); }
            trace() { host.traces.push(String(this.constructor.name)); }
        }
        class Note extends Event {
            constructor(other) {
                super();
                this.channel = 1;
                this.pitch = 60;
                this.velocity = 100;
                if (other)
                    Object.assign(this, other);
            }
        }
        class NoteOn extends Note {}
        class NoteOff extends Note {
            // As in Scripter, building a note-off from a note copies only the pitch.
            constructor(other) {
                super();
                this.velocity = 64;
                if (other)
                    this.pitch = other.pitch;
            }
        }
        class ControlChange extends Event {
            constructor(other) {
                super();
                this.channel = 1;
                this.number = 1;
                this.value = 0;
                if (other)
                    Object.assign(this, other);
            }
        }
        class PitchBend extends Event {}
        class ProgramChange extends Event {}
        class ChannelPressure extends Event {}
        class PolyPressure extends Event {}
        class TargetEvent extends Event {}
        this.classes = { NoteOn, NoteOff, ControlChange };

        const clamp = (v) => Math.max(0, Math.min(127, v));
        const context = {
            Event, Note, NoteOn, NoteOff, ControlChange, PitchBend, ProgramChange, ChannelPressure,
            PolyPressure, TargetEvent,
            GetTimingInfo: () => host.timingInfo(),
            GetParameter: (name) => host.parameter(name),
            SetParameter: () => { throw new Error("SetParameter fights automation; not expected here"); },
            UpdatePluginParameters: () => {},
            Trace: (value) => host.traces.push(String(value)),
            MIDI: {
                normalizeData: clamp,
                normalizeChannel: (c) => Math.max(1, Math.min(16, c)),
                allNotesOff: () => { throw new Error("MIDI.allNotesOff is not modelled here"); },
                noteName: (n) => String(n),
                noteNumber: () => { throw new Error("use note numbers, not names"); },
                ccName: (n) => String(n),
            },
        };
        this.context = vm.createContext(context);
        vm.runInContext("Math", this.context).random = seededRandom(seed);
        vm.runInContext(source, this.context, { filename });

        this.parameters = vm.runInContext("typeof PluginParameters === 'undefined' ? [] : PluginParameters",
                                          this.context);
        this.values = this.parameters.map((p) => (p.defaultValue === undefined ? 0 : p.defaultValue));
        // Scripter reports every control once when the script runs.
        this.values.forEach((v, i) => this.call("ParameterChanged", i, v));
    }

    call(name, ...args) {
        const fn = this.context[name];
        if (typeof fn === "function")
            return fn(...args);
        return undefined;
    }

    timingInfo() {
        const beat = this.beatAt(this.blockStart === undefined ? this.now : this.blockStart);
        const length = (this.blockMs / 60000) * this.tempo;
        return {
            playing: this.playing,
            blockStartBeat: beat,
            blockEndBeat: beat + length,
            blockLength: length,
            tempo: this.tempo,
            meterNumerator: 4,
            meterDenominator: 4,
            cycling: false,
            leftCycleBeat: 1,
            rightCycleBeat: 5,
        };
    }

    beatAt(ms) { return 1 + (ms / 60000) * this.tempo; }

    parameter(name) {
        const index = this.parameters.findIndex((p) => p.name === name);
        if (index < 0)
            throw new Error("GetParameter: no control named " + JSON.stringify(name));
        return this.values[index];
    }

    set(name, value) {
        const index = this.parameters.findIndex((p) => p.name === name);
        if (index < 0)
            throw new Error("no control named " + JSON.stringify(name));
        this.values[index] = value;
        this.call("ParameterChanged", index, value);
    }

    record(event, ms) {
        this.sent.push({
            kind: event.constructor.name,
            noteOn: event instanceof this.classes.NoteOn && event.velocity !== 0,
            noteOff: event instanceof this.classes.NoteOff ||
                         (event instanceof this.classes.NoteOn && event.velocity === 0),
            pitch: event.pitch,
            channel: event.channel,
            velocity: event.velocity,
            number: event.number,
            value: event.value,
            delay: ms,
            sentAt: this.now,
            at: this.now + ms,
            source: this.current,
            order: this.sequence++,
        });
    }

    makeEvent(input) {
        const { NoteOn, NoteOff, ControlChange } = this.classes;
        const channel = input.channel === undefined ? 10 : input.channel;
        let event;
        if (input.type === "on") {
            event = new NoteOn();
            event.pitch = input.pitch;
            event.velocity = input.velocity === undefined ? 100 : input.velocity;
        } else if (input.type === "off") {
            event = new NoteOff();
            event.pitch = input.pitch;
            event.velocity = 0;
        } else {
            event = new ControlChange();
            event.number = input.number;
            event.value = input.value;
        }
        event.channel = channel;
        if (this.playing)
            event.beatPos = this.beatAt(input.t);
        return event;
    }

    // Plays the input from time 0 to `until`. `transport(t)` says whether Logic plays at t (it
    // starts at 0 by default); a start calls Reset, as Scripter does. `actions` are
    // { t, set: { name: value } } or { t, reset: true } applied at the start of their block.
    // `processFirst` decides whether ProcessMIDI runs before or after the block's events.
    run(input, { until, transport = () => true, actions = [], processFirst = true } = {}) {
        const events = input.map((e, i) => ({ ...e, index: i })).sort((a, b) => a.t - b.t || a.index - b.index);
        const end = until === undefined ? (events.length ? events[events.length - 1].t : 0) + 200 : until;
        let next = 0;
        let nextAction = 0;
        const pending = actions.slice().sort((a, b) => a.t - b.t);

        for (let block = 0; block <= end; block += this.blockMs) {
            const playing = transport(block);
            if (playing && !this.playing) {
                this.playing = true;
                this.now = block;
                this.call("Reset");
            }
            this.playing = playing;
            this.blockStart = block;

            while (nextAction < pending.length && pending[nextAction].t < block + this.blockMs) {
                const action = pending[nextAction++];
                this.now = block;
                if (action.set)
                    for (const [name, value] of Object.entries(action.set))
                        this.set(name, value);
                if (action.reset)
                    this.call("Reset");
            }

            const process = () => {
                this.now = block;
                this.current = undefined;
                this.call("ProcessMIDI");
            };

            if (processFirst)
                process();
            while (next < events.length && events[next].t < block + this.blockMs) {
                const input = events[next++];
                this.now = input.t;
                this.current = input;
                this.call("HandleMIDI", this.makeEvent(input));
            }
            if (!processFirst)
                process();
        }
        return this.sent;
    }
}

// Everything wrong with what a script sent, as a list of messages (empty when all is well), and
// the pairing of note-ons with the note-offs that end them, in the order they land.
function audit(sent, input, { zeroVelocityOffs = false } = {}) {
    const problems = [];
    const inRange = (v, lo, hi) => Number.isInteger(v) && v >= lo && v <= hi;

    for (const e of sent) {
        const where = `${e.kind} pitch ${e.pitch} sent at ${e.sentAt} ms`;
        if (typeof e.delay !== "number" || !Number.isFinite(e.delay) || e.delay < 0)
            problems.push(`${where}: delay ${e.delay}`);
        if (e.kind === "NoteOn" || e.kind === "NoteOff") {
            if (!inRange(e.pitch, 0, 127))
                problems.push(`${where}: pitch out of range`);
            if (!inRange(e.channel, 1, 16))
                problems.push(`${where}: channel ${e.channel}`);
        }
        if (e.noteOn && !inRange(e.velocity, 1, 127))
            problems.push(`${where}: velocity ${e.velocity}`);
        if (e.kind === "NoteOn" && e.velocity === 0 && !zeroVelocityOffs)
            problems.push(`${where}: a note-on of velocity 0 where none came in`);
        if (e.kind === "NoteOff" && !inRange(e.velocity, 0, 127))
            problems.push(`${where}: release velocity ${e.velocity}`);
    }

    const notesIn = input.filter((e) => e.type === "on" && e.velocity !== 0).length;
    const notesOut = sent.filter((e) => e.noteOn).length;
    if (notesIn !== notesOut)
        problems.push(`${notesIn} notes came in but ${notesOut} went out`);

    const otherIn = input.filter((e) => e.type === "cc").length;
    const otherOut = sent.filter((e) => e.kind === "ControlChange").length;
    if (otherIn !== otherOut)
        problems.push(`${otherIn} controllers came in but ${otherOut} went out`);

    // Walk the output in landing order; equal times keep the order of sending.
    const landing = sent.slice().sort((a, b) => a.at - b.at || a.order - b.order);
    const open = new Map();
    const pairs = [];
    let extraOffs = 0;
    for (const e of landing) {
        const key = e.channel * 128 + e.pitch;
        if (e.noteOn) {
            if (!open.has(key))
                open.set(key, []);
            open.get(key).push(e);
        } else if (e.noteOff) {
            const ons = open.get(key);
            if (ons && ons.length)
                pairs.push({ on: ons.shift(), off: e });
            else
                extraOffs++;
        }
    }
    for (const ons of open.values())
        for (const on of ons)
            problems.push(`stuck: pitch ${on.pitch} channel ${on.channel} landing at ${on.at} ms never ends`);

    return { problems, pairs, extraOffs };
}

module.exports = { ScripterHost, audit, seededRandom };
