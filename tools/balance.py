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
  tools/balance.py --bin build/bin/revline --tune-rivals [--levels 60] [--seeds 1,2,3] [--jobs 8]
The second form measures the rival power of each level (see tune_rivals) and
prints the `coefficientOfEnemyPower` list that assets/remote.json ships.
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


# A new player's first races: a fresh profile moved to the level and nothing
# else (no coins, no upgrades), nitro held back (`nitroActivateLevel` past the
# range over the shipped document), so the race is won by the shifts alone.
# The career reaches these levels with an upgrade bought and level 3's full
# nitro tank, either of which hides a rival tuned too strong for a newcomer.
FRESH_LEVELS = range(1, 6)
FRESH_STRATEGIES = ["green", "early"]


def fresh_profile(binary, path, level):
    """A fresh profile at `level`: the level written through the automation protocol."""
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    if level > 1:
        commands = (json.dumps({"cmd": "setProfile", "key": "level", "type": "int", "value": level})
                    + "\n" + json.dumps({"cmd": "quit"}) + "\n")
        subprocess.run([binary, "--headless", "--automation", "--profile", path], input=commands, text=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return path


def fresh_remote(work):
    with open(os.path.join(ROOT, "assets", "remote.json")) as f:
        values = json.load(f)
    values["nitroActivateLevel"] = 1000
    out = os.path.join(work, "fresh-remote.json")
    with open(out, "w") as f:
        json.dump(values, f)
    return out


def fresh_race(binary, work, remote, strategy, seed, level):
    name = f"fresh-{strategy}-{seed}-{level}"
    profile = fresh_profile(binary, os.path.join(work, name), level)
    data = run_bot(binary, profile, f"{level}-{level}", strategy, seed, os.path.join(work, name + ".json"),
                   extra=["--remote", remote, "--attempts", "1"])
    shutil.rmtree(profile, ignore_errors=True)
    race = next((r for r in data.get("races", []) if r["level"] == level), None)
    return strategy, seed, level, race


def fresh_report(binary, work, seeds, jobs):
    """fresh[strategy][seed][level] = the race of a fresh profile."""
    remote = fresh_remote(work)
    jobs_ = [(st, seed, lv) for st in FRESH_STRATEGIES for seed in seeds for lv in FRESH_LEVELS]
    with cf.ThreadPoolExecutor(jobs) as pool:
        done = list(pool.map(lambda j: fresh_race(binary, work, remote, *j), jobs_))
    fresh = {}
    for strategy, seed, level, race in done:
        if race:
            fresh.setdefault(strategy, {}).setdefault(seed, {})[level] = race
    return fresh


def fresh_lines(fresh, seeds):
    out = ["## A new player's first races\n",
           f"Levels {FRESH_LEVELS[0]}–{FRESH_LEVELS[-1]}, each from a fresh profile moved to that level (no coins, "
           "no upgrades) on seeds " + ", ".join(map(str, seeds)) + ", with the nitro held back "
           "(`nitroActivateLevel` 1000 over the shipped document), so only the shifting wins them. "
           "Cells: result and lead on the best rival per seed (a chase has no lead).\n",
           "| level | " + " | ".join(FRESH_STRATEGIES) + " |", "|---|" + "---|" * len(FRESH_STRATEGIES)]
    for level in FRESH_LEVELS:
        cells = []
        for strategy in FRESH_STRATEGIES:
            parts = []
            for seed in seeds:
                r = fresh.get(strategy, {}).get(seed, {}).get(level)
                if not r:
                    parts.append("–")
                    continue
                mark = "blown" if r["exploded"] else r["result"]
                parts.append(f"{mark} {r['marginMetres']:+.1f} m" if to_the_line(r) and r["rivals"] else mark)
            cells.append(", ".join(parts))
        out.append(f"| {level} | " + " | ".join(cells) + " |")
    out.append("")
    return out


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
        top = [top_speed_fraction(r) for r in races if r["kind"] == "normal" and r["result"] in ("won", "lost")]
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
            "top": (f"{statistics.median(top):.2f}" if top else "–"),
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
    picks = [("green", 7, "a normal level, shifting in the green"),
             ("early", 7, "the same level, shifting at half revs"),
             ("green", 10, "a boss level, shifting in the green"),
             ("late", 8, "holding the red line two seconds in every gear")]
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
        data = run_bot(binary, profile, f"{level}-{level}", strategy, seed,
                       os.path.join(work, f"chart-{strategy}-{level}.json"), extra=["--telemetry", chart])
        race = next((r for r in data.get("races", []) if r["level"] == level), None)
        if race and race["exploded"]:
            what += ": the engine blows (the rivals stop with it)"
        elif race and race["rivals"]:
            what += f": {race['result']}, {race['marginMetres']:+.1f} m on the best rival"
        if os.path.exists(chart):
            rel = os.path.relpath(chart, os.path.dirname(out_dir))
            lines.append(f"![{what}]({rel})\n\n*{strategy}, level {level}: {what}.*\n")
    return lines


def share(races, test):
    return (sum(1 for r in races if test(r)), len(races))


def crossed(r):
    """The race reached the line (won or lost there), so its time is a finish time."""
    return r["result"] in ("won", "lost")


def to_the_line(r):
    """A race against rivals to the finish line: an ordinary or a boss level. A chase
    (level 2 of a fresh profile) is a catch of one fleeing car that slows near the end
    of its clock, so the racing targets leave it out; its rows stay in the tables."""
    return r["kind"] in ("normal", "boss")


def top_speed_fraction(r):
    """When the car first came within 2 % of its top speed, as a share of the race time."""
    return r.get("topSpeedSeconds", 0.0) / r["raceSeconds"] if r["raceSeconds"] > 0 else 0.0


def paired_early_green(results):
    """Race time of `early` minus `green` from the same profile copy, seed and level, both at the line."""
    diffs = []
    for seed, levels in sorted(results.get("green-copy", {}).items()):
        for level, g in sorted(levels.items()):
            e = results.get("early", {}).get(seed, {}).get(level)
            if e and crossed(g) and crossed(e) and to_the_line(g):
                diffs.append((seed, level, e["raceSeconds"] - g["raceSeconds"]))
    return diffs


def level_rewards(green):
    """Coins a won race paid: on races whose start screen bought nothing, the coins after it less before."""
    return [r["coinsAfter"] - r["coinsBefore"] for r in green
            if r["result"] == "won" and not r["upgrades"] and r["kind"] in ("normal", "boss")]


def target_rows(results):
    """Each target: what it asks, the measured figure, met or missed."""
    def races(strategy):
        return [r for _, levels in sorted(results.get(strategy, {}).items()) for _, r in sorted(levels.items())]
    green, early, late, never = races("green"), races("early"), races("late"), races("never")
    rows = []

    def add(what, part_whole, ok, extra=""):
        part, whole = part_whole
        figure = f"{part} of {whole} ({pct(part, whole)})" + (f"; {extra}" if extra else "")
        rows.append((what, figure, "met" if whole and ok(part, whole) else "missed"))

    add("`green` wins at least 90 % of the races", share(green, lambda r: r["result"] == "won"),
        lambda p, w: p >= 0.9 * w)
    add("`green` wins every race of levels 1–10", share([r for r in green if r["level"] <= 10],
                                                        lambda r: r["result"] == "won"), lambda p, w: p == w)
    fresh = [r for _, levels in sorted(results.get("fresh", {}).items()) for _, r in sorted(levels.items())]
    add(f"`green` wins levels {FRESH_LEVELS[0]}–{FRESH_LEVELS[-1]} from a fresh profile by its shifts alone",
        share(fresh, lambda r: r["result"] == "won"), lambda p, w: p == w,
        ("least lead " + f"{min(r['marginMetres'] for r in fresh if to_the_line(r) and r['rivals']):+.1f} m")
        if any(to_the_line(r) and r["rivals"] for r in fresh) else "")
    add("`early` loses at least a third of the races with rivals from level 6 on",
        share([r for r in early if r["level"] >= 6 and r["rivals"] > 0 and to_the_line(r)],
              lambda r: r["result"] != "won"),
        lambda p, w: 3 * p >= w)
    diffs = paired_early_green(results)
    slower = sum(1 for _, _, d in diffs if d > 0)
    extra = (f"`early` minus `green` median {statistics.median(d for _, _, d in diffs):+.2f} s, "
             f"least {min(d for _, _, d in diffs):+.2f} s") if diffs else ""
    add("`early` is slower than `green` in every race both finish", (slower, len(diffs)),
        lambda p, w: p == w, extra)
    add("`never` loses every race with rivals",
        share([r for r in never if r["rivals"] > 0 and to_the_line(r)], lambda r: r["result"] != "won"),
        lambda p, w: p == w)
    add("`late` blows the engine on gearbox levels from level 3 on",
        share([r for r in late if r["level"] >= 3 and r["controls"] == "gearbox"], lambda r: r["exploded"]),
        lambda p, w: p == w)
    normal = [r for r in green if r["kind"] == "normal" and crossed(r)]
    fractions = [top_speed_fraction(r) for r in normal]
    extra = (f"least {min(fractions):.2f}, median {statistics.median(fractions):.2f} of the race time"
             if fractions else "")
    add("ordinary levels (`green`): top speed reached no earlier than 60 % of the race time",
        share(normal, lambda r: top_speed_fraction(r) >= 0.6), lambda p, w: p == w, extra)
    times = [r["raceSeconds"] for r in normal]
    extra = f"{min(times):.1f} to {max(times):.1f} s" if times else ""
    add("ordinary levels (`green`): races last 10 to 30 s",
        share(normal, lambda r: 10.0 <= r["raceSeconds"] <= 30.0), lambda p, w: p == w, extra)
    boss = [r for r in green if r["kind"] == "boss"]
    won = [r for r in boss if r["result"] == "won"]
    gaps = [abs(r["marginMetres"]) for r in won]
    median_gap = statistics.median(gaps) if gaps else float("inf")
    extra = f"boss gap median {median_gap:.1f} m (most {max(gaps):.1f} m)" if gaps else "no boss race won"
    rows.append(("boss levels (`green`): won, with the boss within 15 m in the median",
                 f"won {len(won)} of {len(boss)} ({pct(len(won), len(boss))}); {extra}",
                 "met" if boss and len(won) == len(boss) and median_gap <= 15.0 else "missed"))
    return rows


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Every value assets/remote.json ships: the built-in default it replaces and
# the measurement that chose it. A key missing here fails the run, so the
# document and this list cannot drift apart.
TUNING = {
    "first_player_gearup_speed": (
        1.3,
        "Two fifths of the default: the car is held by its torque curves in every gear instead of by its tyres, "
        "so where it shifts counts. Level 1 from a fresh profile, `early` against `green`: −0.03 s at 1.3 "
        "(with `player_speed_of_gear` 1.5), +0.43 s at 0.52 (with 1.8)."),
    "mid_player_gearup_speed": (
        1.6, "The same two fifths, so a middle-class car keeps its lead over a first-class one (the bot keeps "
             "its first car, so no figure here measures it)."),
    "boss_player_gearup_speed": (
        2, "The same two fifths for the boss-class cars."),
    "levels_excluding_customization": (
        "0|1|0|1|0|1" + "|0" * 36,
        "No level is left out of the class rule: with the default list levels 2, 4 and 6 keep the car's own "
        "multiplier (1.3). Level 2 from seed 1's profile copy, `early`: won by 88.6 m in 12.4 s with the "
        "default list, lost by 8.6 m in 15.2 s with this one."),
    "player_speed_of_gear": (
        1.5,
        "Each gear spans a fifth more speed, so the car shifts over more of the race. Level 1 `green` with "
        "0.52: at 1.5 the last shift comes at 6.8 s of 15.4 s and the needle is in the red in top gear from "
        "9 s, at 138 km/h; at 1.8 the last shift comes at 8.1 s of 14.6 s, the red at 10.5 s, 156 km/h. The "
        "car's limiter (speed of gear × gears × 50 wheel revolutions·m a minute) becomes 204 km/h."),
    "enemyNearActive": (
        True,
        "Off: the catch-up rule gives the first rival torque 6 whenever the player leads and 2 (with gear "
        "speed 0.5) when it trails, so that rival's pace follows the player's, not the shifting: before this "
        "tuning the boss finished 70 m behind in the median whatever the strategy."),
    "coefficientOfEnemyPower": (
        "100|200|200|200|250|250|300|200|250|150|550" + "|300" * 30,
        "One entry per level 1–60 (beyond, 100), measured by `tools/balance.py --tune-rivals` on seeds 1–3, "
        "in two passes: every level on this document with each entry 100, then levels 25–35 and 50–60 "
        "(`--tune-only 25-35,50-60`) with the first pass's list in place, as the profiles a career reaches "
        "there depend on how the races before went. Each entry is "
        "the power at which the slowest seed's `green` lead and the fastest seed's `early` lead are equally "
        "far from zero, so the rivals finish between the two (about 9 m either side). Where no power does "
        "that with 6 m to spare (levels 35 and 50–60: long roads on which the car's 204 km/h outruns the "
        "rivals' 160), the strongest power that leaves `green` 10 m. Last, the levels on which a `make balance` "
        "career's `green` still led by under 6 m on some seed (12, 15, 16, 18, 23, 26, 27, 29, 30: its "
        "start screens do not always buy what a profile copy's do) were lowered by 1 % for each metre short "
        "of 8 m. Then the garage's chest coins and car offers changed what the careers reach levels 30 on "
        "with, and they lost on 32–44: levels 30–39 and 43 were measured again the same way "
        "(`--tune-only 30-45`, `39-60`, `43-49`, in turn, each on the list before), and 40 and 41, which no "
        "seed's career reached while that ran, were lowered by hand about 3 % (190 to 184, 188 to 182) as "
        "the careers lost there by 4 to 5 m. "
        "Level 1 has no rival; level 3 is set by hand (see `HAND_SET` in the tool)."),
    "Drag_mode_speedOfGear": (
        1,
        "Each drag gear covers twice the speed, with `Drag_mode_kmh` (above). Measured on the drag ladder from "
        "the level-8 profile of `green` careers (seeds 1 and 3, the chase offer switched off): with the default 1 the car tops out near "
        "113 km/h; raising the gear speed alone does not win the first drag race (1.3: lost by 52.6 m, 2.1: "
        "by 25.4 m, 3.0: by 12.7 m), as the rival's own limit of 160 km/h is the wall, and the green-zone "
        "torque (`Drag_green_area_acceleration` 10, 15 or 25) moved no margin by as much as 0.1 m: the car "
        "spends most of the short road at its limiter in top gear."),
    "Drag_mode_kmh": (
        3.6,
        "The drag race counts its speeds with 4.3 instead of 3.6, so the rival's limit of 160 (in these "
        "units) is 37 m/s instead of 44, and the player's gears, read at that speed over `Drag_mode_speedOfGear`, "
        "stretch with it; the speed read-out of a drag race shows a fifth more. With gear speed 2.0: at 4.0 "
        "`green` loses the first drag race by 1.0 to 1.5 m; at 4.3 it wins all ten (first by 10.6 m), "
        "`early` about ties the first (−0.2 m) and `never` blows its engine; at 4.5 `early` wins the first by "
        "8.1 m as well."),
    "gameplayCameraOffset": (
        "3.5,3,-7",
        "Not balance: the race camera's offset behind, above and to the left of the car (-6, 11, -19), which "
        "with its wider lens shows the rivals' lanes; docs/camera.md."),
}

def cell(text):
    """Text for a markdown table cell: a list value's "|" would split the cell."""
    return text.replace("|", "\\|")


def tuning_lines():
    with open(os.path.join(ROOT, "assets", "remote.json")) as f:
        shipped = json.load(f)
    unlisted = sorted(k for k in shipped if k not in TUNING)
    if unlisted:
        raise SystemExit("balance: assets/remote.json ships values docs/balance.md would not explain: "
                         + ", ".join(unlisted))
    out = ["## Tuning\n",
           "The values `assets/remote.json` ships (a server's document replaces it; without either the "
           "built-in defaults stand):\n",
           "| key | shipped | default | chosen by |", "|---|---|---|---|"]
    for key in sorted(shipped):
        default, why = TUNING[key]
        if key == "coefficientOfEnemyPower":
            why += "".join(f" Level {lv}: {power} %, as {reason}." for lv, (power, reason) in sorted(HAND_SET.items()))
        out.append(f"| `{key}` | {cell(json.dumps(shipped[key]))} | {cell(json.dumps(default))} | {why} |")
    out.append("")
    out.append("The cars, roads and rival data in `assets/` are as they were: the tuning lives in the remote "
               "document, so a run on an empty document (the tests that pin the built-in behaviour) still "
               "plays the built-in game.\n")
    return out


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
               "engine blown, gearbox levels ≥ 3 | normal race s (min / median / max) | top speed at (median share of the race) | "
               "boss gap m (median) |")
    out.append("|---|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        out.append(f"| {r['strategy']} | {r['races']} | {r['win']} | {r['win10']} | {r['lost6']} | "
                   f"{r['lostRivals']} | {r['exploded3']} | {r['time']} | {r['top']} | {r['boss']} |")
    out.append("")
    out.append("A loss is any race not won: lost on the line, the engine blown, or a race that never "
               "ended (the car left the road and kept falling). Boss gap: the distance between the "
               "player and the boss when the first of them crossed the line. Top speed at: the race time at "
               "which the player's car first came within 2 % of the highest speed it reached before the line, "
               "as a share of its race time.\n")
    out.append("## Targets\n")
    out.append("The racing targets count the races to the line against rivals (ordinary and boss levels); "
               "the chase of level 2, a catch of one fleeing car, is left out of them and shown in the "
               "per-level table.\n")
    out.append("| target | measured | |")
    out.append("|---|---|---|")
    for what, measured, verdict in target_rows(results):
        out.append(f"| {what} | {measured} | {verdict} |")
    out.append("")
    diffs = paired_early_green(results)
    if diffs:
        ds = [d for _, _, d in diffs]
        line = (f"`early` against `green` from the same copy of the profile, seed and level (both bought what "
                f"that start screen offered them), races both took to the line "
                f"({len(diffs)}): `early` took {statistics.median(ds):+.2f} s longer in the median "
                f"(range {min(ds):+.2f} to {max(ds):+.2f} s).")
        not_slower = [(seed, level, d) for seed, level, d in diffs if d <= 0]
        if not_slower:
            line += " Not slower: " + ", ".join(f"seed {s} level {lv} ({d:+.2f} s)" for s, lv, d in not_slower) + "."
        out.append(line + "\n")
    green = [r for _, levels in sorted(results.get("green", {}).items()) for _, r in sorted(levels.items())]
    rewards = level_rewards(green)
    if rewards:
        out.append("The level reward of a won race is the speed at the line (`finishSpeed`, taken as the car "
                   "crosses it, before the finish stop brakes it) divided by 10, times the factor of the last "
                   "finish block the car rolled onto. Measured on the `green` races won with nothing bought "
                   f"before them ({len(rewards)}): {min(rewards)} to {max(rewards)} coins, median "
                   f"{statistics.median(rewards):.0f}.\n")
    late = [r for _, levels in sorted(results.get("late", {}).items()) for _, r in sorted(levels.items())
            if r["level"] >= 3 and r["controls"] == "gearbox"]
    survived = [r for r in late if not r["exploded"]]
    if late:
        line = ("`late` waits for the needle to reach the red line, the end of the dial where it shakes, and "
                "shifts two seconds later. The overheat timer runs only while the needle stays at 0.75 or "
                "above below the top gear and starts again from 0 when it drops under; the engine blows after "
                "five seconds of it (a quarter second more per cooler level). A player who shifts a second "
                "into the red zone mostly drops the needle under 0.75 in time, and one who shifts a second after "
                "the red line often does: "
                "measured on seed 1's profile copies, levels 3–60, with the bot's red line and hold "
                "(`kRedLine`, `kLateHoldSeconds` in src/app/autoplay.cpp) changed, `late` blew 1 of 58 engines (a "
                "second into the red zone, longest stretch at the mark 3.2 s in the median) or 22 of 58 (a "
                "second at the red line, 4.0 s); a second and a half at the red line blew 28 of 58, two "
                "seconds 58 of 58.")
        if survived:
            reds = [r["redSeconds"] for r in survived]
            line += (f" In this run {len(survived)} of {len(late)} kept their engine: longest stretch "
                     f"{statistics.median(reds):.1f} s in the median (most {max(reds):.1f} s).")
        out.append(line + "\n")
    if results.get("fresh"):
        out.extend(fresh_lines({"green": results["fresh"], "early": results.get("fresh-early", {})}, seeds))
    out.extend(tuning_lines())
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
MODES = ["drag", "bonus", "event", "chase"]
# A device clock inside the shipped event window, so the timed event is offered.
MODE_CLOCK = "2021-03-01T12:00:00"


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
                   extra=["--modes", "on", "--remote", remote, "--clock", MODE_CLOCK])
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


