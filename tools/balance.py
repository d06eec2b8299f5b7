#!/usr/bin/env python3
"""The game's balance, measured by the autoplay bot: writes docs/balance.md.

1. For each seed, a `green` player plays levels 1..N from a fresh profile,
   buying upgrades between races; the bot copies the profile before each
   level (--snapshots), so every level can be replayed from the state a
   `green` player reaches it in.
2. For each other strategy, seed and level, one race from that copy.
3. The figures go into a table with the targets beside them, and the
   telemetry step draws the charts of three typical races.

Runs are separate processes, several at a time. Usage:
  tools/balance.py --bin build/bin/revline --out docs/balance.md [--levels 60] [--seeds 1,2,3] [--jobs 4]
"""
import argparse
import concurrent.futures as cf
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

STRATEGIES = ["green", "early", "late", "never"]


def run_bot(binary, profile, levels, strategy, seed, report, snapshots=None, extra=()):
    cmd = [binary, "--headless", "--autoplay", "--levels", levels, "--strategy", strategy,
           "--seed", str(seed), "--profile", profile, "--report", report]
    if snapshots:
        cmd += ["--snapshots", snapshots]
    cmd += list(extra)
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        with open(report) as f:
            data = json.load(f)
    except (OSError, json.JSONDecodeError):
        data = {"races": [], "ok": False, "stopReason": proc.stderr.strip()[-300:]}
    data["exit"] = proc.returncode
    return data


def green_run(binary, work, seed, last, max_resumes=6):
    """The `green` career of one seed, levels 1..last in one profile.

    When the run ends early (a level it could not pass in its tries, or a race
    that never ended), it goes on from the copy of the profile taken before
    that level, with another seed, so the later levels still get a profile a
    `green` player reaches them with. Every resume is listed in the report.
    """
    profile = os.path.join(work, f"green-{seed}")
    snaps = os.path.join(work, f"snap-{seed}")
    os.makedirs(profile, exist_ok=True)
    report = os.path.join(work, f"green-{seed}.json")
    data = run_bot(binary, profile, f"1-{last}", "green", seed, report, snapshots=snaps)
    races = list(data.get("races", []))
    resumes = []
    while not data.get("completed") and races and len(resumes) < max_resumes:
        level = races[-1]["level"]
        snap = os.path.join(snaps, f"level-{level}")
        if not os.path.isdir(snap):
            break
        resume_seed = seed + 1000 * (len(resumes) + 1)
        resumes.append({"level": level, "why": data.get("stopReason", ""), "seed": resume_seed})
        profile = os.path.join(work, f"green-{seed}-resume{len(resumes)}")
        shutil.copytree(snap, profile, dirs_exist_ok=True)
        report = os.path.join(work, f"green-{seed}-resume{len(resumes)}.json")
        data = run_bot(binary, profile, f"{level}-{last}", "green", resume_seed, report, snapshots=snaps)
        races += data.get("races", [])
    return seed, {"races": races, "completed": bool(data.get("completed")), "ok": data.get("ok", False),
                  "stopReason": data.get("stopReason", ""), "resumes": resumes}


def single_race(binary, work, strategy, seed, level):
    snap = os.path.join(work, f"snap-{seed}", f"level-{level}")
    if not os.path.isdir(snap):
        return strategy, seed, level, None
    profile = os.path.join(work, f"{strategy}-{seed}-{level}")
    shutil.copytree(snap, profile, dirs_exist_ok=True)
    report = os.path.join(work, f"{strategy}-{seed}-{level}.json")
    data = run_bot(binary, profile, f"{level}-{level}", strategy, seed, report)
    shutil.rmtree(profile, ignore_errors=True)
    return strategy, seed, level, data


def first_attempts(races):
    """The first race of each level, by level."""
    out = {}
    for r in races:
        if r["attempt"] == 1 and r["level"] not in out:
            out[r["level"]] = r
    return out


def pct(part, whole):
    return f"{100.0 * part / whole:.0f} %" if whole else "–"


