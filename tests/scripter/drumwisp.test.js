// Drum Wisp in a stand-in for Logic's Scripter: whatever the controls and the input, no note may
// hang, no delay may be negative and every value must stay in MIDI's range; the controls must
// do what the script's header promises.
//
// Usage: node drumwisp.test.js path/to/DrumWisp.js
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { ScripterHost, audit } = require("./host.js");

const scriptPath = process.argv[2] || path.join(__dirname, "..", "..", "resources", "DrumWisp.js");
const source = fs.readFileSync(scriptPath, "utf8");

const KICK = 36, SNARE = 38, GHOST_SNARE = 37, CLOSED_HAT = 42, OPEN_HAT = 46, RIDE = 51, CRASH = 49, TOM = 45;
const BEAT = 500; // ms per beat at 120 bpm
const SIXTEENTH = BEAT / 4;

function load(settings = {}, options = {}) {
    const host = new ScripterHost(source, options);
    for (const [name, value] of Object.entries(settings))
        host.set(name, value);
    return host;
}

function note(t, pitch, velocity = 100, length = 40, channel = 10) {
    return [
        { t, type: "on", pitch, velocity, channel },
        { t: t + length, type: "off", pitch, channel },
    ];
}

// A busy two-bar pattern, played `bars / 2` times: sixteenth hats with an open hat, kick, backbeat
// snare with ghost notes, a crash on each downbeat, the loudest and softest velocities.
function groove(bars = 8) {
    const events = [];
    for (let bar = 0; bar < bars; bar++) {
        const start = bar * 4 * BEAT;
        events.push(...note(start, CRASH, 127, 400));
        for (let s = 0; s < 16; s++) {
            const t = start + s * SIXTEENTH;
            const open = s === 14 && bar % 2 === 1;
            events.push(...note(t, open ? OPEN_HAT : CLOSED_HAT, s % 4 === 0 ? 110 : s % 2 === 0 ? 85 : 60, open ? 110 : 30));
            if (s === 0 || s === 8 || (s === 10 && bar % 2 === 1))
                events.push(...note(t, KICK, 120));
            if (s === 4 || s === 12)
                events.push(...note(t, SNARE, 127, 60));
            if (s === 7 || s === 15)
                events.push(...note(t, GHOST_SNARE, s === 15 ? 1 : 25, 20));
        }
    }
    return events;
}

// The awkward cases: the same drum retriggered before its note-off, notes of no length, note-offs
// sent as note-ons of velocity 0, two channels, every pitch, and hi-hat pedal controllers.
function awkward() {
    const events = [];
    for (let i = 0; i < 24; i++)
        events.push(...note(i * 15, CLOSED_HAT, 90, 40)); // a roll where each hit overlaps the next
    for (let i = 0; i < 8; i++)
        events.push(...note(600 + i * 30, SNARE, 100, 0));
    for (let i = 0; i < 8; i++) {
        events.push({ t: 900 + i * 50, type: "on", pitch: TOM, velocity: 100, channel: 10 });
        events.push({ t: 920 + i * 50, type: "on", pitch: TOM, velocity: 0, channel: 10 });
    }
    for (let pitch = 1; pitch <= 127; pitch++)
        events.push(...note(1400 + pitch * 7, pitch, pitch, 25, pitch % 2 ? 10 : 1));
    for (let i = 0; i < 20; i++)
        events.push({ t: 2400 + i * 20, type: "cc", number: 4, value: i * 6, channel: 10 });
    events.push(...note(2400, KICK, 127, 500), ...note(2400, KICK, 60, 20, 1));
    return events;
}

const extremes = [
    ["the defaults", {}],
    ["everything off", { "Timing Drift": 0, "Velocity Drift": 0, Wander: 0, "Snare Feel": 0, "Hi-Hat Feel": 0, "Hat Accents": 0 }],
    ["everything at its top", { "Timing Drift": 20, "Velocity Drift": 30, Wander: 100, "Snare Feel": 15, "Hi-Hat Feel": 15, "Hat Accents": 30 }],
    ["both feels pushing", { "Timing Drift": 20, "Velocity Drift": 30, Wander: 0, "Snare Feel": -15, "Hi-Hat Feel": -15, "Hat Accents": 30 }],
    ["one pushes, one lays back", { "Timing Drift": 13.5, "Snare Feel": 15, "Hi-Hat Feel": -7.5, "Hat Accents": 12 }],
];