def append_mode_section(path, rows, targets, seeds):
    out = ["", "## Side modes\n",
           f"Every strategy from the profile a `green` player reaches level {MODE_START_LEVEL} with "
           f"(seeds {', '.join(map(str, seeds))}), run with `--modes on` over levels "
           f"{MODE_START_LEVEL}–{MODE_START_LEVEL + 1}: the bot enters the drag race by the start "
           "screen's button and plays its ladder (a drag level lost in all its tries is skipped or "
           "left), takes every bonus level offered (the bonus offer switched on over the "
           "shipped remote values) and one run of the timed event (the device clock at "
           f"{MODE_CLOCK}, inside its window; a line per stage). The drag values of `assets/remote.json` "
           "(`Drag_mode_speedOfGear`, `Drag_mode_kmh`; Tuning above) were chosen from these runs.\n",
           "The chase ladder has a pass of its own: the drag race's entry, up from level "
           f"{MODE_START_LEVEL}, hides the chase offer, so every strategy takes the offer (with its ad) "
           f"where it first comes, from the profile a `green` player reaches level {CHASE_START_LEVEL} "
           "with, on the shipped document (the device clock after the event window), and plays the three "
           "chases until one is lost in two tries. A chase's time is the time to the catch, or the whole "
           "clock when it ran out; a won chase pays 120 coins.\n",
           "| mode | strategy | races | wins | highest mode level won | race s (min / median / max) | "
           "coins per race (mean, races without upgrades) | coins picked up (mean) |",
           "|---|---|---|---|---|---|---|---|"]
    for r in rows:
        out.append(f"| {r['mode']} | {r['strategy']} | {r['races']} | {r['win']} | {r['levels']} | "
                   f"{r['time']} | {r['coins']} | {r['picked']} |")
    out += ["", "| target | measured | |", "|---|---|---|"]
    out += [f"| {what} | {measured} | {verdict} |" for what, measured, verdict in targets]
    out.append("")
    with open(path, "a") as f:
        f.write("\n".join(out))


