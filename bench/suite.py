#!/usr/bin/env python3
"""Runs the benchmark programs of a Release build and writes one Markdown table of results.

Usage: suite.py BUILD_DIR OUT_FILE [REPETITIONS]   (scripts/bench runs it under a virtual display)

Every benchmark case runs in a process of its own, REPETITIONS times (default 5); the table
gives the median and the best repetition, the median as a share of the 16.67 ms frame at
60 Hz, the worst allocation count a timed frame showed, and the process's peak resident
memory. The program rows time the game itself: start-up from launch to the end of the first
frame (and exit), and a whole loop played by its autoplay.
"""
import json
import os
import platform
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_BUDGET_MS = 1000.0 / 60

# (what is measured, program in BUILD/bench, benchmark filter, needs a display)
CASES = [
    ("Farm idle (first launch, nobody touching), headless frame", "farm_bench", "BM_FarmIdle$", False),
    ("Farm mid-loop: 10 bees, 9 collecting from Garden_1 just watered", "farm_bench", "BM_FarmMidLoop", False),
    ("Farm saved in a frame: the full farm gathered, encoded and committed", "farm_save_bench", "BM_FarmSaveFull", False),
    ("Farm + 1,000 flowers, 10,000 comb cells, no bees", "bees_bench", "BM_BeeFrame/comb100x100_no_bees/", False),
    ("Farm + 100 working bees, 10,000 comb cells, log off", "bees_bench", "BM_BeeFrame/hundred_bees_log_off/", False),
    ("Farm + 100 working bees, 10,000 comb cells, log to a file", "bees_bench", "BM_BeeFrame/hundred_bees_log_on/", False),
    ("Farm + 1,000 working bees, 10,000 comb cells, log off", "bees_bench", "BM_BeeFrame/thousand_bees_log_off/", False),
    ("Farm + 1,000 working bees, 10,000 comb cells, log to a file", "bees_bench", "BM_BeeFrame/thousand_bees_log_on/", False),
    ("Farm + 1,000 working bees, log off, bees' animators off", "bees_bench",
     "BM_BeeFrame/thousand_bees_log_off_not_animated/", False),
    ("Farm + 3,000 working bees, 10,000 comb cells, log off", "bees_bench", "BM_BeeFrame/three_thousand_bees_log_off/",
     False),
    ("Player working a watered plot (tool volumes, bending flowers)", "garden_bench", "BM_WorkedPlot$", False),
    ("Physics step: walking character among 1,000 static triggers", "physics_bench", "BM_StepWithStaticTriggers/1000$", False),
    ("Physics step: walking character among 10,000 static triggers", "physics_bench", "BM_StepWithStaticTriggers/10000$", False),
    ("Engine frame: 10,000 idle components", "core_bench", "BM_IdleObjects/10000$", False),
    ("Animation stage: 1,000 animators", "anim_tween_bench", "BM_Animators/1000$", False),
    ("Tween stage: 1,000 looping tweens", "anim_tween_bench", "BM_Tweens/1000$", False),
    ("Save: one Set committed (WAL, synchronous=NORMAL)", "store_bench", "SetOneValue/sync_normal", False),
    ("Save: a 16 KiB record and two values in one batch (WAL, synchronous=NORMAL)", "store_bench", "FarmSave", False),
    ("Autoplay, game minutes 2 to 11, log off: the game's allocations (the bot's apart), a frame", "autoplay_bench",
     "BM_AutoplayAllocations", False),
    ("Render frame 1080x1920 (Xvfb, software GL): the farm", "render_bench", "BM_Farm/", True),
    ("Render frame 1080x1920: farm + 1,000 comb cells + 100 bees", "render_bench", "BM_FarmWithCombAndBees/", True),
    ("Render frame 1080x1920: the farm mid-loop (10 bees collecting)", "render_bench", "BM_FarmMidLoop/", True),
    ("Render frame 1080x1920: the farm, --quality auto", "render_bench", "BM_FarmAutoQuality/", True),
    ("Start-up to first frame, in-process: first launch", "farm_bench", "BM_StartUpToFirstFrame/bees:0$", False),
    ("Start-up to first frame, in-process: save with 10 bees", "farm_bench", "BM_StartUpToFirstFrame/bees:10$", False),
]

# The game program: (what is measured, arguments after the binary, frames the time is shared
# by, needs a display). The autoplay row is the whole loop, start-up and log lines included.
PROGRAM_RUNS = [
    ("Program start-up to first frame, headless, first launch", ["--headless", "--frames", "1"], 1, False),
    ("Program start-up to first frame, window 1080x1920 (Xvfb)", ["--size", "1080x1920", "--frames", "1", "--mute"], 1,
     True),
    ("Program autoplay, headless: 10 game minutes from a first launch, mean frame",
     ["--headless", "--autoplay", "--frames", "36000"], 36000, False),
]