// Control moves while notes are held: the delay of notes already sent must still hold for their ends.
const sweeps = [
    { t: 1000, set: { "Timing Drift": 20, "Hi-Hat Feel": -15 } },
    { t: 2000, set: { "Timing Drift": 0, "Hi-Hat Feel": 0, "Snare Feel": -15 } },
    { t: 3000, set: { "Snare Feel": 15, "Velocity Drift": 30, Wander: 100 } },
    { t: 4000, set: { "Timing Drift": 0, "Snare Feel": 0, "Velocity Drift": 0 } },
];

function assertClean(report, { extraOffs = 0 } = {}) {
    assert.deepEqual(report.problems, []);
    assert.equal(report.extraOffs, extraOffs, "note-offs that end no note");
    for (const { on, off } of report.pairs)
        assert.ok(off.at >= on.at, `pitch ${on.pitch} ends at ${off.at} before it starts at ${on.at}`);
}

test("no note hangs and every value stays in range", async (t) => {
    const inputs = [["a groove", groove(), {}], ["awkward input", awkward(), { zeroVelocityOffs: true }]];
    for (const [settingsName, settings] of extremes)
        for (const [inputName, input, auditOptions] of inputs)
            for (const processFirst of [true, false])
                for (const moved of [false, true])
                    await t.test(`${settingsName}, ${inputName}, ProcessMIDI ${processFirst ? "first" : "last"}` +
                                     (moved ? ", controls moving" : ""), () => {
                        const host = load(settings, { seed: 7 });
                        const sent = host.run(input, { processFirst, actions: moved ? sweeps : [] });
                        assertClean(audit(sent, input, auditOptions));
                    });
});

test("stopping the transport releases every held note", async (t) => {
    // Hits whose note-offs never come before the stop; the last ones are still on their way out
    // (sent with a delay that has not run out) when Logic stops at 2000 ms.
    const held = [];
    for (let i = 0; i < 12; i++)
        held.push({ t: 1000 + i * 80, type: "on", pitch: [KICK, SNARE, CLOSED_HAT, RIDE][i % 4], velocity: 100, channel: 10 });
    held.push({ t: 1995, type: "on", pitch: OPEN_HAT, velocity: 100, channel: 10 });
    held.push({ t: 1998, type: "on", pitch: OPEN_HAT, velocity: 90, channel: 10 });
    const stopAt = 2000;
    const transport = (ms) => ms < stopAt;

    // Logic may also send the note-offs itself after the stop; they must do no harm.
    const lateOffs = held.map((e) => ({ t: 2100, type: "off", pitch: e.pitch, channel: e.channel }));

    for (const [settingsName, settings] of extremes)
        for (const processFirst of [true, false])
            for (const withLateOffs of [false, true])
                await t.test(`${settingsName}, ProcessMIDI ${processFirst ? "first" : "last"}` +
                                 (withLateOffs ? ", Logic's note-offs after the stop" : ""), () => {
                    const host = load(settings, { seed: 11 });
                    const input = withLateOffs ? held.concat(lateOffs) : held;
                    const sent = host.run(input, { transport, processFirst, until: 2600 });
                    const report = audit(sent, input);
                    assert.deepEqual(report.problems, []);
                    assert.equal(report.pairs.length, held.length);

                    // The releases go out at the stop, each no earlier than its own note lands.
                    const longestDelay = Math.max(...sent.filter((e) => e.noteOn).map((e) => e.delay));
                    for (const { on, off } of report.pairs) {
                        assert.ok(off.at >= on.at);
                        assert.ok(off.sentAt <= stopAt + host.blockMs, `released late, at ${off.sentAt} ms`);
                        assert.ok(off.at <= stopAt + host.blockMs + longestDelay);
                    }
                    assert.equal(report.extraOffs, withLateOffs ? held.length : 0);
                });

    await t.test("a Reset while playing (bypass) releases them too", () => {
        const host = load({ "Timing Drift": 20, "Hi-Hat Feel": -15 }, { seed: 3 });
        const sent = host.run(held, { actions: [{ t: 2000, reset: true }], until: 2600 });
        const report = audit(sent, held);
        assert.deepEqual(report.problems, []);
        assert.equal(report.pairs.length, held.length);
    });
});

// The spread of each hit's timing against where it came in, for the notes of some pitches.
function offsets(sent, pitches) {
    return sent.filter((e) => e.noteOn && pitches.includes(e.pitch)).map((e) => e.at - e.source.t);
}

const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
const spread = (xs) => Math.sqrt(mean(xs.map((x) => (x - mean(xs)) ** 2)));

