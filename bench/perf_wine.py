"""Start-up time and peak memory of the Windows build under Wine, against a bare Win32 window and
the plain-Win32 peer.

The i686 tool (with the simulated Bfb95eg.dll beside it), corvane_bare_win32_window.exe, one
window of the tool's size, place, frame and title made with the Win32 API alone, and
corvane_peer_win32_window.exe, the tool's window (its child controls, fonts, labels and manifest)
written straight with Win32, each started as `wine <program.exe>` and timed by the host's
corvane_map_probe from the process's start to its X window being viewable, on the same private
Xvfb as the Linux figures. They run in rounds, one run of each per round in an order that is
reversed from round to round, so that each round gives one paired difference of each pair.

The process that runs the program: `wine` (a shell script) execs Wine's loader, which execs its
preloader and then loads the program, all in the one process the probe started; its VmHWM is the
program's peak resident set (Wine's own DLLs in that process included, each exec resetting the
figure). The Wine server and Wine's background programs (services.exe, the desktop's
explorer.exe, ...) are separate processes shared by every program of the prefix and are not
counted.
"""

import os
import re
import statistics
import subprocess
import time
from pathlib import Path

from perf_common import clean_environment, log, write_settings
from perf_startup import median_interval, probe_once, window_viewable

TITLE = "Corvane Sensors Tool"
EXE_SIZE_TARGET = 2_000_000  # bytes: "2 MB" read strictly
PROGRAMS = ("bare", "peer", "tool")
# The paired differences reported: (minuend, subtrahend).
PAIRS = (("tool", "bare"), ("tool", "peer"), ("peer", "bare"))
RESIDENT_TITLE = "Untitled - Notepad"


def wine_version():
    try:
        return subprocess.run(["wine", "--version"], capture_output=True, text=True,
                              timeout=60).stdout.strip() or "unknown"
    except (OSError, subprocess.TimeoutExpired):
        return "unknown"


def _detached(command, env, timeout=None):
    """Runs a Wine command with no standard streams of ours: the Wine server and Wine's background
    programs it starts outlive it and would otherwise hold our pipes open."""
    return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=timeout).returncode


