"""The report's section on the Windows build under Wine: start-up and peak working set of the
i686 tool against a bare Win32 window, and the executable's size."""

import re
import statistics
from pathlib import Path

from perf_startup_report import fmt, interval_verdict, mib

SECTION_TITLE = "## 5. Windows build under Wine"
STARTUP_RATIO_TARGET = 1.2
NAMES = ("bare", "tool")
HEADINGS = ("Bare Win32 window", "Tool")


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

    def ratio(field):
        return med["tool"][field] / med["bare"][field]

    add(f"{SECTION_TITLE} (measured {started:%Y-%m-%d %H:%M} UTC)")
    add("")
    add(f"Measured on its own by `bench/run-benchmarks.sh --windows-only`, "
        f"{started:%Y-%m-%d %H:%M} to {finished:%H:%M} (UTC), and spliced into this file; the sections above come "
        f"from their own run. Load average (1, 5, 15 min): {' '.join(loads[0])} at the start, "
        f"{' '.join(loads[-1])} at the end. {wine['wine']}; the i686 build of the `mingw-i686` "
        "preset (Release), as shipped.")
    add("")
    add(f"Two programs ran in {runs} rounds, one run of each per round in an order that alternates "
        "from round to round (after one unmeasured run of each), each started as "
        "`wine <program>.exe` on a private Xvfb (1280x1024x24, no window manager) as in section 1:")
    add("")
    add("- the bare Win32 window, `corvane_bare_win32_window.exe`: one window registered with "
        "`RegisterClassW` and made with `CreateWindowExW`, with the tool's title, fixed single "
        "border and client area (553 x 505 at 206, 111), and a message loop, nothing else;")
    add("- the tool, `corvane-sensors-tool.exe`, with the simulated `Bfb95eg.dll` beside it and "
        "`SensorsUpdateDelay=0`, so nothing connects.")
    add("")
    add("Both ran in the bench's own Wine prefix, whose server (`wineserver -p`) and background "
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
    add("| | " + " | ".join(HEADINGS) + " | Tool / bare |")
    add("|---|---|---|---|")

    def row(label, field, scale, unit, digits):
        cells = [f"{fmt(scale(med[name][field]), digits)} {unit}" for name in NAMES]
        add(f"| {label} | " + " | ".join(cells) + f" | {fmt(ratio(field), 3)} |")
        spans = [f"{fmt(scale(min(wine[name][field])), digits)} – "
                 f"{fmt(scale(max(wine[name][field])), digits)}" for name in NAMES]
        add("| min – max | " + " | ".join(spans) + " | |")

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

    def paired(label, field, unit, digits, target):
        difference = wine[f"tool_minus_bare_{field}"]
        paired_ratio = 1 + difference["median"] / med["bare"][field]
        if target is None:
            target_cell, verdict = "none", ""
        else:
            allowed = (target - 1) * med["bare"][field]
            target_cell = (f"at most {target} (+{fmt(allowed, digits)} {unit})"
                           if field == "startup_ms" else f"(at most {target})")
            verdict = interval_verdict(difference, allowed)
        add(f"| {label} | {difference['median']:+.{digits}f} {unit} | "
            f"{difference['low']:+.{digits}f} to {difference['high']:+.{digits}f} {unit} "
            f"({fmt(difference['coverage'] * 100, 1)} %) | {fmt(ratio(field), 3)} | "
            f"{fmt(paired_ratio, 3)} | {target_cell} | {verdict} |")

    paired("Start-up to mapped", "startup_ms", "ms", 1, STARTUP_RATIO_TARGET)
    paired("CPU time to mapped", "cpu_ms", "ms", 1, STARTUP_RATIO_TARGET)
    paired("Peak working set", "hwm_kb", "kB", 0, None)
    add("")
    add(f"The start-up target (at most {STARTUP_RATIO_TARGET} times the bare window's) is "
        "reported, not enforced.")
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
    add("")

    write_phases(add, wine, med)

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
    bare, tool = phases["bare"], phases["tool"]
    add(f"Where the time goes: {phases['runs']} more runs of each with Wine's DLL loads traced "
        "(`WINEDEBUG=+timestamp,+loaddll`; Wine stamps them in whole ms on the clock the probe "
        "also reads). These runs took "
        f"{fmt(bare['mapped'], 1)} and {fmt(tool['mapped'], 1)} ms to the mapped window, "
        f"against the untraced medians of {fmt(med['bare']['startup_ms'], 1)} and "
        f"{fmt(med['tool']['startup_ms'], 1)} ms: the tracing and the machine's state move the "
        "moments, so read them as proportions. Medians, in ms after the process's start:")
    add("")
    add("| Moment | Bare | Tool | Tool − bare |")
    add("|---|---|---|---|")

    def moment(label, key):
        if key in bare and key in tool:
            add(f"| {label} | {fmt(bare[key], 1)} | {fmt(tool[key], 1)} | "
                f"{tool[key] - bare[key]:+.1f} |")
        elif key in tool:
            add(f"| {label} | — | {fmt(tool[key], 1)} | |")

    moment("the program's image loaded (Wine's own process start before it)", "image")
    moment("the display driver `winex11.drv` loaded (the imported DLLs loaded and initialised "
           "by then)", "driver")
    moment("the simulated `Bfb95eg.dll` loaded (settings and run log done)", "library")
    moment("the window mapped", "mapped")
    add(f"| DLLs loaded by then | {bare['dlls']:.0f} | {tool['dlls']:.0f} | "
        f"{tool['dlls'] - bare['dlls']:+.0f} |")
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
