#!/usr/bin/env python3
"""How often the autoplay bot's team wins each level: seeded headless matches, each from a
fresh save (a new player: no upgrades, no boost, the first multiplier), run in parallel.

    scripts/win-rate.py                      # every "Level N" of the build, 50 seeds each
    scripts/win-rate.py --seeds 20 --jobs 4 "Level 2" "Level 11"

Prints one row per level: wins, win rate, the player team's mean score and the mean of the
best rival team's score. Needs build/src/app/cartbrawl.
"""
import argparse
import json
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
GAME = ROOT / "build" / "src" / "app" / "cartbrawl"


def levels_of_build():
    out = subprocess.run([str(GAME), "--list-scenes"], capture_output=True, text=True, check=True).stdout
    names = [line.split(" ", 1)[1] for line in out.splitlines() if " " in line]
    return [n for n in names if n.startswith("Level ") and n[6:].isdigit()]


def play(scene, seed, content):
    with tempfile.TemporaryDirectory(prefix="win-rate-") as data:
        run = subprocess.run([str(GAME), "--headless", "--autoplay", "--matches", "1", "--scene", scene,
                              "--seed", str(seed), "--data-dir", data, "--content", content],
                             capture_output=True, text=True, timeout=600)
    for line in reversed(run.stdout.splitlines()):
        if line.startswith("{") and '"scores"' in line:
            return json.loads(line)
    raise RuntimeError(f"{scene} seed {seed}: no result line (exit {run.returncode}): {run.stderr[-400:]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="*")
    parser.add_argument("--seeds", type=int, default=50)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    levels = args.levels or levels_of_build()
    seeds = range(args.first_seed, args.first_seed + args.seeds)
    # The content as it is now: edits made while the matches run do not mix into them.
    snapshot = tempfile.TemporaryDirectory(prefix="win-rate-content-")
    content = str(Path(snapshot.name) / "content")
    shutil.copytree(ROOT / "content", content)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {lv: [pool.submit(play, lv, s, content) for s in seeds] for lv in levels}
        print("| level | matches | wins | win rate | player mean | best rival mean |")
        print("|---|---|---|---|---|---|")
        for lv in levels:
            results = [f.result() for f in futures[lv]]
            wins = mine = best = 0
            for r in results:
                player = r["player_team"]
                scores = r["scores"]
                rivals = [v for k, v in scores.items() if k != player]
                # A tie for first place is a win.
                if "win" in r:
                    wins += 1 if r["win"] else 0
                else:
                    wins += 1 if scores.get(player, 0) > 0 and scores.get(player, 0) >= max(rivals, default=0) else 0
                mine += scores.get(player, 0)
                best += max(rivals, default=0)
            n = len(results)
            print(f"| {lv} | {n} | {wins} | {wins / n:.2f} | {mine / n:.0f} | {best / n:.0f} |", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
