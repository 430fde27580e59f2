"""Turns a benchmark run into the figure table of scripts/bench, and times the program itself
(start-up to the first frame, headless play speed). Usage: bench_report.py BENCH_JSON VELDRUN DATA TMP [OUT]"""
import json
import os
import resource
import re
import statistics
import subprocess
import sys
import time

bench_json, veldrun, data, tmp = sys.argv[1:5]
out_file = sys.argv[5] if len(sys.argv) > 5 else ""

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
rows = {}
for b in json.load(open(bench_json))["benchmarks"]:
    if b.get("aggregate_name") not in (None, "median"):
        continue
    name = b["run_name"]
    rows[name] = b

def ns(name, counter=None):
    """Median CPU time in ns (manual-time benchmarks: the measured time), or a counter."""
    b = rows.get(name)
    if b is None:
        return None
    if counter:
        return b.get(counter)
    key = "real_time" if "manual_time" in name else "cpu_time"
    return b[key] * SCALE[b["time_unit"]]

figures = []  # (stable name, value, unit)
def add(name, value, unit, div=1.0):
    figures.append((name, None if value is None else value / div, unit))

add("frame.empty_us", ns("BM_EmptyWorldFrame"), "us", 1e3)
add("frame.level1_standing_us", ns("BM_GameFrameStanding"), "us", 1e3)
add("frame.level1_walking_us", ns("BM_GameFrameWalking/min_time:2.000"), "us", 1e3)
add("frame.level1_sublevel_change_us", ns("BM_GameFrameSubLevelChange/iterations:5/manual_time"), "us", 1e3)
for n in (25, 50, 100, 200):
    add(f"frame.crowd{n}_us", ns(f"BM_CrowdFrame/{n}"), "us", 1e3)
add("frame.crowd100_all_layers_us", ns("BM_CrowdFrameAllLayers/100"), "us", 1e3)
add("frame.enemies_empty_us", ns("BM_EnemyFrameEmpty"), "us", 1e3)
add("frame.enemies100_us", ns("BM_EnemyFrame100Chasing"), "us", 1e3)
for n in (10, 100, 1000, 10000):
    add(f"ray.ns.{n}", ns(f"BM_Ray15m/{n}"), "ns")
for n in (1000, 10000):
    add(f"ray_after_move.ns.{n}", ns(f"BM_RayAfterMove/{n}"), "ns")
for n in (100, 1000, 10000):
    add(f"trigger.us.{n}", ns(f"BM_TriggerStep/{n}"), "us", 1e3)
add("crowd_ray.ns", ns("BM_CrowdSightRays"), "ns")
for n in (100, 10000):
    add(f"ray_cached.ns.{n}", ns(f"BM_Ray15mCached/{n}"), "ns")
for n in (1, 4, 16, 64):
    add(f"dispatch.bus_ns.{n}", ns(f"BM_Dispatch/{n}"), "ns")
for n in (1, 4, 16, 64):
    add(f"dispatch.typed_loop_ns.{n}", ns(f"BM_TypedLoop/{n}"), "ns")
for n in (1, 4, 16, 64):
    add(f"dispatch.signals2_ns.{n}", ns(f"BM_Signals2/{n}"), "ns")

# The program: one-frame runs for start-up (process start to exit after the first frame), and the
# demo plus a 600 s standing run for headless speed (simulated seconds per CPU second).
open(f"{tmp}/one.txt", "w").write("wait 0.01\n")
# The standing run is the frame loop with nothing happening, in Level1's first room: its infected
# would kill the player again and again (each restart reloading the room), so it is shot first, as
# the demo does; the objective still done at the end shows that nothing restarted the room.
open(f"{tmp}/stand.txt", "w").write(
    "mount\nconnect right\nuntil state Home_000 within 10\nwait 1\ncall GameManager.OnNewGameSelected\n"
    "until state Level1_100 within 60\nwait 1\ntrigger down\n" + "point Z_100_A/Head\nwait 0.3\n" * 8 +
    "trigger up\nexpect objective \"Kill the infected\" done\nwait 600\nexpect objective \"Kill the infected\" done\n")

