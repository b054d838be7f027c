"""The report's section on the Windows build under Wine: start-up and peak working set of the
i686 tool against a bare Win32 window and the plain-Win32 peer, and the executable's size."""

import re
import statistics
from pathlib import Path

from perf_startup_report import fmt, interval_verdict, mib

SECTION_TITLE = "## 5. Windows build under Wine"
STARTUP_RATIO_TARGET = 1.2
# The tool against the peer, the same window written straight with Win32: a yardstick for what the
# tool's own work (settings, run log, library, platform layer) adds, as section 1 has for Linux.
PEER_RATIO_YARDSTICK = 1.05
NAMES = ("bare", "peer", "tool")
HEADINGS = ("Bare Win32 window", "Peer: the window in plain Win32", "Tool")


def write_wine_section(add, wine, started, finished, loads):
    """`wine` is measure_wine's result, or {"skipped": reason}."""
    if "skipped" in wine:
        add(f"{SECTION_TITLE} (not measured, {started:%Y-%m-%d %H:%M} UTC)")
        add("")
        add(f"Not measured: {wine['skipped']}.")
        add("")
        return
    runs = wine["runs"]
    med = {name: {field: statistics.median(wine[name][field])
                  for field in ("startup_ms", "cpu_ms", "hwm_kb")} for name in NAMES}

    def ratio(field, first="tool", second="bare"):
        return med[first][field] / med[second][field]

    add(f"{SECTION_TITLE} (measured {started:%Y-%m-%d %H:%M} UTC)")
    add("")
    add(f"Measured on its own by `bench/run-benchmarks.sh --windows-only`, "
        f"{started:%Y-%m-%d %H:%M} to {finished:%H:%M} (UTC), and spliced into this file; the sections above come "
        f"from their own run. Load average (1, 5, 15 min): {' '.join(loads[0])} at the start, "
        f"{' '.join(loads[-1])} at the end. {wine['wine']}; the i686 build of the `mingw-i686` "
        "preset (Release), as shipped.")
    add("")
    add(f"Three programs ran in {runs} rounds, one run of each per round in an order that is "
        "reversed from round to round (after one unmeasured run of each), each started as "
        "`wine <program>.exe` on a private Xvfb (1280x1024x24, no window manager) as in section 1:")
    add("")
    add("- the bare Win32 window, `corvane_bare_win32_window.exe`: one window registered with "
        "`RegisterClassW` and made with `CreateWindowExW`, with the tool's title, fixed single "
        "border and client area (553 x 505 at 206, 111), and a message loop, nothing else;")
    add("- the peer, `corvane_peer_win32_window.exe`: the tool's window written straight with "
        "Win32 — the same window, its 27 child controls (buttons, fields, static texts, the "
        "hidden progress bar) with the tool's classes, styles, places, sizes, starting texts and "
        "fonts, the labels painted by the window itself, the tool's manifest (common controls "
        "version 6) and its `InitCommonControlsEx` call — and none of the tool's own work: no "
        "settings, no run log, no service library, no platform layer. " + first_sight_text(wine)
        + ";")
    add("- the tool, `corvane-sensors-tool.exe`, with the simulated `Bfb95eg.dll` beside it and "
        "`SensorsUpdateDelay=0`, so nothing connects.")
    add("")
    add("All three ran in the bench's own Wine prefix, whose server (`wineserver -p`) and background "
        "programs (`wineboot`: services, device drivers) were started before the first run, and "
        "with Wine's `notepad.exe` open throughout: the desktop's process (`explorer.exe "
        "/desktop`) otherwise ends a second after the last window and is started again by the "
        "next program, a cost a Windows session never pays. `corvane_map_probe` (section 1) takes "
        "the time from the start of the process to the X server reporting the window with the "
        "tool's title mapped and viewable, and the CPU time of that process's threads by then. "
        "Peak working set: the process the probe starts runs the program itself — `wine` (a "
        "script) execs Wine's loader, which execs its preloader and loads the .exe, all under the "
        "one process id (its command line then reads as the .exe's path) — and 500 ms after the "
        "window is viewable the probe reads that process's peak resident set (VmHWM from "
        "/proc/<pid>/status; an exec resets it, so it covers Wine's loader, its DLLs and the "
        "program). The Wine server, the desktop's `explorer.exe` and the other background "
        "programs are processes of their own, shared by every program of the prefix, and are "
        "not counted. Medians, with the smallest and largest run:")
    add("")
    add("| | " + " | ".join(HEADINGS) + " | Tool / peer | Tool / bare | Peer / bare |")
    add("|---|---|---|---|---|---|---|")

    def row(label, field, scale, unit, digits):
        cells = [f"{fmt(scale(med[name][field]), digits)} {unit}" for name in NAMES]
        ratios = [fmt(ratio(field, "tool", "peer"), 3), fmt(ratio(field), 3),
                  fmt(ratio(field, "peer", "bare"), 3)]
        add(f"| {label} | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")
        spans = [f"{fmt(scale(min(wine[name][field])), digits)} – "
                 f"{fmt(scale(max(wine[name][field])), digits)}" for name in NAMES]
        add("| min – max | " + " | ".join(spans) + " | | | |")

    row("Start-up to mapped", "startup_ms", lambda v: v, "ms", 1)
    row("CPU time to mapped", "cpu_ms", lambda v: v, "ms", 1)
    row("Peak working set (VmHWM)", "hwm_kb", mib, "MiB", 2)
    add("")

    add("The tool against the bare window, per round (the paired difference tool − bare of the "
        "two runs of one round), with a 95 % interval for the median of the differences (sign "
        "test, as in section 1):")
    add("")
    add("| | Tool − bare, median | 95 % interval | Tool / bare: of the medians | Tool / bare: "
        "bare's median plus the paired difference | Target | |")
    add("|---|---|---|---|---|---|---|")

    def paired(label, field, unit, digits, target, base="bare"):
        difference = wine[f"tool_minus_{base}_{field}"]
        paired_ratio = 1 + difference["median"] / med[base][field]
        if target is None:
            target_cell, verdict = "none", ""
        else:
            allowed = (target - 1) * med[base][field]
            target_cell = (f"at most {target} (+{fmt(allowed, digits)} {unit})"
                           if field == "startup_ms" else f"(at most {target})")
            verdict = interval_verdict(difference, allowed)
        add(f"| {label} | {difference['median']:+.{digits}f} {unit} | "
            f"{difference['low']:+.{digits}f} to {difference['high']:+.{digits}f} {unit} "
            f"({fmt(difference['coverage'] * 100, 1)} %) | {fmt(ratio(field, 'tool', base), 3)} | "
            f"{fmt(paired_ratio, 3)} | {target_cell} | {verdict} |")

    paired("Start-up to mapped", "startup_ms", "ms", 1, STARTUP_RATIO_TARGET)
    paired("CPU time to mapped", "cpu_ms", "ms", 1, STARTUP_RATIO_TARGET)
    paired("Peak working set", "hwm_kb", "kB", 0, None)
    add("")
    add(f"The start-up target (at most {STARTUP_RATIO_TARGET} times the bare window's) is "
        "reported, not enforced.")
    add("")

    add("The tool against the peer, per round (the paired difference tool − peer), as section 1 "
        "compares the Linux tool with its plain-Qt peer: what the tool's own work (settings, run "
        "log, the library and its simulated port, the platform layer) adds to the same window. "
        f"At most {PEER_RATIO_YARDSTICK} times the peer's is a yardstick here, not a target:")
    add("")
    add("| | Tool − peer, median | 95 % interval | Tool / peer: of the medians | Tool / peer: "
        "peer's median plus the paired difference | Yardstick | |")
    add("|---|---|---|---|---|---|---|")
    paired("Start-up to mapped", "startup_ms", "ms", 1, PEER_RATIO_YARDSTICK, "peer")
    paired("CPU time to mapped", "cpu_ms", "ms", 1, PEER_RATIO_YARDSTICK, "peer")
    paired("Peak working set", "hwm_kb", "kB", 0, None, "peer")
    add("")
    peer_bare = {field: wine[f"peer_minus_bare_{field}"] for field in ("startup_ms", "cpu_ms",
                                                                       "hwm_kb")}
    add("The peer against the bare window (peer − bare, per round): "
        f"{peer_bare['startup_ms']['median']:+.1f} ms start-up "
        f"({peer_bare['startup_ms']['low']:+.1f} to {peer_bare['startup_ms']['high']:+.1f} ms, "
        f"{fmt(peer_bare['startup_ms']['coverage'] * 100, 1)} %), "
        f"{peer_bare['cpu_ms']['median']:+.1f} ms CPU time "
        f"({peer_bare['cpu_ms']['low']:+.1f} to {peer_bare['cpu_ms']['high']:+.1f} ms), "
        f"{peer_bare['hwm_kb']['median']:+.0f} kB peak working set "
        f"({peer_bare['hwm_kb']['low']:+.0f} to {peer_bare['hwm_kb']['high']:+.0f} kB): what "
        "the window's controls, their fonts and the common controls version 6 with their "
        "theming cost any Win32 program that shows this window under Wine.")
    add("")

    exe = wine["exe"]
    stripped = not exe["symbols"] and not exe["debug_sections"]
    add("| Executable | Size | Target | |")
    add("|---|---|---|---|")
    add(f"| `corvane-sensors-tool.exe` (i686, Release, "
        f"{'stripped: no symbol table, no debug sections' if stripped else '**not stripped**'}) "
        f"| {exe['bytes']:,} bytes ({fmt(mib(exe['bytes'] / 1024), 2)} MiB) | at most 2 MB "
        f"(2,000,000 bytes) | "
        f"{'meets the target' if exe['bytes'] <= 2_000_000 else '**misses the target**'} |")
    add(f"| `corvane_bare_win32_window.exe` | {wine['bare_exe_bytes']:,} bytes | | |")
    add(f"| `corvane_peer_win32_window.exe` | {wine['peer_exe_bytes']:,} bytes | | |")
    add("")

    write_phases(add, wine, med)
    write_peer_phases(add, wine)

    for name, heading in zip(NAMES, HEADINGS):
        add(f"- {heading}, start-up in ms: "
            + ", ".join(fmt(v, 1) for v in wine[name]["startup_ms"])
            + "; CPU time in ms: " + ", ".join(fmt(v, 1) for v in wine[name]["cpu_ms"])
            + "; peak working set in MiB: "
            + ", ".join(fmt(mib(v), 2) for v in wine[name]["hwm_kb"])
            + f"; exit codes after SIGTERM: {wine[name]['exit_codes']}.")
    add("")