# The chase ladder unlocks on level 4 (remote `ontherun_start_level`) and is
# offered there with nothing in its way: the drag race, whose entry hides the
# chase offer, comes only from level 8. A device clock after the shipped event
# window keeps the event popup out of the chase pass.
CHASE_START_LEVEL = 4
CHASE_CLOCK = "2021-05-01T12:00:00"


def chase_run(binary, work, strategy, seed, level=CHASE_START_LEVEL):
    """One strategy's chase ladder (with its ad) from the green profile at `level`, shipped document."""
    snap = os.path.join(work, f"snap-{seed}", f"level-{level}")
    if not os.path.isdir(snap):
        return strategy, seed, None
    profile = os.path.join(work, f"chase-{strategy}-{seed}")
    shutil.copytree(snap, profile, dirs_exist_ok=True)
    report = os.path.join(work, f"chase-{strategy}-{seed}.json")
    data = run_bot(binary, profile, f"{level}-{level}", strategy, seed, report,
                   extra=["--modes", "on", "--clock", CHASE_CLOCK])
    shutil.rmtree(profile, ignore_errors=True)
    return strategy, seed, data


def mode_report(binary, work, seeds, jobs):
    remote = mode_remote(work)
    runs = [(st, seed) for st in STRATEGIES for seed in seeds]
    with cf.ThreadPoolExecutor(jobs) as pool:
        done = list(pool.map(lambda j: mode_run(binary, work, remote, *j), runs))
    with cf.ThreadPoolExecutor(jobs) as pool:
        chases = list(pool.map(lambda j: chase_run(binary, work, *j), runs))
    results = {}
    for strategy, seed, data in done:
        if data:
            # A chase the level-8 pass meets after leaving the drag ladder is not
            # counted: the chase rows come from the chase pass alone.
            results.setdefault(strategy, []).extend(r for r in data.get("races", []) if r["kind"] != "chase")
    for strategy, seed, data in chases:
        if data:
            results.setdefault(strategy, []).extend(r for r in data.get("races", []) if r["kind"] == "chase")
    return mode_rows(results), mode_targets(results)


