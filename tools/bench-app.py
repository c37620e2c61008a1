#!/usr/bin/env python3
"""Times the hub as a user meets it, against the bare JUCE window built by the same CMake:

    bench-app.py HUB BARE SITE_URL HOME_TEMPLATE OUT.json

  start   exec to the first frame's stamp (ORVO_HUB_TRACE_STARTUP), median of 10 launches each
  memory  resident set 5 s after start, the hub on the demo site with its pictures loaded
  idle    CPU time (utime + stime) over the next 60 s of idling, as a share of one core
  detail  resident set after a click on every row's picture opens its detail page once (and the
          back link closes it), with xdotool, beside the bare window's at the same moment

Needs DISPLAY (the caller starts an Xvfb of its own). Every launch gets a fresh copy of
HOME_TEMPLATE as its home: the hub runs one per home, and nothing here touches the real one.
Reports only; a failed launch is written down as missing, never as a failure.
"""

import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

STAMP = "orvo-startup first-frame"
RUNS = int(os.environ.get("ORVO_BENCH_RUNS", "10"))
SETTLE_S = 5.0
IDLE_S = float(os.environ.get("ORVO_BENCH_IDLE_S", "60"))
TICKS = os.sysconf("SC_CLK_TCK")

# Component points, as the journey test clicks them: rows start at 92 and are 96 high, the picture
# sits at x 286, the detail page's back link at (281, 90). The component is 900 high; a menu bar
# above it makes the window taller.
ROW_TOP, ROW_H, PICTURE_X, BACK, COMPONENT_H = 92, 96, 286, (281, 90), 900


def fresh_home(template):
    home = tempfile.mkdtemp(prefix="orvo-bench-home.")
    shutil.copytree(template, home, symlinks=True, dirs_exist_ok=True)
    return home


def launch(app, home, site_url):
    env = dict(os.environ, HOME=home, ORVO_SITE_URL=site_url, ORVO_HUB_TRACE_STARTUP="1")
    started_us = time.time_ns() // 1000
    proc = subprocess.Popen([app], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return proc, started_us


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def first_frame_ms(proc, started_us, timeout_s=30.0):
    """Reads stderr up to the stamp; the stamp is wall-clock microseconds."""
    deadline = time.monotonic() + timeout_s
    os.set_blocking(proc.stderr.fileno(), True)
    while time.monotonic() < deadline:
        line = proc.stderr.readline()
        if not line:
            return None
        if line.startswith(STAMP):
            return (int(line.split()[-1]) - started_us) / 1000.0
    return None


def drain(proc):
    # Keeps a chatty child from filling its stderr pipe while it idles.
    os.set_blocking(proc.stderr.fileno(), False)
    try:
        proc.stderr.read()
    except (BlockingIOError, TypeError):
        pass


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 (utime, stime), counted from after the command's closing parenthesis.
    return int(fields[11]) + int(fields[12])


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=10)


def hub_window(pid):
    for _ in range(50):
        found = (xdotool("search", "--onlyvisible", "--pid", pid, "--name", "^Orvo Hub$").stdout.split() or
                 xdotool("search", "--onlyvisible", "--name", "^Orvo Hub$").stdout.split())
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def open_every_detail_page(pid):
    """Clicks each row's picture, then the back link. The list is clicked at the rows the window
    shows, then again scrolled to its end, so the rows below the fold open too. Returns the clicks
    made, or None without a window."""
    window = hub_window(pid)
    if window is None:
        return None
    xdotool("windowraise", window)
    geometry = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).stdout.split())
    wx = int(geometry["X"])
    wy = int(geometry["Y"]) + int(geometry["HEIGHT"]) - COMPONENT_H
    slots = [ROW_TOP + ROW_H * i + ROW_H // 2 for i in range(20) if ROW_TOP + ROW_H * (i + 1) <= COMPONENT_H]
    clicks = 0
    for scrolled in (False, True):
        if scrolled:
            xdotool("mousemove", wx + PICTURE_X, wy + slots[0])
            for _ in range(20):
                xdotool("click", "5")
            time.sleep(0.5)
        for y in slots:
            xdotool("mousemove", wx + PICTURE_X, wy + y, "click", "1")
            time.sleep(0.6)
            xdotool("mousemove", wx + BACK[0], wy + BACK[1], "click", "1")
            time.sleep(0.4)
            clicks += 1
    xdotool("mousemove", wx + 100, wy + 600)
    time.sleep(1.0)
    return clicks


def time_starts(apps, site_url, template):
    results = {name: [] for name in apps}
    for _ in range(RUNS):
        for name, app in apps.items():
            home = fresh_home(template)
            proc, started = launch(app, home, site_url)
            try:
                ms = first_frame_ms(proc, started)
            finally:
                stop(proc)
                shutil.rmtree(home, ignore_errors=True)
            if ms is not None:
                results[name].append(round(ms, 1))
    return results


def memory_and_idle(apps, site_url, template):
    """Both apps at once, each in its own home: RSS at 5 s, then the CPU share over 60 s."""
    running = {}
    results = {}
    try:
        for name, app in apps.items():
            home = fresh_home(template)
            proc, started = launch(app, home, site_url)
            running[name] = (proc, home)
            first_frame_ms(proc, started)
        time.sleep(SETTLE_S)
        before = {}
        for name, (proc, home) in running.items():
            drain(proc)
            if proc.poll() is not None:
                continue
            notes = os.path.join(home, "Library/Application Support/Velquor/Hub/notes")
            results[name] = {
                "rss_kib": rss_kib(proc.pid),
                "notes_files": len(os.listdir(notes)) if os.path.isdir(notes) else 0,
            }
            before[name] = (cpu_ticks(proc.pid), time.monotonic())
        time.sleep(IDLE_S)
        for name, (ticks, since) in before.items():
            proc = running[name][0]
            drain(proc)
            if proc.poll() is not None:
                continue
            spent = (cpu_ticks(proc.pid) - ticks) / TICKS
            results[name]["idle_cpu_s"] = spent
            results[name]["idle_wall_s"] = time.monotonic() - since
            results[name]["idle_pct"] = 100.0 * spent / (time.monotonic() - since)
        hub = running.get("hub")
        if hub is not None and hub[0].poll() is None and shutil.which("xdotool"):
            clicks = open_every_detail_page(hub[0].pid)
            if clicks is not None:
                results["hub"]["detail_clicks"] = clicks
                for name, (proc, _) in running.items():
                    drain(proc)
                    if proc.poll() is None and name in results:
                        results[name]["rss_after_detail_kib"] = rss_kib(proc.pid)
    finally:
        for proc, home in running.values():
            stop(proc)
            shutil.rmtree(home, ignore_errors=True)
    return results


def main(args):
    if len(args) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    hub, bare, site_url, template, out = args
    apps = {"hub": hub, "bare": bare}
    starts = time_starts(apps, site_url, template)
    report = {
        "start_ms": {name: {"runs": runs, "median": statistics.median(runs) if runs else None}
                     for name, runs in starts.items()},
        "steady": memory_and_idle(apps, site_url, template),
    }
    with open(out, "w") as f:
        json.dump(report, f, indent=2)
    for name, s in report["start_ms"].items():
        print(f"start {name}: median {s['median']} ms over {len(s['runs'])} runs {s['runs']}")
    for name, s in report["steady"].items():
        print(f"steady {name}: {s}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
