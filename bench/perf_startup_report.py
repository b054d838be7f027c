"""Section 1 of the report: start-up and peak memory against the floor, a bare Qt window and the
plain-Qt peer."""

import statistics

# The tool against the peer, the same window written straight with the toolkit: what the tool's
# own work (settings, run log, library, platform layer) may add.
STARTUP_RATIO_TARGET = 1.05
MEMORY_RATIO_TARGET = 1.03

NAMES = ("floor", "bare", "peer", "tool")
HEADINGS = ("Floor: Xlib window", "Bare Qt window", "Peer: the window in plain Qt", "Tool")


def fmt(value, digits=2):
    return f"{value:.{digits}f}"


def mib(kb):
    return kb / 1024


def interval_verdict(difference, allowed):
    """The verdict a paired difference's interval allows against the largest difference the
    target allows: met when all of the interval lies within it, missed when all of it lies
    beyond, else the runs do not tell."""
    if difference["high"] <= allowed:
        return "meets the target"
    if difference["low"] > allowed:
        return "**misses the target**"
    return "**not resolved**: the interval holds both"


def write_startup_section(add, startup):
    runs = startup["runs"]
    med = {name: {field: statistics.median(startup[name][field])
                  for field in ("startup_ms", "cpu_ms", "hwm_kb")} for name in NAMES}

    def ratio(field, a, b):
        return med[a][field] / med[b][field]

    add("## 1. Start-up and peak memory against the floor, a bare Qt window and the plain-Qt peer")
    add("")
    add(f"Four programs ran in {runs} rounds, one run of each per round in an order that rotates "
        "from round to round (after one unmeasured run of each), on a private Xvfb (1280x1024x24, "
        "no window manager), platform `xcb`:")
    add("")
    add("- the floor, `corvane_xlib_window`: one window of the tool's size, place and title made "
        "with Xlib alone;")
    add("- the bare Qt window, `corvane_bare_window`: the toolkit's application object and one "
        "empty window of the tool's size and place, which draws no text and so loads no font;")
    add("- the peer, `corvane_peer_window`: the tool's window written straight with Qt widgets, "
        "the same 62 components with the same widget classes, texts, fonts, colours, places, "
        "starting state and first focus, and nothing else (no settings, run log, library or "
        "platform layer): the window a developer would write with Qt;")
    add("- the tool against the simulated library, `SensorsUpdateDelay=0`, so nothing connects.")
    add("")
    add("`corvane_map_probe` starts each program and takes the time from the start of the process "
        "to the X server reporting its window mapped and viewable (MapNotify on the root window, "
        "checked with the window's name), and the CPU time its threads had used by then "
        "(schedstat); 500 ms later it reads the peak resident set (VmHWM from /proc/<pid>/status) "
        "and sends SIGTERM. Medians, with the smallest and largest run:")
    add("")
    add("| | " + " | ".join(HEADINGS) + " | Tool / peer | Tool / bare | Peer / bare |")
    add("|---" * (len(NAMES) + 4) + "|")

    def row(label, field, scale, unit, digits):
        cells = [f"{fmt(scale(med[name][field]), digits)} {unit}" for name in NAMES]
        ratios = [fmt(ratio(field, "tool", "peer"), 3), fmt(ratio(field, "tool", "bare"), 3),
                  fmt(ratio(field, "peer", "bare"), 3)]
        add(f"| {label} | " + " | ".join(cells + ratios) + " |")
        spans = [f"{fmt(scale(min(startup[name][field])), digits)} – "
                 f"{fmt(scale(max(startup[name][field])), digits)}" for name in NAMES]
        add("| min – max | " + " | ".join(spans) + " | | | |")

    row("Start-up to mapped", "startup_ms", lambda v: v, "ms", 1)
    row("CPU time to mapped", "cpu_ms", lambda v: v, "ms", 1)
    row("Peak resident memory", "hwm_kb", mib, "MiB", 2)
    add("")

    add("The tool against the peer, per round (the paired difference tool − peer of the two runs "
        "of one round), with a 95 % interval for the median of the differences (sign test: "
        "order statistics, exact binomial; its exact level in brackets):")
    add("")
    add("| | Tool − peer, median | 95 % interval | Tool / peer: of the medians | Tool / peer: "
        "peer's median plus the paired difference | Target | |")
    add("|---|---|---|---|---|---|---|")
    startup_diff = startup["tool_minus_peer_startup_ms"]
    cpu_diff = startup["tool_minus_peer_cpu_ms"]
    memory_diff = startup["tool_minus_peer_hwm_kb"]
    def paired_ratio(field, difference):
        return 1 + difference["median"] / med["peer"][field]

    def judged(field, difference, target):
        return interval_verdict(difference, (target - 1) * med["peer"][field])

    allowed_ms = (STARTUP_RATIO_TARGET - 1) * med["peer"]["startup_ms"]
    add(f"| Start-up to mapped | {startup_diff['median']:+.1f} ms | {startup_diff['low']:+.1f} to "
        f"{startup_diff['high']:+.1f} ms ({fmt(startup_diff['coverage'] * 100, 1)} %) | "
        f"{fmt(ratio('startup_ms', 'tool', 'peer'), 3)} | "
        f"{fmt(paired_ratio('startup_ms', startup_diff), 3)} | at most {STARTUP_RATIO_TARGET} "
        f"(+{fmt(allowed_ms, 1)} ms) | "
        f"{judged('startup_ms', startup_diff, STARTUP_RATIO_TARGET)} |")
    add(f"| CPU time to mapped | {cpu_diff['median']:+.1f} ms | {cpu_diff['low']:+.1f} to "
        f"{cpu_diff['high']:+.1f} ms ({fmt(cpu_diff['coverage'] * 100, 1)} %) | "
        f"{fmt(ratio('cpu_ms', 'tool', 'peer'), 3)} | {fmt(paired_ratio('cpu_ms', cpu_diff), 3)} "
        f"| (at most {STARTUP_RATIO_TARGET}) | {judged('cpu_ms', cpu_diff, STARTUP_RATIO_TARGET)} |")
    memory_allowed = (MEMORY_RATIO_TARGET - 1) * med["peer"]["hwm_kb"]
    add(f"| Peak resident memory | {memory_diff['median']:+.0f} kB | {memory_diff['low']:+.0f} to "
        f"{memory_diff['high']:+.0f} kB ({fmt(memory_diff['coverage'] * 100, 1)} %) | "
        f"{fmt(ratio('hwm_kb', 'tool', 'peer'), 3)} | {fmt(paired_ratio('hwm_kb', memory_diff), 3)} "
        f"| at most {MEMORY_RATIO_TARGET} (+{memory_allowed:.0f} kB) | "
        f"{judged('hwm_kb', memory_diff, MEMORY_RATIO_TARGET)} |")
    add("")
    add("A ratio of two medians of wall-clock runs moves with whatever else the machine did during "
        "each program's runs; the paired difference compares runs of one round, which share the "
        "machine's state, and its interval says what the runs can tell. The verdict follows the "
        "interval: met when all of it lies within the target, missed when all of it lies beyond.")
    add("")

    add(f"The start-up target allows the tool {fmt(allowed_ms, 1)} ms more than the peer's median. "
        + ("The interval of the paired difference lies within that: the tool meets it beyond "
           "the noise." if startup_diff["high"] <= allowed_ms else
           "The interval of the paired difference reaches beyond that" +
           (", and it also holds differences of zero and below: on this machine's load the "
            "wall clock cannot tell whether the tool meets the target or misses it; the CPU "
            "time and the instruction count below measure the work itself."
            if startup_diff["low"] <= 0 else
            ": the tool is slower than the target allows.")))
    add("")

    instructions = startup.get("instructions")
    if instructions:
        total = {name: instructions[name]["total"] for name in ("bare", "peer", "tool")}
        add(f"Instructions to mapped (callgrind, user space, from the start until the window is "
            f"viewable, one run each; other work on the machine does not move this count): bare "
            f"{total['bare'] / 1e6:.2f} M, peer {total['peer'] / 1e6:.2f} M, tool "
            f"{total['tool'] / 1e6:.2f} M; tool / peer {fmt(total['tool'] / total['peer'], 3)}, "
            f"tool / bare {fmt(total['tool'] / total['bare'], 3)}, peer / bare "
            f"{fmt(total['peer'] / total['bare'], 3)}: the tool's work to its first sight is "
            + ("within" if total["tool"] / total["peer"] <= STARTUP_RATIO_TARGET else
               "**beyond**")
            + f" the start-up target of {STARTUP_RATIO_TARGET} times the peer's. The tool's "
            f"{(total['tool'] - total['peer']) / 1e6:+.2f} M by object file, the largest "
            "differences:")
        add("")
        add("| Object | Tool | Peer | Tool − peer |")
        add("|---|---|---|---|")
        tool_objects = instructions["tool"]["objects"]
        peer_objects = instructions["peer"]["objects"]
        names = sorted(set(tool_objects) | set(peer_objects),
                       key=lambda n: -abs(tool_objects.get(n, 0) - peer_objects.get(n, 0)))
        for name in names[:8]:
            t, p = tool_objects.get(name, 0), peer_objects.get(name, 0)
            add(f"| {name} | {t:,} | {p:,} | {t - p:+,} |")
        add("")
        add("The dynamic loader's share is the symbol lookups for the simulated library and its "
            "55 entry points; the toolkit core's is mostly the platform layer's dynamic "
            "properties (`QObject::setProperty` first searches the class's declared properties "
            "by name), and the C library's the allocations around them. The loader and the C "
            "library also trade work between them from run to run (`strdup` is counted in one "
            "or the other).")
        add("")
    else:
        add("(Instructions to mapped were not counted: valgrind is not installed.)")
        add("")

    sight = startup["first_sight"]
    add(f"Same window: `bench/compare-first-sight.sh` took the tool's first sight and the peer's "
        f"from the screen (553 x 505 at 206, 111, each program alone on the same Xvfb) and "
        f"`compare -metric AE` found {sight['differing']} of {sight['pixels']} pixels different"
        + (" — the peer draws exactly the tool's window." if sight["differing"] == 0 else
           " — **the peer does not draw the tool's window; its figures are not a fair peer's**."))
    add("")
    for name, heading in zip(NAMES, HEADINGS):
        add(f"- {heading}, start-up in ms: "
            + ", ".join(fmt(v, 1) for v in startup[name]["startup_ms"])
            + "; peak memory in MiB: "
            + ", ".join(fmt(mib(v), 2) for v in startup[name]["hwm_kb"])
            + f"; exit codes after SIGTERM: {startup[name]['exit_codes']}.")
    add("")

    memory = startup["memory"]
    add(f"Where the tool's resident memory differs from the peer's, read from /proc/<pid>/smaps "
        f"of one run each once its resident set had stayed unchanged for a second (tool "
        f"{memory['tool_kb']} kB, peer {memory['peer_kb']} kB, difference "
        f"{memory['tool_kb'] - memory['peer_kb']:+d} kB); mappings that differ by 16 kB or more:")
    add("")
    add("| Mapping | Tool | Peer | Tool − peer |")
    add("|---|---|---|---|")
    for entry in memory["rows"]:
        difference = entry["tool_kb"] - entry["peer_kb"]
        if abs(difference) >= 16:
            add(f"| {entry['mapping']} | {entry['tool_kb']} kB | {entry['peer_kb']} kB | "
                f"{difference:+d} kB |")
    add("")
    add("Resident pages of mapped files come in the kernel's fault-around blocks (16 pages), so a "
        "shared library's figure moves by some tens of kB between two runs of the same program; "
        "the tool's own executable, the simulated library and the heap are what the tool adds.")
    add("")
    add("What the tool does beyond the peer: it reads the settings file, empties and writes the "
        "run log, loads the simulated `Bfb95eg.dll` (its code and its scenario state) and looks up "
        "55 entry points, opens the port, and builds the window through the platform layer from "
        "the window's description (a dynamic property per widget for its font face and tab place; "
        "the static texts' and fields' starting texts are set twice, once by the description and "
        "once by the window's starting state). The peer makes the same toolkit calls for the "
        "window itself, so font loading, text layout, the first paint and the X traffic fall "
        "on both alike.")
    add("")