def mode_targets(results):
    """The drag ladder's targets: (what, measured, verdict)."""
    def drag(strategy):
        return [r for r in results.get(strategy, []) if r["kind"] == "drag"]
    rows = []
    for what, races, ok in [
            ("`green` wins at least 90 % of the drag races", drag("green"), lambda p, w: p >= 0.9 * w),
            ("`never` loses every drag race", drag("never"), lambda p, w: p == 0)]:
        won = sum(r["result"] == "won" for r in races)
        rows.append((what, f"{won} of {len(races)} won ({pct(won, len(races))})",
                     "met" if races and ok(won, len(races)) else "missed"))
    return rows


# Levels whose rival power is not the measured one, and why.
HAND_SET = {
    3: (173, "the career reaches level 3 with an upgrade bought and its first, full nitro tank, and the "
             "bot's `green` won there at 180 % by 81 m (73 m from a fresh profile, nitro fired); a new player "
             "who only shifts does not. "
             "Measured on fresh profiles moved to level 3, nitro held back (the section on a new player's "
             "first races), seeds 1–3: at 180 % `green` lost by 5.0 m; at 172 % `green` led by 9.7 to 10.7 m "
             "and `early` trailed by 5.2 to 6.4 m; at 174 % +6.5 to +6.9 m and −10.3 to −10.7 m; 173 % puts "
             "the rival about halfway between the two"),
}