class WinePrefix:
    """The bench's own Wine prefix, created once, with its server and background programs running
    for as long as the measurement lasts: otherwise each start waits for the server to start (and
    the first also for the prefix to be updated)."""

    def __init__(self, folder, display):
        self.folder = Path(folder)
        self.env = clean_environment({"WINEPREFIX": str(self.folder), "WINEDEBUG": "-all",
                                      "DISPLAY": display})
        self.started_server = False
        self.resident = None

    def start(self):
        ready = self.folder / ".corvane-bench-ready"
        if not ready.exists():
            log(f"creating the Wine prefix {self.folder} (once, about half a minute)")
            self.folder.parent.mkdir(parents=True, exist_ok=True)
            # A default prefix, as the tests' (cmake/wine/run-under-wine.sh): how the prefix was
            # made shows in the programs' working sets.
            init_env = self.env
            # A server left running by an interrupted creation would never let `-w` return.
            _detached(["wineserver", "-k"], init_env, timeout=60)
            _detached(["wine", "wineboot", "--init"], init_env, timeout=600)
            _detached(["wineserver", "-w"], init_env, timeout=600)
            if not (self.folder / "system.reg").exists():
                raise RuntimeError(f"wine did not create the prefix {self.folder}")
            ready.touch()
        # Exit status 0: a new persistent server; 2: one runs already for this prefix.
        status = _detached(["wineserver", "-p"], self.env, timeout=60)
        if status not in (0, 2):
            raise RuntimeError(f"wineserver -p failed ({status})")
        self.started_server = status == 0
        # Wine's background programs (services, device drivers) start now, not in a measured run.
        _detached(["wine", "wineboot"], self.env, timeout=300)
        # The desktop's process (explorer.exe /desktop) ends about a second after the prefix's
        # last program with a window: a program that stays keeps it for every measured run, as a
        # Windows session's desktop always is there.
        self.resident = subprocess.Popen(["wine", "notepad.exe"], env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while not window_viewable(self.env, RESIDENT_TITLE):
            if time.monotonic() > deadline or self.resident.poll() is not None:
                raise RuntimeError("Wine's notepad.exe showed no window")
            time.sleep(0.1)

    def stop(self):
        if self.resident is not None:
            self.resident.terminate()
            try:
                self.resident.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.resident.kill()
        # Only a server this measurement started: the prefix is the bench's own.
        if self.started_server:
            _detached(["wineserver", "-k"], self.env, timeout=60)
            _detached(["wineserver", "-w"], self.env, timeout=60)


def exe_facts(exe):
    """Size in bytes, and whether the file holds no symbol table and no debug sections."""
    headers = subprocess.run(["i686-w64-mingw32-objdump", "-h", "-f", str(exe)],
                             capture_output=True, text=True).stdout
    debug = re.findall(r"\s(\.debug\w*)\s", headers)
    symbols = subprocess.run(["i686-w64-mingw32-objdump", "-t", str(exe)],
                             capture_output=True, text=True).stdout
    has_symbols = bool(re.search(r"^\[\s*\d+\]", symbols, re.MULTILINE))
    return {"bytes": exe.stat().st_size, "debug_sections": debug, "symbols": has_symbols}


LOADED = re.compile(r'^(\d+\.\d+):[0-9a-f]+:trace:loaddll:\w+ Loaded L"(.*?)"', re.MULTILINE)


def traced_once(paths, env, folder, command):
    """One run with Wine's DLL loads traced: the moments (ms after the process's start) at which
    the program image, the display driver and the simulated library were loaded, the window
    mapped, and how many DLLs had been loaded by then."""
    result = subprocess.run(
        [str(paths["probe"]), "--title", TITLE, "--settle-ms", "300", "--"] + command,
        cwd=folder, env=dict(env, WINEDEBUG="+timestamp,+loaddll"), capture_output=True,
        text=True, timeout=60)
    match = re.search(r"startup_ms=([\d.]+) cpu_ms=([-\d.]+) .* start_s=([\d.]+) "
                      r"mapped_s=([\d.]+)", result.stdout)
    if result.returncode != 0 or not match:
        raise RuntimeError(f"traced run of {command[-1]} failed: {result.stdout} {result.stderr}")
    start, mapped = float(match.group(3)), float(match.group(4))
    loads = [(float(stamp), name.replace("\\\\", "\\").rsplit("\\", 1)[-1].lower())
             for stamp, name in LOADED.findall(result.stderr)]
    moments = {"mapped": (mapped - start) * 1000}
    for key, test in (("image", lambda n: n.endswith(".exe")),
                      ("driver", lambda n: n == "winex11.drv"),
                      ("library", lambda n: n == "bfb95eg.dll")):
        stamps = [stamp for stamp, name in loads if test(name)]
        if stamps:
            moments[key] = (stamps[0] - start) * 1000
    moments["dlls"] = sum(1 for stamp, _ in loads if stamp <= mapped + 0.0005)
    return moments


def trace_phases(paths, env, folder, commands, runs):
    """Where the start-up time goes: `runs` traced runs of each program, alternating; the median
    of each moment. Wine's timestamps have a resolution of 1 ms."""
    moments = {name: [] for name in PROGRAMS}
    for run in range(runs):
        for name in (PROGRAMS if run % 2 == 0 else PROGRAMS[::-1]):
            moments[name].append(traced_once(paths, env, folder, commands[name]))
    result = {}
    for name in PROGRAMS:
        keys = set.intersection(*(set(m) for m in moments[name]))
        result[name] = {key: statistics.median(m[key] for m in moments[name]) for key in keys}
    result["runs"] = runs
    return result


def compare_first_sight(windows_build, pictures):
    """The peer's first sight against the tool's under Wine (compare-win32-first-sight.sh, on an
    Xvfb of its own): {"differing": pixels, "total": pixels} or {"failed": reason}."""
    script = Path(__file__).resolve().parent / "compare-win32-first-sight.sh"
    try:
        result = subprocess.run(["bash", str(script), str(windows_build), str(pictures)],
                                env=clean_environment(), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=300)
    except subprocess.TimeoutExpired:
        return {"failed": "the comparison did not end within 5 minutes"}
    match = re.search(r"(\d+) of (\d+) pixels differ", result.stdout)
    if not match:
        return {"failed": (result.stderr.strip().splitlines() or ["no result"])[-1]}
    log(result.stdout.strip())
    return {"differing": int(match.group(1)), "total": int(match.group(2))}


def measure_wine(paths, xvfb, work, prefix_dir, runs):
    """Runs the bare Win32 window, the peer and the tool in `runs` alternating rounds under
    Wine."""
    folder = work / "wine-startup"
    # SensorsUpdateDelay=0: the tool connects to nothing, as in section 1.
    write_settings(folder, 0)
    prefix = WinePrefix(prefix_dir, xvfb.display)
    started = time.monotonic()
    prefix.start()
    prepared_s = time.monotonic() - started
    commands = {"bare": ["wine", str(paths["bare_win32"])],
                "peer": ["wine", str(paths["peer_win32"])],
                "tool": ["wine", str(paths["tool_exe"])]}
    samples = {name: [] for name in PROGRAMS}
    try:
        # One unmeasured run of each first: the files in the page cache, the desktop's first
        # creation done.
        for name in PROGRAMS:
            probe_once(paths, prefix.env, folder, TITLE, commands[name])
        for run in range(runs):
            order = PROGRAMS if run % 2 == 0 else PROGRAMS[::-1]
            for name in order:
                samples[name].append(probe_once(paths, prefix.env, folder, TITLE, commands[name]))
            log(f"wine start-up round {run + 1}/{runs}: " + ", ".join(
                f"{name} {samples[name][-1]['startup_ms']:.1f} ms" for name in PROGRAMS))
        phases = trace_phases(paths, prefix.env, folder, commands, 3 if runs < 15 else 9)
    finally:
        prefix.stop()
    # After the runs: the comparison ends the prefix's server when it is done.
    first_sight = compare_first_sight(paths["tool_exe"].parent, work / "first-sight")

    result = {"runs": runs, "prepared_s": prepared_s, "wine": wine_version(),
              "exe": exe_facts(paths["tool_exe"]),
              "bare_exe_bytes": paths["bare_win32"].stat().st_size,
              "peer_exe_bytes": paths["peer_win32"].stat().st_size, "phases": phases,
              "first_sight": first_sight}
    for name in PROGRAMS:
        result[name] = {field: [sample[field] for sample in samples[name]]
                        for field in ("startup_ms", "cpu_ms", "hwm_kb")}
        result[name]["exit_codes"] = sorted({sample["exit"] for sample in samples[name]})
    for first, second in PAIRS:
        for field in ("startup_ms", "cpu_ms", "hwm_kb"):
            differences = [a - b for a, b in zip(result[first][field], result[second][field])]
            low, high, coverage = median_interval(differences)
            result[f"{first}_minus_{second}_{field}"] = {
                "median": statistics.median(differences), "low": low, "high": high,
                "coverage": coverage}
    return result
