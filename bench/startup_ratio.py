#!/usr/bin/env python3
"""The window's start-up against the minimal SDL2 + GL program's, side by side.

Usage: bench/startup_ratio.py BUILD_DIR [RUNS]   (under a display, e.g.
  taskset -c 0,1 xvfb-run -a -s "-screen 0 1200x2000x24" python3 bench/startup_ratio.py build/bench-release
for two cores, the virtual display's server on them too)

Runs the game (a 1080x1920 window, one frame, a new save each time, muted) and
bench_minimal_gl_window (the same window, one frame) RUNS times each (default 9), taking
turns, each from launch to exit, as the suite's two start-up rows measure them. Prints the
median and the best of each, and the game's median over the minimal program's, with the
cores the runs could use and the load average.
"""
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from suite import run_measured  # noqa: E402


def timed(argv, env):
    code, text, seconds, _ = run_measured(argv, env)
    if code != 0:
        sys.exit("%s failed: %s" % (argv, text.strip()))
    return seconds * 1000


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    env = dict(os.environ)
    game, minimal = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as folder:
            game.append(timed([os.path.join(build, "src", "beeyard"), "--size", "1080x1920", "--frames", "1", "--mute",
                               "--save", os.path.join(folder, "progress.db")], env))
        minimal.append(timed([os.path.join(build, "bench", "bench_minimal_gl_window"), "--size", "1080x1920"], env))
    cores = sorted(os.sched_getaffinity(0))
    print("start-up to first frame and exit, ms, %d runs each, on %d cores (%d-%d); load average %s" %
          (runs, len(cores), cores[0], cores[-1], " ".join(open("/proc/loadavg").read().split()[:3])))
    for name, times in (("game", game), ("minimal", minimal)):
        print("  %-8s median %7.1f  best %7.1f" % (name, statistics.median(times), min(times)))
    print("  game / minimal (medians) %.2f" % (statistics.median(game) / statistics.median(minimal)))


if __name__ == "__main__":
    main()