def tune_rivals(binary, work, seeds, last, jobs, base_file, only):
    """The rival power of each level, measured: prints a `coefficientOfEnemyPower` list.

    The `green` careers run on the shipped document; then, for each level,
    seed and candidate power, `green` and `early` race the level from the
    profile the career reached it with, on the shipped document with that
    one entry changed. The entry kept is the power at which the slowest
    seed's `green` lead and the fastest seed's `early` lead are equally far
    from zero (linear between the candidates): green wins by as much as early
    loses. Candidates give the rivals a speed of gear from 0.9 to 1.86.
    """
    with open(base_file) as f:
        shipped = json.load(f)
    powers = [int(x) for x in shipped.get("coefficientOfEnemyPower", "").split("|") if x.strip()]
    powers += [100] * (last - len(powers))
    with open(os.path.join(ROOT, "assets", "Scriptables", "EnemyData.json")) as f:
        row_sog = json.load(f)["speedOfGear"]

    def remote(entries, name):
        doc = dict(shipped, coefficientOfEnemyPower="|".join(map(str, entries)))
        path = os.path.join(work, name)
        with open(path, "w") as f:
            json.dump(doc, f)
        return path

    base = remote(powers, "tune-base.json")
    with cf.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(lambda s: run_bot(binary, _fresh(work, f"tune-green-{s}"), f"1-{last}", "green", s,
                                        os.path.join(work, f"tune-green-{s}.json"),
                                        snapshots=os.path.join(work, f"tune-snap-{s}"), extra=["--remote", base]),
                      seeds))

    def candidates(level):
        r = row_sog[level if level <= 32 else 33]  # the rival-data row of the level
        return sorted({round(100 * (0.9 + 0.06 * i - min(0.0125 * level, 1.6)) / r) for i in range(17)} - {0})

    def race(job):
        level, seed, power, strategy = job
        entries = list(powers)
        entries[level - 1] = power
        name = f"tune-{strategy}-{seed}-{level}-{power}"
        snap = os.path.join(work, f"tune-snap-{seed}", f"level-{level}")
        profile = os.path.join(work, name)
        shutil.copytree(snap, profile, dirs_exist_ok=True)
        data = run_bot(binary, profile, f"{level}-{level}", strategy, seed, profile + ".json",
                       extra=["--remote", remote(entries, name + ".remote.json")])
        shutil.rmtree(profile, ignore_errors=True)
        first = [r for r in data.get("races", []) if r["level"] == level and r["attempt"] == 1]
        return job, first[0]["marginMetres"] if first else None

    cases = [(lv, s, p, st) for lv in (only or range(2, last + 1)) for s in seeds
            if os.path.isdir(os.path.join(work, f"tune-snap-{s}", f"level-{lv}"))
            for p in candidates(lv) for st in ("green", "early")]
    margins = {}
    with cf.ThreadPoolExecutor(jobs) as pool:
        for (lv, s, p, st), m in pool.map(race, cases):
            if m is not None:
                margins.setdefault(lv, {}).setdefault(p, {}).setdefault(st, []).append(m)
    for lv, by_power in sorted(margins.items()):
        pts = [(p, min(v["green"]), max(v["early"])) for p, v in sorted(by_power.items())
               if len(v.get("green", [])) == len(seeds) and len(v.get("early", [])) == len(seeds)]
        best = None
        for (p0, g0, e0), (p1, g1, e1) in zip(pts, pts[1:]):
            for p in range(p0, p1 + 1):
                t = (p - p0) / (p1 - p0)
                g, e = g0 + (g1 - g0) * t, e0 + (e1 - e0) * t
                if best is None or min(g, -e) > best[0]:
                    best = (min(g, -e), p, g, e)
        if best and best[0] < 6.0:
            # No power puts the rivals between the two with a few metres to
            # spare: the strongest one that still leaves `green` 10 m.
            fallback = [(None, p, g, e) for (p0, g0, e0), (p1, g1, e1) in zip(pts, pts[1:])
                        for p in range(p0, p1 + 1)
                        for t in [(p - p0) / (p1 - p0)]
                        for g, e in [(g0 + (g1 - g0) * t, e0 + (e1 - e0) * t)] if g >= 10.0]
            best = max(fallback, key=lambda c: c[1]) if fallback else best
        if lv in HAND_SET:
            powers[lv - 1] = HAND_SET[lv][0]
            print(f"level {lv}: power {HAND_SET[lv][0]} % set by hand ({HAND_SET[lv][1]})", file=sys.stderr)
        elif best:
            powers[lv - 1] = best[1]
            print(f"level {lv}: power {best[1]} %: slowest green lead {best[2]:+.1f} m, "
                  f"fastest early lead {best[3]:+.1f} m", file=sys.stderr)
    print("|".join(map(str, powers)))