def play(script):
    """Simulated seconds and the CPU time (user + system) the run took: CPU time, like the
    benchmarks, so that a busy shared machine does not skew the figure."""
    p = subprocess.Popen([veldrun, "play", "--quiet", "--data", data, "--prefs", f"{tmp}/prefs.db", "--script", script],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    out, err = p.communicate()
    cpu = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_total = cpu.ru_utime + cpu.ru_stime
    spent = cpu_total - play.last
    play.last = cpu_total
    m = re.search(r", ([0-9.]+) s, ", out)
    if p.returncode != 0 or not m:
        sys.stderr.write(f"bench: veldrun play {script} failed:\n{out}{err}")
        return None, spent
    return float(m.group(1)), spent
play.last = 0.0

play(f"{tmp}/one.txt")  # a first run warms the page cache (preferences open on first use, after the first frame)
startup = statistics.median(play(f"{tmp}/one.txt")[1] for _ in range(15))
demo_sim, demo_wall = play(f"{data}/scripts/demo.txt")
stand_sim, stand_wall = play(f"{tmp}/stand.txt")
factor = None
if demo_sim and stand_sim:
    factor = (demo_sim + stand_sim) / (demo_wall + stand_wall)
add("play.realtime_factor", factor, "x")
add("play.realtime_factor.demo", demo_sim / demo_wall if demo_sim else None, "x")
add("play.realtime_factor.standing600", stand_sim / stand_wall if stand_sim else None, "x")
add("startup.ms", startup * 1e3, "ms")
add("startup.in_process_ms", ns("BM_StartupToFirstFrame/iterations:20/manual_time"), "ms", 1e6)
add("startup.parse_all_data_ms", ns("BM_ParseAllData"), "ms", 1e6)
add("startup.data_check_ms", ns("BM_StartupDataCheck"), "ms", 1e6)
add("load.level1_ms", ns("BM_LoadLevel1/iterations:5/manual_time"), "ms", 1e6)
add("allocs.per_frame.standing", ns("BM_GameFrameStanding", "allocs/frame"), "allocs")
add("allocs.per_frame.walking", ns("BM_GameFrameWalking/min_time:2.000", "allocs/frame"), "allocs")
add("allocs.per_frame.crowd100", ns("BM_CrowdFrame/100", "allocs/frame"), "allocs")
add("allocs.per_frame.enemies100", ns("BM_EnemyFrame100Chasing", "allocs/frame"), "allocs")
add("allocs.per_dispatch.bus", ns("BM_Dispatch/16", "allocs/dispatch"), "allocs")
for script in ("standing600", "demo"):
    run = f"BM_TraceCost/{script}/iterations:{6 if script == 'standing600' else 20}"
    add(f"trace.{script}.plain_ms", ns(run, "plain_ms"), "ms")
    add(f"trace.{script}.traced_ms", ns(run, "traced_ms"), "ms")
    add(f"trace.{script}.traced_over_plain", ns(run, "traced/plain"), "x")
    add(f"trace.{script}.size_mb", ns(run, "trace_MB"), "MB")
    add(f"trace.{script}.allocs_per_record", ns(run, "allocs/record"), "allocs")

values = {n: v for n, v, _ in figures}
def ratio(a, b):
    va, vb = values.get(a), values.get(b)
    return f"{va / vb:.2f}x" if va is not None and vb else ""

growth = {
    "frame.crowd200_us": "200/100 " + ratio("frame.crowd200_us", "frame.crowd100_us"),
    "ray.ns.10000": "10000/100 " + ratio("ray.ns.10000", "ray.ns.100"),
    "ray_after_move.ns.1000": "vs still ray " + ratio("ray_after_move.ns.1000", "ray.ns.1000"),
    "ray_after_move.ns.10000": "vs still ray " + ratio("ray_after_move.ns.10000", "ray.ns.10000"),
    "trigger.us.1000": "x10 N " + ratio("trigger.us.1000", "trigger.us.100"),
    "trigger.us.10000": "x10 N " + ratio("trigger.us.10000", "trigger.us.1000"),
    "ray_cached.ns.10000": "10000/100 " + ratio("ray_cached.ns.10000", "ray_cached.ns.100"),
}
for n in (1, 4, 16, 64):
    growth[f"dispatch.bus_ns.{n}"] = (f"signals2/bus {ratio(f'dispatch.signals2_ns.{n}', f'dispatch.bus_ns.{n}')}, "
                                      f"bus/typed {ratio(f'dispatch.bus_ns.{n}', f'dispatch.typed_loop_ns.{n}')}")

print(f"{'figure':34} {'value':>12} {'unit':7} growth")
for name, value, unit in figures:
    text = "n/a" if value is None else (f"{value:.3g}" if value < 100 else f"{value:.0f}")
    print(f"{name:34} {text:>12} {unit:7} {growth.get(name, '')}")
if out_file:
    json.dump({n: v for n, v, _ in figures}, open(out_file, "w"), indent=2, sort_keys=True)
    print(f"scripts/bench: wrote {out_file}", file=sys.stderr)
