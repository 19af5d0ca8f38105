#!/usr/bin/env python3
"""kill -9 check of the store: starts pedalwing-sim on a data folder, kills it at a random moment, and checks
what the store holds against the attempts the simulator reported before it died.

  python3 scripts/kill-check.py [--moments 200] [--seed 1] [--sim PATH]

Half the moments run the simulator on the store left by the moment before (a fresh store every --chain
moments) and SIGKILL it after a random delay; the other half aim at a first landing, the moment whose writes
matter most: a fresh store, killed at a random moment near the time the same seed took to print its first
landing in an unkilled calibration run. Then a copy of the store is read
(the copy is what SQLite's own recovery would make of the files; the simulator's next start recovers the real
ones). Every landing the simulator printed had been flushed before it printed, so the store must hold:

- corrupt: none. The copy passes PRAGMA quick_check, and no start ever moved a damaged file aside.
- lost: none. The records and unlocks are at least those of the printed attempts, replayed from the store as
  the moment found it with the game's unlocking rules (content/data/progress/ComponentUnlockingData.json).
- split: none. The landing keys are exactly the replayed state, or that state plus one more whole landing
  (the one the kill interrupted after its commit): a new best distance D with the part D unlocks, the flag
  naming it and the completion when D reaches it; a landing without a new best distance may only add the
  cheapest part still locked within the best, or nothing, and a longer best time.

Prints one line per moment that found a problem and a summary; exits 1 on any problem.
"""
import argparse
import glob
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = {"Propeller": "UNLOCKED.PROPELLER_INDEX", "Chain": "UNLOCKED.CHAIN_INDEX", "Wings": "UNLOCKED.WINGS_INDEX"}
LANDING_KEYS = ["DATA.BEST_TIME", "DATA.BEST_DISTANCE", "DATA.GAME_COMPLETED", "DATA.SCARF",
                "UNLOCKED.PROPELLER_INDEX", "UNLOCKED.CHAIN_INDEX", "UNLOCKED.WINGS_INDEX", "COMPONENT_UNLOCKED_FLAG"]
PAIN_KEY = "DATA.BEST_PAIN_INDEX"
COMPLETION_SCARF = 1


def load_content():
    def read(path):
        with open(os.path.join(ROOT, "content", path)) as source:
            return json.load(source)["fields"]

    definitions = []
    for entry in read("data/progress/ComponentUnlockingData.json")["data"]:
        component = read(entry["_component"] + ".json")
        definitions.append((float(entry["_distance"]), component["id"], int(component["index"])))
    # Ascending distance, list order among equal ones: the game's order.
    definitions.sort(key=lambda definition: definition[0])
    completion = float(read("data/world/LevelData.json")["LevelCompletedDistance"])
    return definitions, completion


def read_store(path):
    """The key-value table of a store file (with its journal), or a string saying why it cannot be read."""
    with tempfile.TemporaryDirectory(prefix="kill-check-copy-") as folder:
        copy = os.path.join(folder, "store.db")
        for suffix in ("", "-wal"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, copy + suffix)
        if not os.path.exists(copy):
            return {}
        try:
            connection = sqlite3.connect(copy)
            verdict = connection.execute("PRAGMA quick_check").fetchone()[0]
            if verdict != "ok":
                return f"quick check: {verdict}"
            tables = [row[0] for row in connection.execute("SELECT name FROM sqlite_master WHERE type='table'")]
            if "kv" not in tables:
                return {}
            values = dict(connection.execute("SELECT key, value FROM kv"))
            connection.close()
            return values
        except sqlite3.DatabaseError as error:
            return f"unreadable: {error}"


class Progress:
    """The landing keys as the game would leave them."""

    def __init__(self, values, definitions, completion):
        self.definitions = definitions
        self.completion = completion
        self.values = {key: values[key] for key in LANDING_KEYS + [PAIN_KEY] if key in values}

    def number(self, key):
        return self.values.get(key, 0)

    def unlocked(self, component_id, index):
        kind = next(kind for kind in KINDS if component_id.startswith(kind))
        return self.number(KINDS[kind]) >= index

    def cheapest_locked(self, distance):
        for needed, component_id, index in self.definitions:
            if not self.unlocked(component_id, index) and needed <= distance:
                return component_id, index
        return None

    def land(self, distance, flight_time):
        after = Progress(self.values, self.definitions, self.completion)
        if flight_time > after.number("DATA.BEST_TIME"):
            after.values["DATA.BEST_TIME"] = flight_time
        if after.number("DATA.BEST_DISTANCE") < distance:
            after.values["DATA.BEST_DISTANCE"] = distance
        if distance >= self.completion and after.number("DATA.GAME_COMPLETED") != 1:
            after.values["DATA.GAME_COMPLETED"] = 1
            after.values["DATA.SCARF"] = COMPLETION_SCARF
        unlock = after.cheapest_locked(distance)
        if unlock:
            component_id, index = unlock
            kind = next(kind for kind in KINDS if component_id.startswith(kind))
            after.values[KINDS[kind]] = index
            after.values["COMPONENT_UNLOCKED_FLAG"] = component_id
        return after

    def crash(self, pain):
        after = Progress(self.values, self.definitions, self.completion)
        if pain > after.number(PAIN_KEY):
            after.values[PAIN_KEY] = pain
        return after