def _fresh(work, name):
    path = os.path.join(work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default="build/bin/revline")
    ap.add_argument("--out", default="docs/balance.md")
    ap.add_argument("--levels", type=int, default=60)
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--work", default="")
    ap.add_argument("--tune-rivals", action="store_true",
                    help="measure the rival power of each level and print the coefficientOfEnemyPower list")
    ap.add_argument("--tune-base", default=os.path.join(ROOT, "assets", "remote.json"),
                    help="--tune-rivals: the remote document the races run on (its list is the starting point)")
    ap.add_argument("--tune-only", default="", help="--tune-rivals: only these levels, e.g. 25-35,50-60")
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    started = time.monotonic()
    work = args.work or tempfile.mkdtemp(prefix="revline-balance-")
    os.makedirs(work, exist_ok=True)
    if args.tune_rivals:
        only = []
        for part in filter(None, args.tune_only.split(",")):
            lo, _, hi = part.partition("-")
            only += range(int(lo), int(hi or lo) + 1)
        tune_rivals(args.bin, work, seeds, args.levels, args.jobs, args.tune_base, only)
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
        return

    with cf.ThreadPoolExecutor(args.jobs) as pool:
        green_reports = dict(pool.map(lambda s: green_run(args.bin, work, s, args.levels), seeds))
        for seed, data in green_reports.items():
            for r in data["resumes"]:
                print(f"balance: green run of seed {seed} resumed at level {r['level']} ({r['why']})", file=sys.stderr)
            if not data["completed"]:
                print(f"balance: green run of seed {seed} stopped: {data.get('stopReason')}", file=sys.stderr)
        # `green` once more from each copy, beside the others: the start screen
        # of a copy does not always buy what the career bought there, so
        # `early` is timed against a `green` race with the same purchases.
        jobs = [(st, seed, lv) for st in STRATEGIES for seed in seeds for lv in range(1, args.levels + 1)]
        singles = list(pool.map(lambda j: single_race(args.bin, work, *j), jobs))

    results = {"green": {seed: first_attempts(d.get("races", [])) for seed, d in green_reports.items()}}
    for strategy, seed, level, data in singles:
        if not data:
            continue
        for r in data.get("races", []):
            if r["level"] == level and r["attempt"] == 1:
                key = "green-copy" if strategy == "green" else strategy
                results.setdefault(key, {}).setdefault(seed, {})[level] = r
    fresh = fresh_report(args.bin, work, seeds, args.jobs)
    results["fresh"] = fresh.get("green", {})
    results["fresh-early"] = fresh.get("early", {})
    rows = summarise(results, args.levels)
    curve = coin_curve(green_reports, args.levels)
    per_level = {s: results.get(s, {}).get(seeds[0], {}) for s in STRATEGIES}
    charts = telemetry_charts(args.bin, work, seeds, results, os.path.join(os.path.dirname(args.out) or ".", "balance"))
    # The report holds what the game did, never how long the run took: a run
    # that changes nothing else leaves it as it was.
    write_markdown(args.out, rows, curve, green_reports, seeds, args.levels, charts, per_level, results)
    if args.levels >= MODE_START_LEVEL:
        modes, mode_goals = mode_report(args.bin, work, seeds, args.jobs)
        append_mode_section(args.out, modes, mode_goals, seeds)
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
