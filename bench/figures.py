#!/usr/bin/env python3
"""Measures the game's performance figures and prints each beside its limit.

Every figure that has a baseline is measured side by side with it in one run and reported as a
ratio. Needs a built tree (tools/test.sh or cmake --build build) with SDL. With --readme FILE the
table between the figures markers in FILE is replaced by this run's.

    python3 bench/figures.py [BUILD] [--readme README.md]
    python3 bench/figures.py [BUILD] --startup    (only the start-up figures, a few seconds)
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
README = sys.argv[sys.argv.index("--readme") + 1] if "--readme" in sys.argv else None
STARTUP_ONLY = "--startup" in sys.argv
if README in ARGS:
    ARGS.remove(README)
BUILD = ARGS[0] if ARGS else "build"
GAME = os.path.join(BUILD, "berrykeep")
BARE = os.path.join(BUILD, "bench", "berrykeep_bare_sdl")
BENCH = os.path.join(BUILD, "bench", "berrykeep_bench")
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
           SDL_FRAMEBUFFER_ACCELERATION="0")
FRAME_BUDGET_US = 1e6 / 60
SIZES = ["540/960", "1080/1920"]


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
    """Every benchmark's CPU time in microseconds, by name without the run settings; the drawing
    benchmarks run a fixed amount of work a few times and give their median. The OpenGL ones run
    in an X11 window on Xvfb, where Mesa draws on the CPU."""
    server, display = xvfb()
    env = dict(ENV, DISPLAY=display) if display else ENV
    try:
        out = subprocess.run([BENCH, "--benchmark_format=json", "--benchmark_min_time=0.3"],
                             env=env, check=True, capture_output=True, text=True).stdout
    finally:
        if server:
            server.terminate()
            server.wait()
    results, spread, counters = {}, {}, {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("error_occurred"):
            continue
        parts = [p for p in b["run_name"].split("/")
                 if not p.startswith(("iterations:", "repeats:", "min_time:"))
                 and p not in ("process_time", "real_time")]
        name = "/".join(parts)
        aggregate = b.get("aggregate_name")
        # A complexity benchmark's fitted curve and its error (BigO, RMS) are no times.
        if aggregate not in (None, "median", "cv"):
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        if aggregate == "cv":
            spread[name] = b["cpu_time"] * 100  # the spread of the runs, in per cent
            continue
        if aggregate not in (None, "median"):
            continue
        results[name] = b["cpu_time"] * scale
        counters[name] = {k: v for k, v in b.items() if k in ("drawn", "redrawn")}
    return results, spread, counters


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


def exit_time(args, stdin):
    """Seconds from starting the program until it has exited."""
    started = time.perf_counter()
    subprocess.run(args, env=ENV, input=stdin, text=True, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - started


def prepare_saved_game(data_dir):
    subprocess.run([GAME, "--headless", "--data-dir", data_dir],
                   input="button start\ntap 2 2\nquit\n", text=True, env=ENV, check=True,
                   capture_output=True)


def startup(data_dir, rounds=101):
    """Start-up to the first presented frame, and start to exit of a run that only quits, each
    against the bare SDL program that opens the same window, presents once and leaves: their
    medians in milliseconds, and the median of the rounds' ratios. The game is a returning
    player's, with a saved game, and reports its first frame with a dump. Each round runs the
    game and the bare program side by side, which of them first alternating, so that a change
    of the machine's load falls on both alike; a ratio within a round is not moved by a load
    that changes from round to round. On a machine loaded to four times its cores, 41 rounds
    gave 1.46 to 1.55 for one build, 101 rounds 1.49 to 1.52; they take about eight seconds."""
    game = [data_dir, "--script", "/dev/stdin"]
    first, bare_first, whole, bare_whole = [], [], [], []
    for round_ in range(rounds):
        runs = [
            lambda: first.append(first_line_time([GAME, "--data-dir"] + game,
                                                 "frames 1\ndump\nquit\n")),
            lambda: bare_first.append(first_line_time([BARE], "")),
            lambda: whole.append(exit_time([GAME, "--data-dir"] + game, "quit\n")),
            lambda: bare_whole.append(exit_time([BARE], "")),
        ]
        order = [0, 1, 2, 3] if round_ % 2 == 0 else [1, 0, 3, 2]
        for i in order:
            runs[i]()
    ms = lambda values: statistics.median(values) * 1e3
    ratio = lambda game_runs, bare_runs: statistics.median(
        g / b for g, b in zip(game_runs, bare_runs))
    return (ms(first), ms(bare_first), ratio(first, bare_first), ms(whole), ms(bare_whole),
            ratio(whole, bare_whole))


def startup_rows(row, figures):
    first_ms, bare_first_ms, first_ratio, exit_ms, bare_exit_ms, exit_ratio = figures
    row("start-up to the first presented frame vs a bare SDL program",
        f"{first_ms:.1f} / {bare_first_ms:.1f} ms", f"{first_ratio:.2f} x", "<= 1.5 x",
        first_ratio <= 1.5)
    row("start to exit of a run that only quits vs the bare program",
        f"{exit_ms:.1f} / {bare_exit_ms:.1f} ms", f"{exit_ratio:.2f} x", "<= 2 x",
        exit_ratio <= 2)


def print_table(rows):
    table = ["| figure | measured | ratio | limit | met |", "|---|---|---|---|---|"]
    table += [f"| {' | '.join(r)} |" for r in rows]
    load = os.getloadavg()[0]
    table = [f"Load average {load:.1f} on {os.cpu_count()} cores during the run.", ""] + table
    print("\n".join(table))
    return table


def sprite_bytes():
    """The desktop's pre-decoded sprites on disk, and the PNGs they are made from: (bytes, files)
    of each."""
    folder = os.path.join(BUILD, "assets", "sprites")
    sizes = {".pix": [0, 0], ".png": [0, 0]}
    for name in os.listdir(folder):
        kind = sizes.get(os.path.splitext(name)[1])
        if kind is not None:
            kind[0] += os.path.getsize(os.path.join(folder, name))
            kind[1] += 1
    return sizes[".pix"], sizes[".png"]


def peak_memory(data_dir):
    """The desktop game's peak resident memory over a scripted mid-game, drawn offscreen."""
    moves = "".join(f"tap {x} {y}\nframes 20\n" for x in range(5) for y in range(5))
    script = os.path.join(data_dir, "mid-game.txt")
    with open(script, "w") as f:
        f.write("button start\n" + moves + "frames 120\nbutton menu\nframes 60\nquit\n")
    child = subprocess.Popen([GAME, "--data-dir", data_dir, "--script", script], env=ENV,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss / 1024.0  # MB


def thread_switches(pid):
    """Each thread's name and how often it has gone to sleep or been put off the processor."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
        except FileNotFoundError:
            continue
        switches = int(fields["voluntary_ctxt_switches"]) + int(
            fields["nonvoluntary_ctxt_switches"])
        threads[int(tid)] = (name, switches)
    return threads


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle(data_dir, env, seconds=5.0):
    """A still start screen: the share of a core, and the wake-ups a second of the game's own
    thread and of the others (the audio device's)."""
    child = subprocess.Popen([GAME, "--data-dir", data_dir], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        time.sleep(2.5)  # start-up and the first animations
        if child.poll() is not None:
            return None
        before, cpu_before = thread_switches(child.pid), cpu_seconds(child.pid)
        time.sleep(seconds)
        after, cpu_after = thread_switches(child.pid), cpu_seconds(child.pid)
    finally:
        child.send_signal(signal.SIGTERM)
        child.wait()
    main = (after[child.pid][1] - before[child.pid][1]) / seconds
    others = {}
    for tid, (name, count) in after.items():
        if tid != child.pid and tid in before:
            others[name] = others.get(name, 0) + (count - before[tid][1]) / seconds
    return (cpu_after - cpu_before) / seconds * 100, main, others


def with_x_server(run):
    """Runs `run(env)` with the game on an X server (Xvfb), or returns None without one."""
    server, display = xvfb()
    if server is None:
        return None
    try:
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        return run(env)
    finally:
        server.terminate()
        server.wait()


def main():
    for program in (GAME, BARE) if STARTUP_ONLY else (GAME, BARE, BENCH):
        if not os.path.exists(program):
            raise SystemExit(f"{program} is missing: build the tree first")
    data_dir = tempfile.mkdtemp(prefix="berrykeep-figures-")
    rows = []

    def row(name, measured, ratio, limit, met):
        rows.append((name, measured, ratio, limit, "yes" if met else "NO" if met is not None else ""))

    if STARTUP_ONLY:
        try:
            prepare_saved_game(data_dir)
            startup_rows(row, startup(data_dir))
        finally:
            shutil.rmtree(data_dir, ignore_errors=True)
        print_table(rows)
        return
    try:
        bench, spread, counters = google_benchmarks()
        prepare_saved_game(data_dir)
        started = startup(data_dir)
        memory = peak_memory(data_dir)
        idle_offscreen = idle(data_dir, ENV)
        idle_x11 = with_x_server(lambda env: idle(data_dir, env))
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)

    (pix, pix_files), (png, png_files) = sprite_bytes()
    # Both turns reload their board between iterations with the timers paused; the clock reads
    # of a pause and a resume fall partly inside the timing, so what they cost alone comes off.
    pause = bench["BM_PausedTimer"]
    turn = bench["BM_TurnCycle"] - pause
    startup_rows(row, started)
    row(f"pre-decoded sprites on disk ({pix_files} of {png_files} pictures, those the default "
        "window draws) vs every PNG", f"{pix / 1e6:.2f} / {png / 1e6:.2f} MB",
        f"{pix / max(png, 1):.1f} x", "", None)
    row(f"turn cycle (`AdvanceToNextTurn`, mid-game board; the timer's pause, {pause:.1f} us, "
        "taken off both turns)", f"{turn:.1f} us",
        f"{turn / FRAME_BUDGET_US * 100:.2f} % of a frame", "< 20 us", turn < 20)
    simulated = bench["BM_SimulatedTurn"] - pause
    row("simulated turn (choice, turn, the frame after) vs the turn cycle",
        f"{simulated:.1f} / {turn:.1f} us", f"{simulated / turn:.2f} x", "<= 1.3 x",
        simulated / turn <= 1.3)
    for size in SIZES:
        label = size.replace("/", " x ")
        floor = bench[f"BM_Memset/{size}"]
        drawn = counters[f"BM_DrawnFrame/{size}"]
        in_play = bench[f"BM_DrawnFrame/{size}"] / max(drawn.get("drawn", 1), 1)
        row(f"frame in play at {label} vs a `memset` of the window",
            f"{in_play:.0f} / {floor:.0f} us", f"{in_play / floor:.1f} x", "<= 3 x",
            in_play / floor <= 3)
        row(f"  its spread over {5} runs; share of the view drawn again",
            f"{spread.get(f'BM_DrawnFrame/{size}', 0):.1f} %",
            f"{drawn.get('redrawn', 0) * 100:.0f} % redrawn", "<= 15 %",
            spread.get(f"BM_DrawnFrame/{size}", 0) <= 15)
        whole = bench[f"BM_WholeFrame/{size}"]
        row(f"frame drawn whole at {label} vs a `memset`", f"{whole:.0f} / {floor:.0f} us",
            f"{whole / floor:.1f} x", "", None)
        row(f"  floors at {label}: `memcpy`, SDL's empty frame, the backend's",
            f"{bench[f'BM_Memcpy/{size}']:.0f} / {bench[f'BM_EmptyFrame/{size}']:.0f} / "
            f"{bench[f'BM_EmptySceneFrame/{size}']:.0f} us", "", "", None)
    gl_empty = bench.get("BM_GlEmptyFrame")
    for name, key in (("OpenGL (Xvfb): frame in play vs its empty frame",
                       "BM_GlDrawnFrame/part_in_texture"),
                      ("  in play, every frame whole into the texture",
                       "BM_GlDrawnFrame/whole_in_texture"),
                      ("  in play, every frame whole on the screen",
                       "BM_GlDrawnFrame/whole_on_screen"),
                      ("OpenGL (Xvfb): frame drawn whole vs its empty frame", "BM_GlWholeFrame")):
        if gl_empty is None or key not in bench:
            row(name, "no Xvfb", "", "", None)
            continue
        frames = counters[key].get("drawn", 1) if key.startswith("BM_GlDrawnFrame") else 1
        value = bench[key] / max(frames, 1)
        row(name, f"{value:.0f} / {gl_empty:.0f} us", f"{value / gl_empty:.2f} x", "", None)
    row("frame of game logic, nothing pressed", f"{bench['BM_IdleFrame']:.1f} us",
        f"{bench['BM_IdleFrame'] / FRAME_BUDGET_US * 100:.2f} % of a frame", "< 1 %",
        bench["BM_IdleFrame"] / FRAME_BUDGET_US < 0.01)
    for driver, figures in (("X11 (Xvfb)", idle_x11), ("offscreen", idle_offscreen)):
        if figures is None:
            row(f"idle start screen, {driver}", "not measured", "", "", None)
            continue
        cpu, main_wakeups, others = figures
        row(f"idle start screen, {driver}: the game's thread's wake-ups", f"{main_wakeups:.1f} /s",
            f"{cpu:.2f} % of a core", "0 /s", main_wakeups == 0)
        row(f"  other threads' wake-ups ({', '.join(sorted(others)) or 'none'})",
            f"{sum(others.values()):.1f} /s", "", "the audio's", None)
    row("peak memory, desktop mid-game", f"{memory:.1f} MB", "", "< 64 MB", memory < 64)
    row("board string written / read (reading builds 25 tiles)",
        f"{bench['BM_BoardStringWrite']:.2f} / {bench['BM_BoardStringRead']:.1f} us", "", "", None)
    row("`SetContinue` to the on-disk store (durable)",
        f"{bench['BM_SetContinueOnDisk']:.0f} us CPU", "", "", None)

    table = print_table(rows)
    if README:
        with open(README) as f:
            text = f.read()
        begin, end = "<!-- figures -->\n", "<!-- /figures -->"
        if begin not in text or end not in text:
            raise SystemExit(f"{README} has no figures markers")
        head, rest = text.split(begin, 1)
        _, tail = rest.split(end, 1)
        with open(README, "w") as f:
            f.write(head + begin + "\n".join(table) + "\n" + end + tail)


if __name__ == "__main__":
    main()