function lagOneCorrelation(xs) {
    const m = mean(xs);
    let num = 0, den = 0;
    for (let i = 0; i < xs.length; i++) {
        den += (xs[i] - m) ** 2;
        if (i > 0)
            num += (xs[i] - m) * (xs[i - 1] - m);
    }
    return num / den;
}

test("with every control at zero the drums come out untouched", () => {
    const input = groove(4);
    const host = load(extremes[1][1]);
    const sent = host.run(input);
    for (const e of sent) {
        assert.equal(e.delay, 0);
        if (e.noteOn)
            assert.equal(e.velocity, e.source.velocity);
    }
});

test("while Logic is stopped, playing passes straight through", () => {
    const input = groove(2);
    const host = load(extremes[2][1]);
    const sent = host.run(input, { transport: () => false });
    assertClean(audit(sent, input));
    for (const e of sent) {
        assert.equal(e.delay, 0);
        assert.equal(e.at, e.source.t);
        if (e.noteOn)
            assert.equal(e.velocity, e.source.velocity);
    }
});

test("Timing Drift sets how far hits move, less for the kick", () => {
    const input = groove(16);
    const spreads = [];
    for (const drift of [2, 8, 20]) {
        const host = load({ "Timing Drift": drift, Wander: 0 }, { seed: 5 });
        const sent = host.run(input);
        const hats = offsets(sent, [CLOSED_HAT]);
        const kicks = offsets(sent, [KICK]);

        // Hits land up to the drift either side of the track's fixed delay, which is the drift.
        for (const x of hats)
            assert.ok(x >= 0 && x <= 2 * drift + 1e-9, `hat moved ${x} ms with a drift of ${drift}`);
        assert.ok(Math.min(...hats) < 0.3 * drift && Math.max(...hats) > 1.7 * drift, "uses the whole range");
        assert.ok(Math.abs(mean(hats) - drift) < 0.15 * drift, "centred on the fixed delay");
        assert.ok(spread(kicks) < 0.8 * spread(hats), "the kick sits tighter than the hats");
        spreads.push(spread(hats));
    }
    assert.ok(spreads[0] < spreads[1] && spreads[1] < spreads[2], `spreads ${spreads}`);
});

test("each drum drifts on its own", () => {
    // With Wander at its top each drum's drift changes slowly along its own hits, however many
    // other drums play in between, and a kick and a hat struck together land apart.
    const input = groove(64);
    const host = load({ "Timing Drift": 10, Wander: 100 }, { seed: 9 });
    const sent = host.run(input);
    assert.ok(lagOneCorrelation(offsets(sent, [KICK])) > 0.85, "the kick's drift jumps between its hits");

    const byTime = (pitch) => new Map(sent.filter((e) => e.noteOn && e.pitch === pitch).map((e) => [e.source.t, e.at]));
    const kicks = byTime(KICK), hats = byTime(CLOSED_HAT);
    const apart = [...kicks].filter(([t]) => hats.has(t)).map(([t, at]) => Math.abs(hats.get(t) - at));
    assert.ok(apart.length > 100);
    assert.ok(mean(apart) > 2.5, `kick and hat land ${mean(apart)} ms apart on average`);
});

test("Wander makes the drift change slowly from hit to hit", () => {
    const input = groove(16);
    const correlation = (wander) => {
        const host = load({ "Timing Drift": 10, Wander: wander }, { seed: 21 });
        return lagOneCorrelation(offsets(host.run(input), [CLOSED_HAT]));
    };
    assert.ok(Math.abs(correlation(0)) < 0.2, "hit by hit when Wander is 0");
    assert.ok(correlation(100) > 0.8, "slow when Wander is at its top");

    // The amount of drift is the same at any Wander setting.
    const spreadAt = (wander) => spread(offsets(load({ "Timing Drift": 10, Wander: wander }, { seed: 21 }).run(input), [CLOSED_HAT]));
    assert.ok(Math.abs(spreadAt(0) - spreadAt(90)) < 0.35 * spreadAt(0));
});

