#!/usr/bin/env python3
"""The frame's cost in real play: instructions a frame of the headless game as its autoplay
bot plays it from a first launch, over game minutes 3.3 to 5 (frames 12,000 to 18,000).

Usage: bench/real_play.py [BUILD_DIR]   (default build/bench-release, configured and built
as Release first)

Two runs under callgrind from a new save each, with the same seed (the default, 1), one of
12,000 frames and one of 18,000; their difference shared by the 6,000 frames between is the
figure, so start-up and the first minutes drop out. The bot's share (app::autoplay::Bot::Feed,
everything it calls) is given apart, then the game without it, the physics step, and the ten
functions that spent the most instructions of their own. Callgrind counts instructions, so
the figures do not move with the machine's load.
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SHORT_RUN, LONG_RUN = 12000, 18000
BOT = "app::autoplay::Bot::Feed("
PHYSICS = "engine::PhysicsWorld::Step()"
LINE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(?:[^:\s]*:)?(.+?)(?:\s+\[[^\]]*\])?\s*$")


def build(tree, root):
    subprocess.run(["cmake", "-S", root, "-B", tree, "-DCMAKE_BUILD_TYPE=Release", "-DBEEYARD_BENCH=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", tree, "-j", str(min(6, os.cpu_count() or 1)), "--target", "beeyard"],
                   check=True)


def profile(binary, frames, folder):
    """Runs the game under callgrind; returns (total, inclusive costs, own costs) by function."""
    out = os.path.join(folder, "callgrind.%d" % frames)
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, binary, "--headless", "--mute",
                    "--autoplay", "--frames", str(frames), "--save", os.path.join(folder, "%d.db" % frames)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_costs(out, True), read_costs(out, False)


def read_costs(out, inclusive):
    text = subprocess.run(["callgrind_annotate", "--inclusive=" + ("yes" if inclusive else "no"), "--threshold=100",
                           out], check=True, capture_output=True, text=True).stdout
    costs = {}
    for line in text.splitlines():
        m = LINE.match(line)
        if m:
            name = m.group(2)
            costs[name] = costs.get(name, 0) + int(m.group(1).replace(",", ""))
    return costs


def per_frame(long_costs, short_costs, name):
    return (long_costs.get(name, 0) - short_costs.get(name, 0)) / (LONG_RUN - SHORT_RUN)


def starting_with(costs, prefix):
    return sum(v for k, v in costs.items() if k.startswith(prefix))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tree = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, "build", "bench-release")
    if len(sys.argv) <= 1:
        build(tree, root)
    binary = os.path.join(tree, "src", "beeyard")
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(2) as pool:
        short, long_ = pool.map(lambda frames: profile(binary, frames, folder), [SHORT_RUN, LONG_RUN])
    frames = LONG_RUN - SHORT_RUN
    total = (long_[0]["PROGRAM TOTALS"] - short[0]["PROGRAM TOTALS"]) / frames
    bot = (starting_with(long_[0], BOT) - starting_with(short[0], BOT)) / frames
    physics = per_frame(long_[0], short[0], PHYSICS)
    print("Autoplay from a first launch, frames %d to %d (game minutes %.1f to %.1f), instructions a frame:" %
          (SHORT_RUN, LONG_RUN, SHORT_RUN / 3600, LONG_RUN / 3600))
    print("  the whole program   %10.0f" % total)
    print("  the bot             %10.0f" % bot)
    print("  the game without it %10.0f" % (total - bot))
    print("  of which physics    %10.0f  (%s, inclusive)" % (physics, PHYSICS))
    print("Top ten functions by their own instructions a frame:")
    own = {name: per_frame(long_[1], short[1], name) for name in long_[1] if name != "PROGRAM TOTALS"}
    for name, cost in sorted(own.items(), key=lambda item: -item[1])[:10]:
        print("  %10.0f  %s" % (cost, name[:150]))


if __name__ == "__main__":
    main()