def summarise(results, last):
    """results[strategy][seed] = {level: race}"""
    rows = []
    for strategy in STRATEGIES:
        per_seed = results.get(strategy, {})
        races = [r for levels in per_seed.values() for r in levels.values()]
        if not races:
            continue
        won = [r for r in races if r["result"] == "won"]
        first10 = [r for r in races if r["level"] <= 10]
        rivals6 = [r for r in races if r["level"] >= 6 and r["rivals"] > 0]
        with_rivals = [r for r in races if r["rivals"] > 0]
        gear3 = [r for r in races if r["level"] >= 3 and r["controls"] == "gearbox"]
        normal = [r["raceSeconds"] for r in races if r["kind"] == "normal" and r["result"] in ("won", "lost")]
        boss = [abs(r["marginMetres"]) for r in races if r["kind"] == "boss" and r["result"] in ("won", "lost")]
        rows.append({
            "strategy": strategy,
            "races": len(races),
            "win": pct(len(won), len(races)),
            "win10": pct(sum(r["result"] == "won" for r in first10), len(first10)),
            "lost6": pct(sum(r["result"] != "won" for r in rivals6), len(rivals6)),
            "lostRivals": pct(sum(r["result"] != "won" for r in with_rivals), len(with_rivals)),
            "exploded3": pct(sum(r["exploded"] for r in gear3), len(gear3)),
            "time": (f"{min(normal):.1f} / {statistics.median(normal):.1f} / {max(normal):.1f}" if normal else "–"),
            "boss": (f"{statistics.median(boss):.1f} (max {max(boss):.1f})" if boss else "–"),
        })
    return rows


def coin_curve(green_reports, last):
    """Per level: coins when the level starts, upgrades bought on its start screen (mean over seeds)."""
    table = []
    marks = sorted(set([1, 2, 3, 4, 5, 6, 8, 10] + list(range(15, last + 1, 5)) + [last]))
    for level in marks:
        coins, bought = [], []
        for data in green_reports.values():
            for r in data.get("races", []):
                if r["level"] == level and r["attempt"] == 1:
                    coins.append(r["coinsBefore"])
                    bought.append(len(r["upgrades"]))
        if coins:
            table.append((level, statistics.mean(coins), statistics.mean(bought)))
    return table


def upgrades_per_level(green_reports, lo, hi):
    counts = []
    for data in green_reports.values():
        n = sum(len(r["upgrades"]) for r in data.get("races", []) if lo <= r["level"] <= hi)
        counts.append(n / (hi - lo + 1))
    return statistics.mean(counts) if counts else 0.0


def telemetry_charts(binary, work, seeds, results, out_dir):
    """Charts of three typical races (a normal level, a boss level, a late-strategy blow-up).

    Draws them with the game's own `--telemetry FILE.png` writer when this
    build has it; returns the markdown lines that show them (or say why not).
    """
    help_text = subprocess.run([binary, "--help"], stdout=subprocess.PIPE, text=True).stdout
    picks = [("green", 7, "a normal level won by shifting in the green"),
             ("green", 10, "a boss level, the boss far behind at the line"),
             ("late", 8, "holding the red zone until the engine blows (the rivals stop with it)")]
    if "--telemetry" not in help_text:
        return ["Charts: this build has no `--telemetry` writer yet, so the three races "
                "(" + "; ".join(f"{s} on level {lv}" for s, lv, _ in picks) + ") are not drawn."]
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    seed = seeds[0]
    for strategy, level, what in picks:
        snap = os.path.join(work, f"snap-{seed}", f"level-{level}")
        if not os.path.isdir(snap):
            continue
        profile = os.path.join(work, f"chart-{strategy}-{level}")
        shutil.copytree(snap, profile, dirs_exist_ok=True)
        chart = os.path.join(out_dir, f"race-{strategy}-level{level}.png")
        run_bot(binary, profile, f"{level}-{level}", strategy, seed,
                os.path.join(work, f"chart-{strategy}-{level}.json"), extra=["--telemetry", chart])
        if os.path.exists(chart):
            rel = os.path.relpath(chart, os.path.dirname(out_dir))
            lines.append(f"![{what}]({rel})\n\n*{strategy}, level {level}: {what}.*\n")
    return lines


def share(races, test):
    return (sum(1 for r in races if test(r)), len(races))


