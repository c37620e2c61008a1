#!/usr/bin/env python3
"""Writes BENCHMARKS.md from one run of tools/bench.sh:

    bench-report.py INPROCESS.json APPS.json PUBLISH.txt OUT.md [INPROCESS8.json APPS8.json]

INPROCESS.json is Google Benchmark's JSON (medians of its repetitions are used), APPS.json what
bench-app.py measured, PUBLISH.txt the publisher's timing line. Every figure stands beside the
baseline measured in the same run, their ratio and the aim where there is one. Missing figures are
written as missing; nothing here fails. With the last two, the same figures from a JUCE 8.0.9
build tree fill a second column for the start, memory and tick rows.
"""

import datetime
import json
import os
import platform
import sys

MIB = 1024.0


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def in_process(report):
    """Median of each benchmark's repetitions (or its single run), in microseconds of CPU time,
    with its counters."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    found = {}
    for b in report.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        entry = dict(b)
        entry["cpu_us"] = b["cpu_time"] * scale[b.get("time_unit", "ns")]
        entry["real_us"] = b["real_time"] * scale[b.get("time_unit", "ns")]
        # A median aggregate replaces the single runs of the same name.
        if b.get("run_type") == "aggregate" or name not in found:
            found[name] = entry
    return found


def fmt_us(us):
    if us is None:
        return "missing"
    if us >= 1000:
        return f"{us / 1000:.2f} ms"
    return f"{us:.1f} µs"


def ratio(value, baseline):
    if value is None or baseline in (None, 0):
        return None
    return value / baseline


def fmt_ratio(r):
    return "—" if r is None else f"{r:.2f}×"


def met(ok):
    return "—" if ok is None else ("met" if ok else "**missed**")


def main(args):
    if len(args) not in (4, 6):
        print(__doc__, file=sys.stderr)
        return 2
    bench = in_process(load(args[0]))
    apps = load(args[1])
    second = len(args) == 6
    bench8 = in_process(load(args[4])) if second else {}
    apps8 = load(args[5]) if second else {}
    try:
        publish = open(args[2]).read().strip()
    except OSError:
        publish = "orvo-publish: not timed"
    out = args[3]

    def us(name, source=None):
        b = (bench if source is None else source).get(name)
        return None if b is None else b["cpu_us"]

    rows = []
    notes = []

    def row(figure, value, baseline_text, baseline, r, aim, ok, juce8=None):
        other = f" {juce8 or '—'} |" if second else ""
        rows.append(f"| {figure} | {value} | {baseline_text} | {baseline} | {fmt_ratio(r)} | {aim} | {met(ok)} |{other}")

    def start_of(report):
        start = report.get("start_ms", {})
        return start.get("hub", {}).get("median"), start.get("bare", {}).get("median")

    def cell_start(report):
        hub_ms, bare_ms = start_of(report)
        if hub_ms is None:
            return "missing"
        r = ratio(hub_ms, bare_ms)
        return f"{hub_ms:.1f} ms" + ("" if r is None else f", {fmt_ratio(r)} its bare window ({bare_ms:.1f} ms)")

    def cell_memory(report, key):
        steady = report.get("steady", {})
        hub_kib, bare_kib = steady.get("hub", {}).get(key), steady.get("bare", {}).get(key)
        if hub_kib is None:
            return "missing"
        over = "" if bare_kib is None else f", bare + {(hub_kib - bare_kib) / MIB:.1f} MiB"
        return f"{hub_kib / MIB:.1f} MiB{over}"

    # --- the application, launched under Xvfb ---------------------------------------------------
    hub_start, bare_start = start_of(apps)
    r = ratio(hub_start, bare_start)
    row("Start: exec to the first frame (median of 10)",
        "missing" if hub_start is None else f"{hub_start:.1f} ms",
        "bare JUCE window, same build", "missing" if bare_start is None else f"{bare_start:.1f} ms",
        r, "≤ 1.3×", None if r is None else r <= 1.3, cell_start(apps8))

    steady = apps.get("steady", {})
    hub = steady.get("hub", {})
    bare = steady.get("bare", {})
    hub_rss, bare_rss = hub.get("rss_kib"), bare.get("rss_kib")
    over = None if hub_rss is None or bare_rss is None else (hub_rss - bare_rss) / MIB
    row("Memory: resident 5 s after start, demo site, the list with its thumbnails",
        "missing" if hub_rss is None else f"{hub_rss / MIB:.1f} MiB",
        "bare JUCE window", "missing" if bare_rss is None else f"{bare_rss / MIB:.1f} MiB",
        ratio(hub_rss, bare_rss),
        "≤ bare + 20 MiB" + ("" if over is None else f" (+{over:.1f} MiB)"),
        None if over is None else over <= 20.0, cell_memory(apps8, "rss_kib"))

    hub_open, bare_open = hub.get("rss_after_detail_kib"), bare.get("rss_after_detail_kib")
    over = None if hub_open is None or bare_open is None else (hub_open - bare_open) / MIB
    clicks = hub.get("detail_clicks")
    row("Memory: resident after opening every detail page once"
        + ("" if clicks is None else f" ({clicks} row clicks, xdotool)"),
        "missing" if hub_open is None else f"{hub_open / MIB:.1f} MiB",
        "bare JUCE window, same moment", "missing" if bare_open is None else f"{bare_open / MIB:.1f} MiB",
        ratio(hub_open, bare_open),
        "≤ bare + 30 MiB" + ("" if over is None else f" (+{over:.1f} MiB)"),
        None if over is None else over <= 30.0, cell_memory(apps8, "rss_after_detail_kib"))

    hub_idle, bare_idle = hub.get("idle_pct"), bare.get("idle_pct")
    points = None if hub_idle is None or bare_idle is None else hub_idle - bare_idle
    row("Idle: CPU over 60 s of ticks, share of one core",
        "missing" if hub_idle is None else f"{hub_idle:.2f} %",
        "bare JUCE window", "missing" if bare_idle is None else f"{bare_idle:.2f} %",
        ratio(hub_idle, bare_idle),
        "≤ bare + 0.2 points" + ("" if points is None else f" ({points:+.2f})"),
        None if points is None else points <= 0.2)
    if hub.get("notes_files") is not None:
        notes.append(f"- The hub had fetched the demo manifest by the memory reading: it had written "
                     f"{hub.get('notes_files')} patch-notes files.")

    # --- in process ----------------------------------------------------------------------------
    fill = us("BM_BaselineFillFrame/1280/900")
    fill_big = us("BM_BaselineFillFrame/2000/1400")
    quiet = us("BM_TickNothingChanged")
    stats = us("BM_BaselineStatBundles")
    row("Tick, nothing changed: the scan, no frame", fmt_us(quiet), "a stat of each Info.plist", fmt_us(stats),
        ratio(quiet, stats), "≤ 0.3 ms", None if quiet is None else quiet <= 300,
        fmt_us(us("BM_TickNothingChanged", bench8)) if second else None)
    framed = us("BM_TickWithAFrame")
    row("Tick with a frame: a version changed on disk, the scan + paint at 1280×900", fmt_us(framed),
        "one fill of a 1280×900 frame", fmt_us(fill), ratio(framed, fill), "report", None,
        fmt_us(us("BM_TickWithAFrame", bench8)) if second else None)
    first_open, warm_open = us("BM_DetailOpen/1"), us("BM_DetailOpen/0")
    row("First detail page open: its picture decoded + the page painted", fmt_us(first_open),
        "the same open, picture already decoded", fmt_us(warm_open), ratio(first_open, warm_open), "< 25 ms",
        None if first_open is None else first_open < 25000)
    marker = bench.get("BM_MarkerLatency/iterations:100/manual_time", {}).get("median_ms")
    row("Marker from a script's output to the progress callback (median of 100)",
        "missing" if marker is None else f"{marker:.2f} ms", "—", "—", None, "≤ 20 ms",
        None if marker is None else marker <= 20)

    for name, label, base, base_us in [
        ("BM_PaintListFrame/1280/900/1", "Paint 1280×900, pictures", "one fill, 1280×900", fill),
        ("BM_PaintListFrame/2000/1400/1", "Paint 2000×1400, pictures", "one fill, 2000×1400", fill_big),
        ("BM_PaintListFrame/1280/900/2", "Paint 1280×900, pictures scaled in the frame (before they were scaled ahead)",
         "one fill, 1280×900", fill),
        ("BM_PaintListFrame/1280/900/0", "Paint 1280×900, placeholders", "one fill, 1280×900", fill),
    ]:
        row(label, fmt_us(us(name)), base, fmt_us(base_us), ratio(us(name), base_us), "—", None)

    stat = us("BM_BaselineStatBundles")
    row("Scan: ten items, nine bundles installed", fmt_us(us("BM_ScanCatalogue")),
        "a stat of each Info.plist", fmt_us(stat), ratio(us("BM_ScanCatalogue"), stat), "—", None)

    json_parse = us("BM_BaselineJsonParse1MiB")
    for name, label in [("BM_ParseManifest1MiB", "Manifest parse, 1 MiB (parseManifest)"),
                        ("BM_MergeManifest1MiB", "Manifest merge, 1 MiB (parse, notes files, rescan)")]:
        row(label, fmt_us(us(name)), "juce::JSON::parse of the body", fmt_us(json_parse),
            ratio(us(name), json_parse), "—", None)
        if name == "BM_ParseManifest1MiB":
            # The hand-written grammar check with the framework's reader behind it, which
            # nlohmann-json replaced: its figure and baseline from the last run that had it.
            row("Manifest parse, 1 MiB, the hand-written reader it replaced (last run with it)", fmt_us(4280),
                "juce::JSON::parse of the body, that run", fmt_us(4300), ratio(4280, 4300), "—", None)

    row("Notes layout height, 40 versions", fmt_us(us("BM_NotesLayoutHeight")), "—", "—", None, "—", None)
    row("Notes parse, 40 versions", fmt_us(us("BM_NotesParse")), "—", "—", None, "—", None)

    # The patch-notes panel's view (532 wide), what its viewport shows (430 high); a frame is 16 ms.
    frame_us = 16000
    for name, label in [
        ("BM_NotesPaintOrdinary", "Notes paint, 40 versions, as the panel shows them"),
        ("BM_NotesPaintLongLine/204800", "Notes paint, one 200 KiB change line, its first frame"),
        ("BM_NotesPaintLongLine/1048576", "Notes paint, one 1 MiB change line, its first frame"),
        ("BM_NotesPaintLongLine/8388608", "Notes paint, one 8 MiB change line, its first frame"),
        ("BM_NotesPaintWorst/0", "Notes paint, 8 MiB of change lines in one version, scrolled halfway"),
        ("BM_NotesPaintWorst/1", "Notes paint, 8 MiB of version lines, scrolled halfway"),
    ]:
        value = us(name)
        row(label, fmt_us(value), "—", "—", None, "< 16 ms", None if value is None else value < frame_us)
    for name, label in [
        ("BM_NotesLayoutLongLine/1048576", "Notes layout height, one 1 MiB change line, first time"),
        ("BM_NotesLayoutLongLine/8388608", "Notes layout height, one 8 MiB change line, first time"),
        ("BM_NotesLayoutWorst/0", "Notes layout height again, 8 MiB of change lines (a click)"),
        ("BM_NotesLayoutWorst/1", "Notes layout height again, 8 MiB of version lines (a click)"),
        ("BM_NotesOpenWorst/0", "Notes open: parse, build, lay out 8 MiB of change lines"),
        ("BM_NotesOpenWorst/1", "Notes open: parse, build, lay out 8 MiB of version lines"),
    ]:
        row(label, fmt_us(us(name)), "—", "—", None, "—", None)

    finds = us("BM_BaselineFindMarkerEnds")
    row("Progress markers over 2 MiB of output, 95-byte pieces", fmt_us(us("BM_ProgressMarkersLongOutput")),
        "a search for \"%]\" in each piece", fmt_us(finds), ratio(us("BM_ProgressMarkersLongOutput"), finds),
        "—", None)
    row("drawButton, hovered primary", fmt_us(us("BM_DrawPrimaryHoveredButton")), "—", "—", None, "—", None)
    row("visibleItems with a search", fmt_us(us("BM_VisibleItemsWithSearch")), "—", "—", None, "—", None)

    paced = next((b for n, b in bench.items() if n.startswith("BM_InstallPaced")), None)
    install = next((b for n, b in bench.items() if n.startswith("BM_InstallOverhead")), None)
    if install is not None:
        hub_ms, plain_ms, quick_ms = install.get("hub_ms"), install.get("plain_ms"), install.get("quickpoll_ms")
        r = ratio(hub_ms, plain_ms)
        row("Install: queueBuild to buildFinished, 2 × 40 MiB archives over loopback (median of 5)",
            f"{hub_ms:.0f} ms", "curl + unzip + cp -R of the same archives", f"{plain_ms:.0f} ms", r, "report",
            None)
        row("Install, the same script with its 0.4 s poll cut to 0.01 s (not shipped)", f"{quick_ms:.0f} ms",
            "curl + unzip + cp -R", f"{plain_ms:.0f} ms", ratio(quick_ms, plain_ms), "—", None)
        rest = quick_ms - plain_ms
        if rest >= 0:
            rest_text = (f"The remaining {rest:.0f} ms over the plain run is the Python stand-in for the Mac's "
                         f"ditto (interpreter start, zip safety checks, the copy).")
        else:
            rest_text = (f"Without the sleep the hub installs {-rest:.0f} ms faster than the plain commands: the "
                         f"stand-in for the Mac's ditto unpacks with Python's zlib and copies with sendfile.")
        notes.append(f"- The install script's download loop sleeps 0.4 s between progress lines and notices curl's "
                     f"end only after the sleep: on loopback each 40 MiB download ends within the first sleep, so "
                     f"the two downloads wait {hub_ms - quick_ms:.0f} ms in all (the run with the poll cut to "
                     f"0.01 s). {rest_text}")
    else:
        row("Install: queueBuild to buildFinished, 2 × 40 MiB archives over loopback", "missing",
            "curl + unzip + cp -R", "missing", None, "report", None)
    if paced is not None:
        hub_ms, plain_ms = paced.get("hub_ms"), paced.get("plain_ms")
        r = ratio(hub_ms, plain_ms)
        row("Install: the same from a site that serves at 20 MiB/s (median of 3)", f"{hub_ms:.0f} ms",
            "curl + unzip + cp -R from the same site", f"{plain_ms:.0f} ms", r, "≤ 1.10×",
            None if r is None else r <= 1.10)
        quick_ms = paced.get("quickpoll_ms")
        if hub_ms is not None and quick_ms is not None:
            notes.append(f"- At 20 MiB/s each 40 MiB download takes about 2.0 s, five of the script's 0.4 s polls, so "
                         f"its end falls just after a poll and waits most of the next one: the hub's run took "
                         f"{hub_ms - quick_ms:.0f} ms longer than the same script polling every 0.01 s "
                         f"({quick_ms:.0f} ms, {fmt_ratio(ratio(quick_ms, plain_ms))} the plain commands).")
    else:
        row("Install: the same from a site that serves at 20 MiB/s", "missing",
            "curl + unzip + cp -R from the same site", "missing", None, "≤ 1.10×", None)

    machine = f"{platform.machine()}, {os.cpu_count()} cores"
    when = datetime.date.today().isoformat()
    lines = [
        "# Benchmarks",
        "",
        f"Written by `make bench` (tools/bench.sh) on {when}, {machine}, a machine shared with other work: "
        "timings are noisy, so in-process figures are the median CPU time of five repetitions and launch "
        "figures the median of ten launches. Baselines are measured in the same run. Nothing here fails "
        "a build.",
        "",
        "| Figure | Value | Baseline | Baseline value | Ratio | Aim | Aim |" + (" JUCE 8.0.9 build |" if second else ""),
        "| --- | --- | --- | --- | --- | --- | --- |" + (" --- |" if second else ""),
        *rows,
        "",
        publish,
        "",
    ]
    if notes:
        lines += ["Notes on this run:", "", *notes, ""]
    explain = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bench-notes.md")
    if os.path.exists(explain):
        lines += [open(explain).read().rstrip(), ""]
    with open(out, "w") as f:
        f.write("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