def same(a, b):
    if set(a) != set(b):
        return False
    return all(abs(a[key] - b[key]) <= 1e-3 * max(1.0, abs(b[key])) if isinstance(b[key], float) else a[key] == b[key]
               for key in b)


def landing_keys(progress):
    return {key: value for key, value in progress.values.items() if key != PAIN_KEY}


def judge(found, replayed):
    """None when the store is the replayed state or that plus one whole landing; else what is wrong."""
    found_landing, expected = landing_keys(found), landing_keys(replayed)
    if same(found_landing, expected):
        return None
    stored_best = found.number("DATA.BEST_DISTANCE")
    best = replayed.number("DATA.BEST_DISTANCE")
    flight_time = found.number("DATA.BEST_TIME")
    if stored_best < best - 1e-3 or flight_time < replayed.number("DATA.BEST_TIME") - 1e-3:
        return "lost"
    # One more landing: of the stored best when that grew, else of any distance up to the best.
    candidates = [stored_best] if stored_best > best else [best, 0.0]
    for distance in candidates:
        once_more = replayed.land(distance, flight_time)
        if same(found_landing, landing_keys(once_more)):
            return None
    return "split"


def first_landing_seconds(sim, seed):
    """Seconds from the start until the seed's first attempt is printed, in a run on a throw-away store."""
    started = time.monotonic()
    run = subprocess.Popen([sim, "--attempts", "1", "--seed", str(seed), "--json"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL)
    run.stdout.readline()
    elapsed = time.monotonic() - started
    run.wait()
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--moments", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--chain", type=int, default=4, help="moments per store before a fresh one")
    parser.add_argument("--longest", type=float, default=0.6, help="latest kill, seconds after the start")
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "apps", "simulator", "pedalwing-sim"))
    options = parser.parse_args()
    definitions, completion = load_content()
    chance = random.Random(options.seed)

    problems = {"corrupt": 0, "lost": 0, "split": 0}
    printed_landings = killed_mid_run = 0
    with tempfile.TemporaryDirectory(prefix="kill-check-") as root:
        data = None
        for moment in range(options.moments):
            seed = chance.randrange(1, 10000)
            aimed = moment % 2 == 1
            if aimed or data is None or moment % (2 * options.chain) == 0:
                data = os.path.join(root, f"store-{moment}")
                os.makedirs(data)
            delay = chance.uniform(0.0, options.longest)
            if aimed:
                first = first_landing_seconds(options.sim, seed)
                delay = chance.uniform(first * 0.9, first * 1.02)
            store_file = os.path.join(data, "store.db")
            before = read_store(store_file)
            if isinstance(before, str):
                problems["corrupt"] += 1
                print(f"moment {moment}: the store was damaged before the run ({before})")
                continue
            command = [options.sim, "--data-dir", data, "--attempts", "40", "--seed", str(seed), "--json"]
            sim = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            time.sleep(delay)
            if sim.poll() is None:
                sim.send_signal(signal.SIGKILL)
                killed_mid_run += 1
            out, err = sim.communicate()
            if b"damaged" in err or glob.glob(os.path.join(data, "*.corrupt-*")):
                problems["corrupt"] += 1
                print(f"moment {moment}: the store was found damaged: {err.decode(errors='replace').strip()}")
                continue

            replayed = Progress(before, definitions, completion)
            for line in out.decode(errors="replace").splitlines():
                try:
                    attempt = json.loads(line)
                except json.JSONDecodeError:
                    continue  # a line cut by the kill
                if attempt.get("outcome") == "landed":
                    replayed = replayed.land(attempt["distance"], attempt["flightTime"])
                    printed_landings += 1
                elif attempt.get("outcome") == "crashed":
                    replayed = replayed.crash(attempt["painIndex"])
            after = read_store(store_file)
            if isinstance(after, str):
                problems["corrupt"] += 1
                print(f"moment {moment}: {after}")
                continue
            found = Progress(after, definitions, completion)
            verdict = judge(found, replayed)
            if found.number(PAIN_KEY) < replayed.number(PAIN_KEY) - 1e-3:
                verdict = "lost"
            if verdict:
                problems[verdict] += 1
                print(f"moment {moment}: {verdict}: stored {landing_keys(found)}, replayed {landing_keys(replayed)}")

    print(f"kill-check: {options.moments} moments ({killed_mid_run} killed while running), {printed_landings} "
          f"printed landings replayed: {problems['corrupt']} corrupt, {problems['lost']} lost, "
          f"{problems['split']} split landings")
    return 1 if any(problems.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