def target_rows(results):
    """Each target, the measured share and whether it is met."""
    def races(strategy):
        return [r for levels in results.get(strategy, {}).values() for r in levels.values()]
    green, early, late, never = races("green"), races("early"), races("late"), races("never")
    rows = []

    def add(what, part_whole, ok):
        part, whole = part_whole
        rows.append((what, f"{part} of {whole} ({pct(part, whole)})", "met" if ok(part, whole) else "missed"))

    add("`green` wins at least 90 % of levels 1–60", share(green, lambda r: r["result"] == "won"),
        lambda p, w: w and p >= 0.9 * w)
    add("`green` wins every one of levels 1–10", share([r for r in green if r["level"] <= 10],
                                                      lambda r: r["result"] == "won"), lambda p, w: w and p == w)
    add("`early` loses at least half of the levels with rivals from level 6 on",
        share([r for r in early if r["level"] >= 6 and r["rivals"] > 0], lambda r: r["result"] != "won"),
        lambda p, w: w and p >= 0.5 * w)
    add("`never` loses every level with rivals", share([r for r in never if r["rivals"] > 0],
                                                      lambda r: r["result"] != "won"), lambda p, w: w and p == w)
    add("`late` blows the engine on gearbox levels from level 3 on",
        share([r for r in late if r["level"] >= 3 and r["controls"] == "gearbox"], lambda r: r["exploded"]),
        lambda p, w: w and p == w)
    add("ordinary `green` races last 10 to 30 s",
        share([r for r in green if r["kind"] == "normal" and r["result"] in ("won", "lost")],
              lambda r: 10.0 <= r["raceSeconds"] <= 30.0), lambda p, w: w and p == w)
    # "A few metres": the boss is within 10 m of the player when the first of them crosses.
    add("`green` boss races end with the boss within a few metres (10 m)",
        share([r for r in green if r["kind"] == "boss" and r["result"] in ("won", "lost")],
              lambda r: abs(r["marginMetres"]) <= 10.0), lambda p, w: w and p == w)
    return rows


def paired_early_green(results):
    """Race time of `early` minus `green` on the same profile, seed and level, both finished."""
    diffs = []
    for seed, levels in results.get("green", {}).items():
        for level, g in levels.items():
            e = results.get("early", {}).get(seed, {}).get(level)
            if e and g["result"] == "won" and e["result"] == "won":
                diffs.append(e["raceSeconds"] - g["raceSeconds"])
    return diffs


def write_markdown(path, rows, curve, green_reports, seeds, last, charts, early_per_level, results):
    g = {r["strategy"]: r for r in rows}
    out = []
    out.append("# Balance\n")
    out.append("Measured by `make balance` (`tools/balance.py`): the autoplay bot "
               "(`revline --headless --autoplay`) on a fresh profile. A `green` player plays "
               f"levels 1–{last} in one go on each seed ({', '.join(map(str, seeds))}), buying the "
               "cheapest upgrade tile it can afford between races; every other strategy races "
               "each level once from the profile the `green` player reached that level with "
               "(same car, upgrades and coins). Results are first attempts.\n")
    out.append("## Results\n")
    out.append("| strategy | races | wins | wins, levels 1–10 | lost, rivals, level ≥ 6 | lost, levels with rivals | "
               "engine blown, gearbox levels ≥ 3 | normal race s (min / median / max) | boss gap m (median) |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        out.append(f"| {r['strategy']} | {r['races']} | {r['win']} | {r['win10']} | {r['lost6']} | "
                   f"{r['lostRivals']} | {r['exploded3']} | {r['time']} | {r['boss']} |")
    out.append("")
    out.append("A loss is any race not won: lost on the line, the engine blown, or a race that never "
               "ended (the car left the road and kept falling). Boss gap: the distance between the "
               "player and the boss when the first of them crossed the line.\n")
    out.append("## Targets\n")
    out.append("| target | measured | |")
    out.append("|---|---|---|")
    for what, measured, verdict in target_rows(results):
        out.append(f"| {what} | {measured} | {verdict} |")
    out.append("")
    diffs = paired_early_green(results)
    if diffs:
        faster = sum(1 for d in diffs if d < 0)
        out.append(f"`early` against `green` on the same profile and seed, races both won ({len(diffs)}): "
                   f"`early` took {statistics.median(diffs):+.2f} s longer in the median "
                   f"(range {min(diffs):+.2f} to {max(diffs):+.2f} s) and was the faster of the two "
                   f"in {faster}. Shifting at half revs costs next to nothing with this car content, "
                   "so a rival quick enough to beat `early` beats `green` as well.\n")
    out.append("What the content cannot reach: with the shipped tuning every rival gets the hard-rival "
               "set-up (mass 2000, six gears, 160 km/h, torque 3), and the first rival (the boss, on a "
               "boss level) takes the catch-up values (`enemy_while_behind_torque` 6, "
               "`enemy_while_behind_speedofGear` 2) whenever the player leads, whatever its data row or "
               "car record says. A player car at its rev limit near 170 km/h pulls away from a 160 km/h "
               "boss by about 3 m/s, so the boss gap grows with the road length. The green zone lights "
               "a little above half revs, so `early` shifts only just before it.\n")
    resumed = [(seed, r) for seed, data in sorted(green_reports.items()) for r in data.get("resumes", [])]
    if resumed:
        out.append("The `green` careers that stopped were resumed from the profile copied before the level "
                   "they stopped on, with another seed (the stopped race still counts, as a loss):\n")
        for seed, r in resumed:
            out.append(f"- seed {seed}, level {r['level']}: {r['why']} (resumed with seed {r['seed']})")
        out.append("")
    unfinished = [seed for seed, data in sorted(green_reports.items()) if not data.get("completed")]
    if unfinished:
        out.append("Careers that did not reach the last level even so: seeds " + ", ".join(map(str, unfinished)) + ".\n")
    out.append("## Coins of a `green` player\n")
    out.append(f"Upgrades bought per level: {upgrades_per_level(green_reports, 2, 10):.2f} on levels 2–10, "
               f"{upgrades_per_level(green_reports, 11, 30):.2f} on 11–30, "
               f"{upgrades_per_level(green_reports, 31, last):.2f} on 31–{last}.\n")
    out.append("| level | coins at its start (mean) | upgrades bought before it (mean) |")
    out.append("|---|---|---|")
    for level, coins, bought in curve:
        out.append(f"| {level} | {coins:.0f} | {bought:.2f} |")
    out.append("")
    out.append("## Per level (seed " + str(seeds[0]) + ")\n")
    out.append("| level | kind | rivals | " + " | ".join(STRATEGIES) + " |")
    out.append("|---|---|---|" + "---|" * len(STRATEGIES))
    for level in range(1, last + 1):
        cells, kind, rivals = [], "", ""
        for s in STRATEGIES:
            r = early_per_level.get(s, {}).get(level)
            if not r:
                cells.append("–")
                continue
            kind, rivals = r["kind"], r["rivals"]
            mark = "blown" if r["exploded"] else r["result"]
            cells.append(f"{mark} {r['raceSeconds']:.1f} s")
        out.append(f"| {level} | {kind} | {rivals} | " + " | ".join(cells) + " |")
    out.append("")
    out.append("## Charts\n")
    out.extend(charts)
    out.append("")
    with open(path, "w") as f:
        f.write("\n".join(out))