test("Velocity Drift varies loudness in proportion, ghost notes stay soft", () => {
    const input = groove(16);
    const spreads = [];
    for (const amount of [0, 10, 30]) {
        const host = load({ "Timing Drift": 0, "Velocity Drift": amount, Wander: 0 }, { seed: 4 });
        const sent = host.run(input);
        const ghosts = sent.filter((e) => e.noteOn && e.pitch === GHOST_SNARE && e.source.velocity === 25);
        for (const g of ghosts)
            assert.ok(Math.abs(g.velocity - 25) <= 25 * amount / 100 + 0.5, `ghost note at ${g.velocity}`);
        const ratios = sent.filter((e) => e.noteOn && e.source.velocity < 127).map((e) => e.velocity / e.source.velocity);
        spreads.push(spread(ratios));
        for (const e of sent)
            assert.equal(e.delay, 0, "timing untouched with no Timing Drift");
    }
    assert.equal(spreads[0], 0);
    assert.ok(spreads[0] < spreads[1] && spreads[1] < spreads[2], `spreads ${spreads}`);
});

test("Snare Feel and Hi-Hat Feel move those drums against the kick", async (t) => {
    // With no drift every hit lands exactly: the feel against the kick is the control's value.
    const cases = [
        // snare, hats, expected snare and hat offsets from the kick
        [10, 0, 10, 0],
        [-10, 0, -10, 0],
        [0, -15, 0, -15],
        [15, -5, 15, -5],
        [-4, 12, -4, 12],
    ];
    for (const [snare, hats, snareShift, hatShift] of cases)
        await t.test(`snare ${snare} ms, hats ${hats} ms`, () => {
            // The hi-hat pedal controller must stay in step with the hats' fixed delay.
            const input = groove(2).concat([0, 1, 2, 3, 4].map((b) => ({ t: b * BEAT, type: "cc", number: 4, value: 64 })));
            const host = load({ "Timing Drift": 0, "Velocity Drift": 0, "Snare Feel": snare, "Hi-Hat Feel": hats });
            const sent = host.run(input);
            assertClean(audit(sent, input));
            const kick = new Set(offsets(sent, [KICK]));
            assert.equal(kick.size, 1);
            const [k] = kick;
            for (const x of offsets(sent, [SNARE, GHOST_SNARE]))
                assert.equal(x - k, snareShift);
            for (const x of offsets(sent, [CLOSED_HAT, OPEN_HAT]))
                assert.equal(x - k, hatShift);
            for (const e of sent.filter((c) => c.kind === "ControlChange"))
                assert.equal(e.at - e.source.t, k);
            // Nothing waits longer than the earliest push needs.
            assert.equal(Math.min(...sent.map((e) => e.delay)), 0);
        });
});

test("Hat Accents lift the beat and soften the notes between", () => {
    const input = [];
    for (let s = 0; s < 32; s++) {
        input.push(...note(s * SIXTEENTH, CLOSED_HAT, 80));
        input.push(...note(s * SIXTEENTH, RIDE, 80));
        input.push(...note(s * SIXTEENTH, TOM, 80));
    }
    const velocities = (amount) => {
        const host = load({ "Timing Drift": 0, "Velocity Drift": 0, "Hat Accents": amount });
        return host.run(input).filter((e) => e.noteOn);
    };
    for (const e of velocities(0))
        assert.equal(e.velocity, 80);
    for (const e of velocities(25)) {
        const step = Math.round(e.source.t / SIXTEENTH) % 4;
        const expected = e.pitch === TOM ? 80 : step === 0 ? 100 : step === 2 ? 70 : 60;
        assert.equal(e.velocity, expected, `pitch ${e.pitch} on sixteenth ${step}`);
    }
});

test("the same seed gives the same performance, another seed another", () => {
    const input = groove(4);
    const take = (seed) => load({}, { seed }).run(input).map((e) => [e.at, e.velocity]);
    assert.deepEqual(take(1), take(1));
    assert.notDeepEqual(take(1), take(2));
});

test("the controls are well formed and explained to the user", () => {
    const host = load();
    const names = host.parameters.map((p) => p.name);
    assert.equal(new Set(names).size, names.length);
    assert.ok(names.length >= 3 && names.length <= 8);
    const header = source.slice(0, source.indexOf("*/"));
    for (const p of host.parameters) {
        assert.ok(p.minValue < p.maxValue, p.name);
        assert.ok(p.defaultValue >= p.minValue && p.defaultValue <= p.maxValue, p.name);
        assert.ok(header.includes(p.name), `${p.name} is not described in the header`);
    }
});

test("only what Scripter's JavaScriptCore offers", () => {
    // The host has none of these; a call on a path the tests miss would still fail in Logic.
    const code = source.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\/\/.*$/gm, "").replace(/"(?:[^"\\]|\\.)*"/g, '""');
    for (const word of ["console", "setTimeout", "setInterval", "require", "import", "process", "module", "window"])
        assert.ok(!new RegExp(`\\b${word}\\b`).test(code), `uses ${word}`);
});