# The minimal SDL2 + GL program (bench/baseline) the window rows are measured against:
# (what is measured, arguments, needs a display). With more than one frame it prints the
# mean frame after the first ("frame_ms"); with one, the row is its start-up and exit.
MINIMAL_RUNS = [
    ("Minimal SDL2 + GL program: start-up to first frame, window 1080x1920, 4x MSAA", ["--size", "1080x1920"], True),
    ("Minimal SDL2 + GL program: frame 1080x1920 (clear, one triangle, 4x MSAA)",
     ["--size", "1080x1920", "--frames", "121"], True),
]

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def run_measured(argv, env):
    """Runs argv; returns (exit code, output, wall seconds, peak resident KiB)."""
    start = time.perf_counter()
    with tempfile.TemporaryFile() as out:
        child = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, env=env)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        out.seek(0)
        text = out.read().decode(errors="replace")
    return os.waitstatus_to_exitcode(status), text, seconds, usage.ru_maxrss


def run_case(build, program, pattern, repetitions, env):
    with tempfile.NamedTemporaryFile(suffix=".json") as report:
        argv = [os.path.join(build, "bench", "bench_" + program), "--benchmark_filter=" + pattern,
                "--benchmark_repetitions=%d" % repetitions, "--benchmark_out=" + report.name,
                "--benchmark_out_format=json"]
        code, text, _, peak = run_measured(argv, env)
        results = json.load(open(report.name)) if code == 0 else {"benchmarks": []}
    runs = [b for b in results["benchmarks"] if b.get("run_type") == "iteration"]
    errors = [b.get("error_message", "") for b in runs if b.get("error_occurred")]
    if code != 0 or not runs or errors:
        return {"error": (errors or [text.strip().splitlines()[-1] if text.strip() else "exit %d" % code])[0]}
    times = [b["real_time"] * TO_MS[b["time_unit"]] for b in runs]
    allocs = [b[k] for b in runs for k in ("allocs/frame", "allocs/step", "allocs/call") if k in b]
    row = {"median": statistics.median(times), "best": min(times), "peak_kib": peak}
    if allocs:
        row["allocs"] = max(allocs)
    if "draw_calls" in runs[0]:
        row["draw_calls"] = runs[0]["draw_calls"]
    return row


def run_program(build, args, frames, repetitions, env):
    times, peak = [], 0
    for _ in range(repetitions):
        with tempfile.TemporaryDirectory() as folder:
            argv = [os.path.join(build, "src", "beeyard")] + args + ["--save", os.path.join(folder, "progress.db")]
            code, text, seconds, kib = run_measured(argv, env)
        if code != 0:
            return {"error": text.strip().splitlines()[-1] if text.strip() else "exit %d" % code}
        times.append(seconds * 1000 / frames)
        peak = max(peak, kib)
    return {"median": statistics.median(times), "best": min(times), "peak_kib": peak}


def run_minimal(build, args, repetitions, env):
    times, peak = [], 0
    for _ in range(repetitions):
        code, text, seconds, kib = run_measured([os.path.join(build, "bench", "bench_minimal_gl_window")] + args, env)
        if code != 0:
            return {"error": text.strip().splitlines()[-1] if text.strip() else "exit %d" % code}
        frame = [line.split()[1] for line in text.splitlines() if line.startswith("frame_ms ")]
        times.append(float(frame[0]) if frame else seconds * 1000)
        peak = max(peak, kib)
    return {"median": statistics.median(times), "best": min(times), "peak_kib": peak}


def cpu_model():
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown"


def load_average():
    return " ".join(open("/proc/loadavg").read().split()[:3])


def cell(row, key, form):
    return form % row[key] if key in row else ""


def table_line(what, row):
    if "error" in row:
        return "| %s | not run: %s | | | | | |" % (what, row["error"].replace("|", "/"))
    return "| %s | %.3f | %.3f | %.3f | %s | %s | %.1f |" % (
        what, row["median"], row["best"], row["median"] / FRAME_BUDGET_MS, cell(row, "allocs", "%.2f"),
        cell(row, "draw_calls", "%d"), row["peak_kib"] / 1024.0)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, out_path = sys.argv[1], sys.argv[2]
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    env = dict(os.environ)
    has_display = bool(env.get("DISPLAY"))
    load_before = load_average()
    lines = []
    for what, program, pattern, display in CASES:
        row = run_case(build, program, pattern, repetitions, env) if has_display or not display else {"error": "no display"}
        lines.append(table_line(what, row))
        print(lines[-1], flush=True)
    for what, args, frames, display in PROGRAM_RUNS:
        row = run_program(build, args, frames, repetitions, env) if has_display or not display else {"error": "no display"}
        lines.append(table_line(what, row))
        print(lines[-1], flush=True)
    for what, args, display in MINIMAL_RUNS:
        row = run_minimal(build, args, repetitions, env) if has_display or not display else {"error": "no display"}
        lines.append(table_line(what, row))
        print(lines[-1], flush=True)
    header = [
        "Machine: %d cores (`nproc`), %s; load average %s before the run, %s after." % (
            os.cpu_count(), cpu_model(), load_before, load_average()),
        "Each case ran %d times, each time in a fresh process; times are wall-clock per frame (per step, Set or"
        " start-up), median and best of the %d." % (repetitions, repetitions),
        "",
        "| what | median ms | best ms | median / 16.67 ms | allocs per frame (worst run) | draw calls | peak RSS MiB |",
        "|---|---:|---:|---:|---:|---:|---:|",
    ]
    with open(out_path, "w") as out:
        out.write("\n".join(header + lines) + "\n")
    print("\nwritten to " + out_path)


if __name__ == "__main__":
    main()