# ---- the side modes -------------------------------------------------------------
# The drag race and the bonus level, played by every strategy with `--modes on`
# from the profile a `green` player reaches the drag unlock level with. The
# bonus level is off as shipped, so these runs switch it on over the shipped
# remote document.

MODE_START_LEVEL = 8  # the drag race unlocks here (remote `Drag_mode_unlocked_level`)
MODES = ["drag", "bonus"]


def mode_remote(work):
    """The shipped remote values with the bonus offer switched on, as a file."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "remote.json")
    try:
        with open(path) as f:
            values = json.load(f)
    except (OSError, json.JSONDecodeError):
        values = {}
    values["bonus_level_on"] = True
    out = os.path.join(work, "modes-remote.json")
    with open(out, "w") as f:
        json.dump(values, f)
    return out


def mode_run(binary, work, remote, strategy, seed, level=MODE_START_LEVEL):
    """One strategy's drag ladder and bonus levels from the green profile at `level`."""
    snap = os.path.join(work, f"snap-{seed}", f"level-{level}")
    if not os.path.isdir(snap):
        return strategy, seed, None
    profile = os.path.join(work, f"modes-{strategy}-{seed}")
    shutil.copytree(snap, profile, dirs_exist_ok=True)
    report = os.path.join(work, f"modes-{strategy}-{seed}.json")
    data = run_bot(binary, profile, f"{level}-{level + 1}", strategy, seed, report,
                   extra=["--modes", "on", "--remote", remote])
    shutil.rmtree(profile, ignore_errors=True)
    return strategy, seed, data


def mode_rows(mode_results):
    """Per mode and strategy: races, wins, race times, coins. mode_results[strategy] = [race, ...]"""
    rows = []
    for mode in MODES:
        for strategy in STRATEGIES:
            races = [r for r in mode_results.get(strategy, []) if r["kind"] == mode]
            if not races:
                continue
            won = [r for r in races if r["result"] == "won"]
            times = [r["raceSeconds"] for r in races if r["result"] in ("won", "lost")]
            earned = [r["coinsAfter"] - r["coinsBefore"] for r in races if not r["upgrades"]]
            picked = [r.get("pickedCoins", 0) for r in races]
            rows.append({
                "mode": mode, "strategy": strategy, "races": len(races),
                "win": pct(len(won), len(races)),
                "levels": max(r.get("modeLevel", 0) for r in won) if won else 0,
                "time": (f"{min(times):.1f} / {statistics.median(times):.1f} / {max(times):.1f}"
                         if times else "–"),
                "coins": f"{statistics.mean(earned):.0f}" if earned else "–",
                "picked": f"{statistics.mean(picked):.1f}" if mode == "bonus" else "–",
            })
    return rows