def write_phases(add, wine, med):
    phases = wine["phases"]
    bare, peer, tool = phases["bare"], phases["peer"], phases["tool"]
    add(f"Where the time goes: {phases['runs']} more runs of each with Wine's DLL loads traced "
        "(`WINEDEBUG=+timestamp,+loaddll`; Wine stamps them in whole ms on the clock the probe "
        "also reads). These runs took "
        f"{fmt(bare['mapped'], 1)}, {fmt(peer['mapped'], 1)} and {fmt(tool['mapped'], 1)} ms "
        "(bare, peer, tool) to the mapped window, "
        f"against the untraced medians of {fmt(med['bare']['startup_ms'], 1)}, "
        f"{fmt(med['peer']['startup_ms'], 1)} and "
        f"{fmt(med['tool']['startup_ms'], 1)} ms: the tracing and the machine's state move the "
        "moments, so read them as proportions. Medians, in ms after the process's start:")
    add("")
    add("| Moment | Bare | Peer | Tool | Tool − bare | Tool − peer |")
    add("|---|---|---|---|---|---|")

    def cell(phase, key):
        return fmt(phase[key], 1) if key in phase else "—"

    def moment(label, key):
        if key not in tool:
            return
        # round(...) + 0.0: a difference that rounds to zero reads +0.0, not -0.0.
        differences = [f"{round(tool[key] - other[key], 1) + 0.0:+.1f}" if key in other else ""
                       for other in (bare, peer)]
        add(f"| {label} | {cell(bare, key)} | {cell(peer, key)} | {fmt(tool[key], 1)} | "
            + " | ".join(differences) + " |")

    moment("the program's image loaded (Wine's own process start before it)", "image")
    moment("the display driver `winex11.drv` loaded (the imported DLLs loaded and initialised "
           "by then)", "driver")
    moment("the simulated `Bfb95eg.dll` loaded (settings and run log done)", "library")
    moment("the window mapped", "mapped")
    add(f"| DLLs loaded by then | {bare['dlls']:.0f} | {peer['dlls']:.0f} | {tool['dlls']:.0f} | "
        f"{tool['dlls'] - bare['dlls']:+.0f} | {tool['dlls'] - peer['dlls']:+.0f} |")
    add("")

    allowed = (STARTUP_RATIO_TARGET - 1) * med["bare"]["startup_ms"]
    difference = wine["tool_minus_bare_startup_ms"]
    if difference["high"] <= allowed or not all(k in bare and k in tool
                                                 for k in ("image", "driver", "mapped")):
        return
    to_driver = tool["driver"] - bare["driver"]
    cpu_extra = wine["tool_minus_bare_cpu_ms"]["median"]
    library = tool.get("library")
    verdict = ("misses the start-up target" if difference["low"] > allowed else
               "may miss the start-up target (the interval holds both)")
    text = (f"The tool {verdict}. Where its extra time goes, from the traced runs: Wine's "
            f"process start up to the program's image, common to both, took "
            f"{fmt(bare['image'], 1)} and {fmt(tool['image'], 1)} ms. The display driver is loaded "
            f"{fmt(abs(to_driver), 1)} ms {'later' if to_driver >= 0 else 'earlier'} in the tool "
            f"than in the bare window, but for another reason: the bare window loads it with its "
            "first "
            "window, the tool while its imported DLLs initialise, before any of its own code "
            "runs — the common controls (version 6, through the manifest), which load the "
            "theming library uxtheme and open the theme "
            f"({tool['dlls'] - bare['dlls']:+.0f} DLLs by the window's mapping, each a PE file "
            "that Wine maps, relocates and initialises). ")
    if library is not None:
        text += (f"From the display driver to the simulated library the tool spends "
                 f"{fmt(library - tool['driver'], 1)} ms on work the bare window does not do: "
                 "the rest of the common controls' initialisation (their window classes and the "
                 "theme) and the tool's own start: settings file, run log; the common dialogs "
                 "are not among them, they are loaded when the first file dialog opens. From "
                 f"the library to the mapped window it spends {fmt(tool['mapped'] - library, 1)} "
                 "ms on the library with its 55 look-ups, the simulated port and the form — its 62 "
                 "components, 27 of them child windows (static texts, fields, buttons, the "
                 "progress bar; the form draws the labels itself), each made through requests to "
                 "the Wine server (about 2 ms for a static text and 5 ms for a field, seen in a "
                 "run traced call by call), their fonts (Liberation Sans for Arial) and the "
                 "window's starting texts and sizes — against "
                 f"{fmt(bare['mapped'] - bare['driver'], 1)} ms for the bare window's one window "
                 "from its display driver on. ")
    text += (f"The tool's own process used {cpu_extra:+.1f} ms more CPU (median of the paired "
             "differences); for the rest of its extra wall time it waits for the Wine server and "
             "the X server, processes of their own.")
    add(text)
    add("")


