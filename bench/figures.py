#!/usr/bin/env python3
"""Measures the game's performance figures and prints them beside their targets.

Each whole-program figure is measured side by side with its baseline in one run and reported as
a ratio. Needs a built tree (tools/test.sh or cmake --build build) with SDL.
"""
import json
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
GAME = os.path.join(BUILD, "berrykeep")
BARE = os.path.join(BUILD, "bench", "berrykeep_bare_sdl")
BENCH = os.path.join(BUILD, "bench", "berrykeep_bench")
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
           SDL_FRAMEBUFFER_ACCELERATION="0")
FRAME_BUDGET_US = 1e6 / 60


def run_measured(args, stdin=None):
    """Runs a program to its end; returns (wall seconds, rusage of the child)."""
    started = time.perf_counter()
    child = subprocess.Popen(args, env=ENV, stdin=subprocess.PIPE if stdin else None,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if stdin:
        child.stdin.write(stdin.encode())
        child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{args[0]} failed")
    return wall, usage


def xvfb():
    """A display of our own for the OpenGL figures: (process, display name), or (None, None)
    without Xvfb."""
    if shutil.which("Xvfb") is None:
        return None, None
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        part = os.read(read, 16)
        if not part:
            break
        number += part
    os.close(read)
    if not number.strip():
        server.kill()
        server.wait()
        return None, None
    return server, ":" + number.decode().strip()


def google_benchmarks():
    """Every Google Benchmark's CPU time in microseconds, by name (with its argument). The
    OpenGL ones run in an X11 window on Xvfb, where Mesa draws on the CPU."""
    server, display = xvfb()
    env = dict(ENV, DISPLAY=display) if display else ENV
    try:
        out = subprocess.run([BENCH, "--benchmark_format=json", "--benchmark_min_time=0.2"],
                             env=env, check=True, capture_output=True, text=True).stdout
    finally:
        if server:
            server.terminate()
            server.wait()
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("error_occurred"):
            continue
        name = b["name"].replace("/process_time", "").replace("/real_time", "")
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        results[name] = b["cpu_time"] * scale  # microseconds
    return results


def first_line_time(args, stdin):
    """Seconds from starting the program until it writes its first line (after its first
    presented frame); the program is then left to finish on its own."""
    started = time.perf_counter()
    child = subprocess.Popen(args, env=ENV, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    if stdin:
        child.stdin.write(stdin)
    child.stdin.close()
    child.stdout.readline()
    elapsed = time.perf_counter() - started
    child.stdout.read()
    child.wait()
    return elapsed


def startup(data_dir, rounds=15):
    """Start-up to the first presented frame, against a bare SDL program that opens the same
    window and presents once; the two are run in turn. The game is a returning player's, on a
    data directory with a saved game, and reports its first frame with a dump."""
    prepare = "button start\ntap 2 2\nquit\n"
    subprocess.run([GAME, "--headless", "--data-dir", data_dir], input=prepare, text=True,
                   env=ENV, check=True, capture_output=True)
    game, bare = [], []
    for _ in range(rounds):
        game.append(first_line_time([GAME, "--data-dir", data_dir, "--script", "/dev/stdin"],
                                    "frames 1\ndump\nquit\n"))
        bare.append(first_line_time([BARE], ""))
    return statistics.median(game) * 1e3, statistics.median(bare) * 1e3


def peak_memory(data_dir):
    """The desktop game's peak resident memory over a scripted mid-game, drawn offscreen."""
    moves = "".join(f"tap {x} {y}\nframes 20\n" for x in range(5) for y in range(5))
    script = os.path.join(data_dir, "mid-game.txt")
    with open(script, "w") as f:
        f.write("button start\n" + moves + "frames 120\nbutton menu\nframes 60\nquit\n")
    _, usage = run_measured([GAME, "--data-dir", data_dir, "--script", script])
    return usage.ru_maxrss / 1024.0  # MB


def idle_cpu(data_dir, seconds=5.0):
    """The share of a core the game uses while it shows the start screen and nothing moves."""
    child = subprocess.Popen([GAME, "--data-dir", data_dir], env=ENV,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2.0)  # start-up and the first animations

    def cpu():
        with open(f"/proc/{child.pid}/stat") as f:
            fields = f.read().split()
        return (int(fields[13]) + int(fields[14])) / os.sysconf("SC_CLK_TCK")

    before = cpu()
    time.sleep(seconds)
    used = cpu() - before
    child.send_signal(signal.SIGTERM)
    child.wait()
    return used / seconds * 100


def main():
    for program in (GAME, BARE, BENCH):
        if not os.path.exists(program):
            raise SystemExit(f"{program} is missing: build the tree first")
    data_dir = tempfile.mkdtemp(prefix="berrykeep-figures-")
    try:
        bench = google_benchmarks()
        game_ms, bare_ms = startup(data_dir)
        memory = peak_memory(data_dir)
        idle = idle_cpu(data_dir)
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)

    rows = [
        ("turn cycle (AdvanceToNextTurn, mid-game)", f"{bench['BM_TurnCycle']:.1f} us",
         f"{bench['BM_TurnCycle'] / FRAME_BUDGET_US * 100:.2f} % of a frame", "< 1 %",
         bench['BM_TurnCycle'] / FRAME_BUDGET_US < 0.01),
        ("frame of game logic, nothing pressed", f"{bench['BM_IdleFrame']:.1f} us",
         f"{bench['BM_IdleFrame'] / FRAME_BUDGET_US * 100:.2f} % of a frame", "< 1 %",
         bench['BM_IdleFrame'] / FRAME_BUDGET_US < 0.01),
        ("drawn mid-game frame in play vs empty frame", f"{bench['BM_DrawnFrame']:.0f} / {bench['BM_EmptyFrame']:.0f} us",
         f"{bench['BM_DrawnFrame'] / bench['BM_EmptyFrame']:.2f} x", "<= 2 x",
         bench['BM_DrawnFrame'] / bench['BM_EmptyFrame'] <= 2),
        ("mid-game frame drawn whole vs empty frame", f"{bench['BM_WholeFrame']:.0f} / {bench['BM_EmptyFrame']:.0f} us",
         f"{bench['BM_WholeFrame'] / bench['BM_EmptyFrame']:.2f} x", "<= 2 x",
         bench['BM_WholeFrame'] / bench['BM_EmptyFrame'] <= 2),
        ("start-up to first frame vs bare SDL", f"{game_ms:.1f} / {bare_ms:.1f} ms",
         f"{game_ms / bare_ms:.2f} x", "<= 3 x", game_ms / bare_ms <= 3),
        ("peak memory, desktop mid-game", f"{memory:.1f} MB", "", "< 64 MB", memory < 64),
        ("idle start screen", f"{idle:.2f} % of a core", "", "< 2 %", idle < 2),
        ("the backend's own empty frame", f"{bench['BM_EmptySceneFrame']:.0f} us", "", "", True),
    ]
    gl_empty = bench.get("BM_GlEmptyFrame")
    gl_rows = [
        ("OpenGL: drawn frame in play vs its empty frame", "BM_GlDrawnFrame/part_in_texture"),
        ("OpenGL: frame drawn whole vs its empty frame", "BM_GlWholeFrame"),
        ("  in play, every frame whole into the texture", "BM_GlDrawnFrame/whole_in_texture"),
        ("  in play, every frame whole on the screen", "BM_GlDrawnFrame/whole_on_screen"),
    ]
    for name, key in gl_rows:
        if gl_empty and key in bench:
            rows.append((name, f"{bench[key]:.0f} / {gl_empty:.0f} us",
                         f"{bench[key] / gl_empty:.2f} x", "", True))
        else:
            rows.append((name, "no Xvfb", "", "", True))
    rows += [
        ("board string written", f"{bench['BM_BoardStringWrite']:.2f} us", "", "", True),
        ("board string read (builds 25 tiles)", f"{bench['BM_BoardStringRead']:.1f} us", "", "", True),
        ("SetContinue to the on-disk store", f"{bench['BM_SetContinueOnDisk']:.0f} us CPU", "", "", True),
    ]
    print(f"{'figure':44} {'measured':22} {'ratio':18} {'target':8} met")
    for name, measured, ratio, target, met in rows:
        print(f"{name:44} {measured:22} {ratio:18} {target:8} {'yes' if met else 'NO'}")


if __name__ == "__main__":
    main()