def append_mode_section(path, rows, seeds):
    out = ["", "## Side modes\n",
           f"Every strategy from the profile a `green` player reaches level {MODE_START_LEVEL} with "
           f"(seeds {', '.join(map(str, seeds))}), run with `--modes on` over levels "
           f"{MODE_START_LEVEL}–{MODE_START_LEVEL + 1}: the bot enters the drag race by the start "
           "screen's button and plays its ladder (a drag level lost in all its tries is skipped or "
           "left), and takes every bonus level offered (the bonus offer switched on over the "
           "shipped remote values). The shipped drag gear speed (`Drag_mode_speedOfGear` 1.3 in "
           "`assets/remote.json`; the built-in 1 caps the car near 113 km/h against the drag "
           "rival's 160) was chosen from these runs.\n",
           "| mode | strategy | races | wins | highest mode level won | race s (min / median / max) | "
           "coins per race (mean, races without upgrades) | coins picked up (mean) |",
           "|---|---|---|---|---|---|---|---|"]
    for r in rows:
        out.append(f"| {r['mode']} | {r['strategy']} | {r['races']} | {r['win']} | {r['levels']} | "
                   f"{r['time']} | {r['coins']} | {r['picked']} |")
    out.append("")
    with open(path, "a") as f:
        f.write("\n".join(out))


def mode_report(binary, work, seeds, jobs):
    remote = mode_remote(work)
    runs = [(st, seed) for st in STRATEGIES for seed in seeds]
    with cf.ThreadPoolExecutor(jobs) as pool:
        done = list(pool.map(lambda j: mode_run(binary, work, remote, *j), runs))
    results = {}
    for strategy, seed, data in done:
        if data:
            results.setdefault(strategy, []).extend(data.get("races", []))
    return mode_rows(results)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default="build/bin/revline")
    ap.add_argument("--out", default="docs/balance.md")
    ap.add_argument("--levels", type=int, default=60)
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--work", default="")
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    started = time.monotonic()
    work = args.work or tempfile.mkdtemp(prefix="revline-balance-")
    os.makedirs(work, exist_ok=True)

    with cf.ThreadPoolExecutor(args.jobs) as pool:
        green_reports = dict(pool.map(lambda s: green_run(args.bin, work, s, args.levels), seeds))
        for seed, data in green_reports.items():
            for r in data["resumes"]:
                print(f"balance: green run of seed {seed} resumed at level {r['level']} ({r['why']})", file=sys.stderr)
            if not data["completed"]:
                print(f"balance: green run of seed {seed} stopped: {data.get('stopReason')}", file=sys.stderr)
        jobs = [(st, seed, lv) for st in STRATEGIES[1:] for seed in seeds for lv in range(1, args.levels + 1)]
        singles = list(pool.map(lambda j: single_race(args.bin, work, *j), jobs))

    results = {"green": {seed: first_attempts(d.get("races", [])) for seed, d in green_reports.items()}}
    for strategy, seed, level, data in singles:
        if not data:
            continue
        for r in data.get("races", []):
            if r["level"] == level and r["attempt"] == 1:
                results.setdefault(strategy, {}).setdefault(seed, {})[level] = r
    rows = summarise(results, args.levels)
    curve = coin_curve(green_reports, args.levels)
    per_level = {s: results.get(s, {}).get(seeds[0], {}) for s in STRATEGIES}
    charts = telemetry_charts(args.bin, work, seeds, results, os.path.join(os.path.dirname(args.out) or ".", "balance"))
    # The report holds what the game did, never how long the run took: a run
    # that changes nothing else leaves it as it was.
    write_markdown(args.out, rows, curve, green_reports, seeds, args.levels, charts, per_level, results)
    if args.levels >= MODE_START_LEVEL:
        modes = mode_report(args.bin, work, seeds, args.jobs)
        append_mode_section(args.out, modes, seeds)
        for r in modes:
            print(f"{r['mode']:5} {r['strategy']:6} races {r['races']:>3}  wins {r['win']:>5}  "
                  f"time {r['time']}  coins {r['coins']}  picked {r['picked']}")
    for r in rows:
        print(f"{r['strategy']:6} wins {r['win']:>5}  1-10 {r['win10']:>5}  lost(rivals,6+) {r['lost6']:>5}  "
              f"lost(rivals) {r['lostRivals']:>5}  blown(3+) {r['exploded3']:>5}  time {r['time']}  boss {r['boss']}")
    print(f"balance: wrote {args.out} in {time.monotonic() - started:.0f} s (work files in {work})")
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