def first_sight_text(wine):
    """What the first-sight comparison of this run found."""
    sight = wine.get("first_sight", {"failed": "not run"})
    if "failed" in sight:
        return f"Its first sight was not compared with the tool's in this run ({sight['failed']})"
    where = ("Its client area, taken from the screen under Wine on this Xvfb after each program "
             "had shown its first sight alone (`bench/compare-win32-first-sight.sh`, ImageMagick's "
             "`compare -metric AE`), ")
    if sight["differing"] == 0:
        return where + f"matches the tool's pixel for pixel (0 of {sight['total']:,} differ)"
    return (where + f"**differs from the tool's in {sight['differing']:,} of "
            f"{sight['total']:,} pixels**")


def plural(count, word):
    return f"{count:.0f} {word}{'' if round(count) == 1 else 's'}"


def write_peer_phases(add, wine):
    """What the traced runs say about the peer: the window's own cost, and the tool's beyond it."""
    phases = wine["phases"]
    bare, peer, tool = phases["bare"], phases["peer"], phases["tool"]
    if not all(key in phase for phase in (bare, peer, tool) for key in ("driver", "mapped")):
        return
    window = peer["mapped"] - peer["driver"]
    beyond = wine["tool_minus_peer_startup_ms"]
    cpu_beyond = wine["tool_minus_peer_cpu_ms"]
    text = (f"The peer loads the display driver at {fmt(peer['driver'], 1)} ms (the bare window "
            f"at {fmt(bare['driver'], 1)}, the tool at {fmt(tool['driver'], 1)}) and maps its "
            f"window {fmt(window, 1)} ms after it — its 27 child controls, their fonts and the "
            "theme — against "
            f"{fmt(bare['mapped'] - bare['driver'], 1)} ms for the bare window's one window. "
            f"By the mapping it has loaded {plural(peer['dlls'], 'DLL')} (the bare window "
            f"{bare['dlls']:.0f}, the tool {tool['dlls']:.0f}). The tool maps its window "
            f"{fmt(abs(tool['mapped'] - peer['mapped']), 1)} ms "
            f"{'after' if tool['mapped'] >= peer['mapped'] else 'before'} the peer in the traced "
            "runs; "
            f"in the untraced rounds the paired difference tool − peer is "
            f"{beyond['median']:+.1f} ms ({beyond['low']:+.1f} to {beyond['high']:+.1f} ms) "
            f"and {cpu_beyond['median']:+.1f} ms of CPU time ({cpu_beyond['low']:+.1f} to "
            f"{cpu_beyond['high']:+.1f} ms)"
            + (": the tool's own work — settings, run log, the library with its look-ups and the "
               "simulated port, the platform layer — on top of the same window."
               if beyond["low"] > 0 else
               ": the tool's own work on top of the same window (settings, run log, the library "
               "with its look-ups and the simulated port, the platform layer), whose wall-time "
               "interval reaches down to zero in these rounds."))
    add(text)
    add("")


def splice_section(path, section_lines):
    """Replaces the Windows section of the report at `path` (up to the next section) with
    `section_lines`, or appends them when the report has none."""
    text = Path(path).read_text()
    section = "\n".join(section_lines).rstrip("\n") + "\n"
    start = text.find("\n" + SECTION_TITLE)
    if start < 0:
        new_text = text.rstrip("\n") + "\n\n" + section
    else:
        following = re.search(r"^## ", text[start + 1 + len(SECTION_TITLE):], re.MULTILINE)
        end = (len(text) if following is None
               else start + 1 + len(SECTION_TITLE) + following.start())
        rest = text[end:]
        new_text = text[:start + 1] + section + ("\n" + rest if rest else "")
    Path(path).write_text(new_text)
