#!/usr/bin/env python3
"""Memory soak of the windowed game: the autopilot rides, lands, crashes and restarts for a span of game time
while the resident memory is sampled.

The game runs offscreen (--screenshot), at the fixed 30 frames per second step and as fast as the machine
draws, so 30 minutes of game time may take less than 30 minutes. The frame rate is steady enough over such a
run that a sample's game time is read off its share of the wall time since the game logged the start of its
frame loop.

  python3 bench/apps/pedalwing/soak_memory.py [--game-minutes 30] [--game PATH] [--noop] [--] [game options]

--noop sets GALLIUM_NOOP=1 (Mesa takes every GL call and draws nothing), which leaves the driver's drawing out
and runs far faster than llvmpipe. Mesa 22's no-op driver never frees a vertex buffer's storage once it was
drawn from and then replaced or deleted (a 40-line GL program shows it; llvmpipe frees it), so under --noop the
game's resident memory grows with every new terrain mesh whatever the game does: judge growth with drawing.
--window runs the real window instead, on an Xvfb display of its own (--display :N picks its number), paced at 30 frames a second (so 30 game
minutes take 30 minutes), through GLX and buffer swaps as a player's game does. Prints one line per sampled game minute and a verdict: the growth from the
end of the first game minute to the end of the run, which is to stay within 5 %.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time

FRAMES_PER_SECOND = 30
SAMPLE_SECONDS = 0.5
# The first minute holds the start-up: terrain, scenery and driver caches filling up.
WARM_UP_GAME_SECONDS = 60.0
GROWTH_LIMIT = 0.05


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_game = os.path.join(here, "..", "..", "..", "build", "release", "apps", "pedalwing", "pedalwing")
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game-minutes", type=float, default=30.0)
    parser.add_argument("--game", default=default_game)
    parser.add_argument("--noop", action="store_true", help="GALLIUM_NOOP=1: no drawing")
    parser.add_argument("--seed", type=int, default=4)
    parser.add_argument("--window", action="store_true", help="a real window on an Xvfb display of its own")
    parser.add_argument("--display", help="with --window: the Xvfb display number to start (default :90 + pid %% 100)")
    parser.add_argument("extra", nargs="*", help="more game options")
    options = parser.parse_args()

    frames = int(options.game_minutes * 60 * FRAMES_PER_SECOND)
    environment = dict(os.environ)
    if options.noop:
        environment["GALLIUM_NOOP"] = "1"
    xvfb = None
    with tempfile.TemporaryDirectory(prefix="pedalwing-soak-") as folder:
        shot = os.path.join(folder, "last.png")
        command = [options.game, "--screenshot", shot, "--autopilot", "--frames", str(frames),
                   "--seed", str(options.seed)] + options.extra
        if options.window:
            display = options.display or f":{90 + os.getpid() % 100}"
            if not display.startswith(":"):
                display = ":" + display
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            environment["DISPLAY"] = display
            environment["PEDALWING_DATA_DIR"] = folder
            command = [options.game, "--autopilot", "--frames", str(frames), "--seed", str(options.seed)] + options.extra
        started = time.monotonic()
        game = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        loop_started = []
        errors = []

        def watch_log():
            for line in game.stderr:
                text = line.decode(errors="replace")
                errors.append(text)
                if not loop_started and "The frame loop starts" in text:
                    loop_started.append(time.monotonic() - started)

        watcher = threading.Thread(target=watch_log, daemon=True)
        watcher.start()
        samples = []
        while game.poll() is None:
            rss = resident_kib(game.pid)
            if rss is not None:
                samples.append((time.monotonic() - started, rss))
            time.sleep(SAMPLE_SECONDS)
        wall = time.monotonic() - started
        watcher.join()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    if game.returncode != 0 or not samples or not loop_started:
        sys.stderr.write("".join(errors))
        print(f"soak: the game exited with {game.returncode}")
        return 1

    game_seconds = frames / FRAMES_PER_SECOND
    start = loop_started[0]
    timed = [((wall_at - start) / (wall - start) * game_seconds, rss) for wall_at, rss in samples if wall_at >= start]

    def rss_at(game_time):
        before = [rss for at, rss in timed if at <= game_time]
        return before[-1] if before else timed[0][1]

    print(f"soak: {options.game_minutes:g} game minutes ({frames} frames) in {wall - start:.0f} wall s "
          f"after {start:.1f} s of loading, "
          f"{'GALLIUM_NOOP' if options.noop else 'drawing'}{' in a window' if options.window else ' offscreen'}, seed {options.seed}")
    minute = 1
    while minute * 60 <= game_seconds:
        print(f"  game minute {minute:3d}: {rss_at(minute * 60) / 1024:8.1f} MB resident")
        minute += max(1, int(options.game_minutes // 15))
    after_warm_up = rss_at(WARM_UP_GAME_SECONDS)
    end = timed[-1][1]
    peak = max(rss for _, rss in timed if _ >= WARM_UP_GAME_SECONDS) if game_seconds > WARM_UP_GAME_SECONDS else end
    growth = (end - after_warm_up) / after_warm_up
    print(f"soak: {after_warm_up / 1024:.1f} MB after the first game minute, {end / 1024:.1f} MB at the end "
          f"(peak {peak / 1024:.1f} MB): {growth * 100:+.1f} %, "
          f"{'flat' if abs(growth) <= GROWTH_LIMIT else 'GROWS'} (limit {GROWTH_LIMIT * 100:.0f} %)")
    return 0 if abs(growth) <= GROWTH_LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
