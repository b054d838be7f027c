"""The rows of the fault matrix: one fault each, with what must hold after the run.

A row's script runs in the test driver; "{dir}" in it stands for the row's scratch folder. Checks
are functions of the finished run that return a list of problems (empty: it holds).

The same rows run against the Linux executable and against the Windows one under Wine. A row that
needs what one of them lacks names it in `needs`; the runner leaves it out there and says why. A
row whose library is a variant runs only where the build made that variant.
"""

import dataclasses
import os
import random
import re
import select
import signal
import stat
import threading
import time

# The simulated phone's block 67 and the ten field texts it shows as.
DEFAULT_BLOCK_HEX = "800c00103c0ffa00ff7f018000012003001e4400"
DEFAULT_WORDS = ["C80", "1000", "F3C", "FA", "7FFF", "8001", "100", "320", "1E00", "44"]
FIELDS = [f"Edit{n}" for n in range(1, 11)]
PHONE_TEXTS = ["MobileSWVerStText", "ProductNameStText", "LanguageGroupStText",
               "MobileHWIdStText", "DescriptionStText", "VBattMiddleStText", "VBattMaxStText",
               "VBattMinStText", "BattTempStText", "EnvTempStText", "VCXOTempStText"]
SENSOR_TEXTS = PHONE_TEXTS[5:]
FAST_PHONE = "service_mode_ms_per_unit=0\n"
CONNECT = "after 0 wait-connected 8000\n"
INFO = "Error: Unable to read Eelite BlockId=67 info"
SIZE = "Error: punBlockSize!=20"
VERSION = "Error: pucVersion!=1"
READ = "Error: Unable to read Eelite BlockId=67"
ERASE = "Error: Unable to erase Eelite block"
READ_FILE = "Error: Read file error"
WRITE_FILE = "Error: Write file error"
# What a start-up failure's box says to check, after the failure's own line (escaped "\n").
# "{library places}" is where the system looks for the library besides the program's folder; the
# runner puts in its own system's words.
WHAT_TO_CHECK = {
    "library": "Check that the phone maker's Bfb95eg.dll lies beside the program or in a "
               "{library places}",
    "port": "Check the port number ComNumber in corvanetool.ini, and that no other program holds "
            "the port.",
    "run log": "Check that the program may create files in the folder it was started in, or name "
               "another run log with LogFile in corvanetool.ini.",
}


def startup_box(line, what):
    return [line + "\\n" + WHAT_TO_CHECK[what]]


def refusal(*fields):
    """The box that refuses editor fields holding no clean word; fields as (offset label, text)."""
    names = [f'{label} "{text}"' for label, text in fields]
    listed = names[0] if len(names) == 1 else ", ".join(names[:-1]) + " and " + names[-1]
    verb = "holds" if len(names) == 1 else "hold"
    return (f"Error: {listed} {verb} no 16-bit hexadecimal word, so nothing was written; a field "
            "may hold only one to four hexadecimal digits (0-9, A-F), optionally after 0x.")


@dataclasses.dataclass
class Row:
    name: str
    scenario: str = ""
    script: str = "after 1500 close\n"
    settings: bytes = b"[Common]\nSensorsUpdateDelay=1\n"
    files: dict = dataclasses.field(default_factory=dict)  # name -> bytes, None: a folder
    library: str = "sim"  # "sim", "missing" or a folder under <build>/variants
    needs: tuple = ()  # what the system must offer: "signals" (POSIX), "message loop" (Windows)
    exit_code: int = 0
    messages: list = None  # the exact message boxes; None: not checked here
    checks: list = dataclasses.field(default_factory=list)
    signals: list = dataclasses.field(default_factory=list)  # (seconds after the start, signal)
    timeout: float = 25
    image: bool = True  # the phone's block lives in {dir}/phone.img
    # Called with the row's folder before the start, to make what plain files cannot be; returns
    # None or a function that the runner calls once the run has ended.
    setup: object = None
    ignored_signals: tuple = ()  # ignored by whoever starts the tool, as a script's job has them

    def settings_bytes(self):
        return self.settings

    def full_scenario(self, folder, native=lambda path: path):
        """`native` turns a path into the form the program under test understands."""
        image = f"eelite_image={native(os.path.join(folder, 'phone.img'))}\n" if self.image else ""
        fast = "" if "service_mode_ms_per_unit" in self.scenario else FAST_PHONE
        return fast + image + self.scenario


# ---- checks -------------------------------------------------------------------------------


def log_is(lines):
    return lambda run: [] if run.log == lines else [f"run log {run.log}, expected {lines}"]


def log_ends_with(pattern):
    def check(run):
        last = run.log[-1] if run.log else ""
        return [] if re.fullmatch(pattern, last) else [f"last run-log line {last!r}"]
    return check


def no_calls(*entry_points):
    def check(run):
        return [f"{name} was called" for name in entry_points if run.calls(name)]
    return check


def no_journal(run):
    return [f"the library was used: {run.journal[0]}"] if run.journal else []


def texts(**expected):
    """Texts of the last snapshot; a value is the exact text or a predicate."""
    def check(run):
        shot = run.last_snapshot()
        if not shot:
            return ["no snapshot"]
        problems = []
        for name, want in expected.items():
            have = shot.get(name)
            ok = want(have) if callable(want) else have == want
            if not ok:
                problems.append(f"{name}={have!r}")
        return problems
    return check


def fields_are(words):
    return texts(**dict(zip(FIELDS, words)))


def bounded(limit, empty=False):
    """A text of 1 (0 when `empty`) to `limit` characters, valid UTF-8 (no replacement character)."""
    return lambda text: (text is not None and (empty or text) and len(text) <= limit
                         and "\ufffd" not in text)


def identity_lines_bounded(run):
    identity = run.log[3:7]
    if len(identity) != 4 or any(not 0 < len(line) <= 256 for line in identity):
        return [f"identity lines of lengths {[len(line) for line in identity]}"]
    return []


def phone_block(*allowed):
    """The block 67 the simulator keeps in its image file is one of `allowed` (hex or erased)."""
    def check(run):
        try:
            with open(run.path("phone.img")) as file:
                block = [line for line in file if line.startswith("block=")][0].strip()[6:]
        except (FileNotFoundError, IndexError):
            block = DEFAULT_BLOCK_HEX  # never written: the scenario's block
        return [] if block in allowed else [f"phone block {block}, expected one of {allowed}"]
    return check


def file_holds(name, content):
    def check(run):
        try:
            with open(run.path(name), "rb") as file:
                data = file.read()
        except OSError as error:
            return [f"{name}: {error}"]
        return [] if data == content else [f"{name} holds {data.hex()}, expected {content.hex()}"]
    return check


def missing(name):
    return lambda run: [f"{name} exists"] if os.path.exists(run.path(name)) else []


def dev_full_intact(run):
    mode = os.stat("/dev/full").st_mode
    return [] if stat.S_ISCHR(mode) else ["/dev/full is no longer a device"]


def is_write_failure(message):
    """The failed write's wording is the product's own; it begins with "Error: "."""
    return (message.startswith("Error: ") and not message.startswith(BACKUP_FAILURE_START)
            and message not in (INFO, SIZE, VERSION, READ, ERASE, READ_FILE, WRITE_FILE))


def messages_among(*allowed, write_failure=False):
    def check(run):
        extra = [m for m in run.messages
                 if m not in allowed and not (write_failure and is_write_failure(m))]
        return [f"unexpected messages {extra}"] if extra else []
    return check


def messages_include(predicate, what):
    """The fault the row provokes showed at least once (the flaky timeline is seeded)."""
    return lambda run: [] if any(predicate(m) for m in run.messages) else [f"no {what} message"]


def calls_at_least(entry_point, count):
    def check(run):
        have = len(run.calls(entry_point))
        return [] if have >= count else [f"{entry_point} called {have} times, expected >= {count}"]
    return check


def pings_per_worker(count):
    """Every worker that reached the line settings pinged exactly `count` times before the next
    service-mode attempt (the last worker may have been stopped early by the close)."""
    def check(run):
        runs, current = [], None
        for line in run.journal:
            name = line.split(" ")[1] if " " in line else ""
            if name == "WComConfigure":
                current = 0
            elif name == "WPingMobile" and current is not None:
                current += 1
            elif name == "WInitServiceMode" and current is not None:
                runs.append(current)
                current = None
        if not runs:
            return ["no worker finished its pings"]
        wrong = [n for n in runs if n != count]
        return [f"pings per worker {runs}, expected {count} each"] if wrong else []
    return check


def journal_call(entry_point, arguments):
    """The first call of the entry point had exactly these arguments."""
    def check(run):
        calls = run.calls(entry_point)
        if not calls:
            return [f"{entry_point} was never called"]
        have = " ".join(calls[0].split(" ")[2:]).split(" -> ")[0]
        return [] if have == arguments else [f"{entry_point} called with {have!r}, not {arguments!r}"]
    return check


def ended_within(seconds):
    return lambda run: [] if run.seconds <= seconds else [f"took {run.seconds:.1f} s"]


def lasted_at_least(seconds):
    return lambda run: [] if run.seconds >= seconds else [f"ended after {run.seconds:.1f} s"]


def journal_ends_with(pattern):
    def check(run):
        last = run.journal[-1] if run.journal else ""
        return [] if re.fullmatch(pattern, last) else [f"last journal line {last!r}"]
    return check


def stderr_says(text):
    return lambda run: [] if text in run.stderr else [f"standard error does not say {text!r}"]


BLOCK_CALLS = ("WGiveEeliteBlockVersionAndSize", "WReadEeliteBlock", "WDeleteEeliteDataBlock",
               "WWriteEeliteBlock")


def block_calls_are(*names):
    """The block operations in the journal, in order."""
    def check(run):
        calls = [line.split(" ")[1] for line in run.journal
                 if line.split(" ")[1:2] and line.split(" ")[1] in BLOCK_CALLS]
        return [] if calls == list(names) else [f"block calls {calls}, expected {list(names)}"]
    return check


def write_failure_message(run):
    if len(run.messages) != 1 or not is_write_failure(run.messages[0]):
        return [f"messages {run.messages}, expected one write failure"]
    return []


def starts_with_default_settings(run):
    return [] if run.log[:2] == ["Using ComPort 1", "BaudRate 57600"] else [
        f"run log begins {run.log[:2]}"]


def lasted_at_least(seconds):
    return lambda run: [] if run.seconds >= seconds else [f"ended after {run.seconds:.1f} s"]


def run_log_box_then(path, reason, *messages):
    """One box that says the run log at `path` (a pattern) cannot be written for `reason`, then
    the row's other messages: later failed writes show no box of their own."""
    box = re.compile(f'Error: cannot write the run log "{path}": {re.escape(reason)}\\. The tool '
                     "goes on, but lines of this run may be missing from the log\\.")
    def check(run):
        if (len(run.messages) == len(messages) + 1 and box.fullmatch(run.messages[0])
                and run.messages[1:] == list(messages)):
            return []
        return [f"messages {run.messages}"]
    return check


def supported_mobiles_logged(entries, name_length):
    """The run log lists `entries` supported mobiles, each name of `name_length` characters."""
    def check(run):
        lines = [line for line in run.log if line.startswith("HWId: ")]
        names = {len(line.split(", ", 1)[1]) for line in lines}
        if len(lines) != entries or names != {name_length}:
            return [f"{len(lines)} HWId lines, names of lengths {sorted(names)}"]
        return []
    return check


# ---- inputs -------------------------------------------------------------------------------


def make_fifo(name):
    """A FIFO in place of the row's file `name`, which nothing else opens."""
    def setup(folder):
        path = os.path.join(folder, name)
        if os.path.lexists(path):
            os.remove(path)
        os.mkfifo(path)
    return setup


def link_to(name, target):
    def setup(folder):
        path = os.path.join(folder, name)
        if os.path.lexists(path):
            os.remove(path)
        os.symlink(target, path)
    return setup


def fifo_read_until(name, text):
    """A FIFO `name` that the runner reads until `text` has come through it, then closes: a pipe
    whose reader goes away while the tool runs."""
    def setup(folder):
        path = os.path.join(folder, name)
        os.mkfifo(path)
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)  # open before the tool's writer comes

        def read():
            seen, deadline = b"", time.monotonic() + 20
            while text not in seen and time.monotonic() < deadline:
                select.select([fd], [], [], 0.1)
                try:
                    got = os.read(fd, 4096)
                except BlockingIOError:
                    got = b""
                if not got:
                    time.sleep(0.02)  # no writer yet, or nothing new
                seen += got
            os.close(fd)

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        return lambda: reader.join(timeout=25)
    return setup


def terminal(name, stopped=False):
    """A terminal, the slave of a new pseudo-terminal, linked as `name`: nothing is ever typed on
    it, so a read waits for ever. `stopped`: its output stopped (XOFF typed), as a serial line
    whose flow control holds, so a write waits for ever."""
    def setup(folder):
        master, slave = os.openpty()
        os.symlink(os.ttyname(slave), os.path.join(folder, name))
        if stopped:
            os.write(master, b"\x13")

        def cleanup():
            os.close(slave)
            os.close(master)
        return cleanup
    return setup



BLOCK_FILE = bytes(range(1, 21))
BLOCK_FILE_WORDS = ["201", "403", "605", "807", "A09", "C0B", "E0D", "100F", "1211", "1413"]
SNAP = "after 300 snapshot {dir}/snap.txt\n"


def garbage_settings():
    generator = random.Random(1234)
    return bytes(generator.randrange(256) for _ in range(65536))


def long_line_settings():
    line = b"[" + b"x" * 4998 + b"=\n"
    return line * 2100  # about 10.5 MB


def read_file_row(name, content, messages, words):
    files = {} if content is False else {"in.blk": content}
    return Row(f"Read File: {name}", scenario="present=0\n", files=files, messages=messages,
               script="dialog {dir}/in.blk\nafter 300 click Button5\n" + SNAP + "after 0 close\n",
               checks=[fields_are(words)])


# What the simulated phone identifies as, by default.
IDENTITY_TEXTS = {"MobileSWVerStText": "21", "ProductNameStText": "SIMPHONE S2P",
                  "LanguageGroupStText": "EU-WEST", "MobileHWIdStText": "0x5f3a21c4",
                  "DescriptionStText": "28, Simphone S2 Plus"}


def write_and_read_back_row(name, library="sim", identity=None):
    """Connects, writes an edited block to the phone and reads it back into the editor."""
    checks = [phone_block("4a1c" + DEFAULT_BLOCK_HEX[4:36] + "ffff"),
              texts(Edit1="1C4A", Edit10="FFFF", **(identity or {}))]
    if identity:
        checks.append(journal_call("WComOpen", "0 57600"))
    return Row(name, library=library, messages=[],
               script=CONNECT + "after 0 set Edit1 1c4a\nafter 0 set Edit10 ffff\n"
                      "after 0 click WriteButton\nafter 0 set Edit1 0\nafter 0 click ReadButton\n"
                      + SNAP + "after 0 close\n", checks=checks)


def block_failure_row(name, scenario, messages, *extra_checks, clicks=("ReadButton",
                                                                       "WriteButton")):
    script = CONNECT + "".join(f"after 100 click {button}\n" for button in clicks)
    return Row(f"phone: {name}", scenario=scenario, messages=messages,
               script=script + SNAP + "after 0 close\n", checks=list(extra_checks))


# ---- libraries with old manners, and libraries that cannot be loaded ---------------------


def program_folders(run, library):
    """Patterns of the folder searched first in a row of `library`: the folder of the program the
    runner started (a copy beside the library, or alone), as Linux and as Wine name it, or on
    Linux the library's folder, which the runner puts first in LD_LIBRARY_PATH."""
    folder = os.path.join(os.path.dirname(run.folder),
                          "lone" if library == "missing" else "with-" + library)
    return [re.escape(folder), re.escape("Z:" + folder.replace("/", "\\")),
            ".*" + re.escape("/variants/" + library)]


# The box of a library that cannot be loaded, by kind: why, in our words for the kind and with the
# system's own code and words in parentheses, and what to check; between them the folder searched
# first. Patterns that hold for Linux and for Windows.
PLACES = r"(named in LD_LIBRARY_PATH|on the PATH)"
LOAD_FAILURES = {
    "not found": (
        r"Bfb95eg\.dll was found neither beside the program nor in a folder " + PLACES
        + r" \((Windows error 126: .+|Bfb95eg\.dll: cannot open shared object file: .+)\)\.",
        r"Check that the phone maker's Bfb95eg\.dll lies beside the program or in a folder "
        + PLACES + r"\."),
    "needs a missing library": (
        r"Bfb95eg\.dll was found( \(.+Bfb95eg\.dll\))?, but one of the (DLLs|libraries) it needs "
        r"is missing \((Windows error 126: .+|libcorvane-absent\.so\.1: cannot open shared object "
        r"file: .+)\)\.",
        r"Check that the (DLLs|libraries) it needs \(the phone maker's installation names them\) "
        r"lie beside the program or in a folder " + PLACES + r"\."),
    "other word size": (
        r"Bfb95eg\.dll was found \(.+Bfb95eg\.dll\), but it is not a (32|64)-bit Windows library"
        r"(; it may be a 64-bit build)? \(Windows error 193: .+\)\.",
        r"Use the (32|64)-bit Windows build of the phone maker's Bfb95eg\.dll: this program is a "
        r"(32|64)-bit Windows program\."),
}


def unescaped(message):
    """A message as the box showed it (the driver writes a backslash doubled, a line end as a
    backslash and n)."""
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r"}.get(m.group(1), m.group(1)), message)


def load_failure_box(kind, library):
    """The one message is the box of a library that cannot be loaded, of this kind."""
    def check(run):
        if len(run.messages) != 1:
            return [f"messages {run.messages}, expected one box"]
        lines = unescaped(run.messages[0]).split("\n")
        why, what_to_check = LOAD_FAILURES[kind]
        expected = ["Error: failure to load Bfb95eg\\.dll", why,
                    "The folder searched first: (" + "|".join(program_folders(run, library)) + ")",
                    what_to_check]
        if len(lines) != len(expected) or not all(
                re.fullmatch(pattern, line) for pattern, line in zip(expected, lines)):
            return [f"box {lines}, expected lines matching {expected}"]
        return []
    return check


# Sensor values just above or below the middle between two texts, so that arithmetic that rounds
# otherwise than to the nearest double shows another text; and the texts they must show.
OLD_MANNERS_SENSORS = ("vbatt_middle=3.806\nvbatt_max=4.1949999\nvbatt_min=3.4050001\n"
                       "batt_temp=25.455\nenv_temp=-7.1250001\nvcxo_temp=41.005\n")
OLD_MANNERS_SENSOR_TEXTS = {"VBattMiddleStText": "3.81 V", "VBattMaxStText": "4.19 V",
                            "VBattMinStText": "3.41 V", "BattTempStText": "25.45 \u00b0C",
                            "EnvTempStText": "-7.13 \u00b0C", "VCXOTempStText": "41.01 \u00b0C"}


def old_manners_row(name, library):
    """Connects, identifies, polls the sensors for two ticks, writes an edited block and reads it
    back: everything must come out as with the well-mannered library (whose row runs too)."""
    return Row(name, library=library, messages=[], scenario=OLD_MANNERS_SENSORS,
               script=CONNECT + "after 2300 set Edit1 1c4a\nafter 0 set Edit10 ffff\n"
                      "after 0 click WriteButton\nafter 0 set Edit1 0\nafter 0 click ReadButton\n"
                      + SNAP + "after 0 close\n",
               checks=[phone_block("4a1c" + DEFAULT_BLOCK_HEX[4:36] + "ffff"),
                       texts(Edit1="1C4A", Edit10="FFFF", **IDENTITY_TEXTS,
                             **OLD_MANNERS_SENSOR_TEXTS),
                       calls_at_least("WGetSensorData", 2), journal_call("WComOpen", "0 57600")])


def unloadable_row(name, library, kind):
    return Row(name, library=library, exit_code=1, image=False,
               checks=[log_is(["Using ComPort 1", "BaudRate 57600",
                               "Error: failure to load Bfb95eg.dll"]),
                       no_journal, load_failure_box(kind, library)])


ROWS = [
    # Start-up failures: exit code 1, the run-log line, no window.
    Row("library missing", library="missing", exit_code=1,
        checks=[log_is(["Using ComPort 1", "BaudRate 57600", "Error: failure to load Bfb95eg.dll"]),
                no_journal, load_failure_box("not found", "missing")]),
    Row("entry point WComParity missing", library="no-WComParity", exit_code=1,
        messages=startup_box("Error: failure to use Bfb95eg.dll:WComParity", "library"),
        checks=[log_is(["Using ComPort 1", "BaudRate 57600",
                        "Error: failure to use Bfb95eg.dll:WComParity"]), no_journal]),
    Row("two entry points missing: first named", library="no-WComParity-WPingMobile",
        exit_code=1, checks=[log_ends_with(r"Error: failure to use Bfb95eg\.dll:WPingMobile")]),
    Row("port cannot be opened", exit_code=1,
        scenario="open_error_code=2\nopen_error_text=Port COM1 is busy\n",
        messages=startup_box("BFB-Error: Port COM1 is busy (2)", "port"),
        checks=[log_ends_with(r"BFB-Error: Port COM1 is busy \(2\)"),
                no_calls("WComClose", "WComStartDebugging", "WInitServiceMode")]),
    Row("port error text unterminated", exit_code=1,
        scenario="open_error_code=7\nerror_text_unterminated=1\n",
        checks=[log_ends_with(r"BFB-Error: [^\x00]{0,256} \(7\)")]),
    Row("run log cannot be opened", exit_code=1,
        settings=b"[Debug]\nLogFile=none/out.log\n",
        messages=startup_box('Error: cannot open the run log "none/out.log": No such file or '
                             'directory', "run log"),
        checks=[no_journal, missing("none")]),
    Row("trace file cannot be created", messages=[],
        settings=b"[Common]\nSensorsUpdateDelay=1\n[Debug]\nDoTrace=Yes\nTraceFile=none/t.log\n",
        checks=[calls_at_least("WComStartDebugging", 1),
                lambda run: [] if len(run.journal) > 1 and " WComSopDebugging " in run.journal[-2]
                else ["the trace is not stopped right before WComClose"]]),
    # Texts the library returns without a terminator, or longer than the window holds.
    Row("identity texts unterminated", scenario="identity_unterminated=1\n",
        checks=[identity_lines_bounded]),
    Row("record texts unterminated", scenario="mobile_info_unterminated=1\n",
        script=CONNECT + SNAP + "after 0 close\n", messages=[],
        checks=[texts(LanguageGroupStText=bounded(16), ProductNameStText=bounded(19)),
                fields_are(DEFAULT_WORDS)]),
    Row("sensor values NaN, infinite, 1e300, 5e249",
        scenario="vbatt_middle=nan\nvbatt_max=inf\nvbatt_min=-inf\nbatt_temp=1e300\n"
                 "env_temp=5e249\nvcxo_temp=-1e300\n",
        script=CONNECT + "after 2200 snapshot {dir}/snap.txt\nafter 0 close\n", messages=[],
        checks=[texts(**{name: bounded(255) for name in SENSOR_TEXTS})]),
    Row("model name of 300 characters", scenario="supported_mobiles=28:" + "M" * 300 + "\n",
        script=CONNECT + SNAP + "after 0 close\n", messages=[],
        checks=[texts(DescriptionStText=lambda t: bounded(256)(t) and t.startswith("28, MMM"))]),
    Row("hardware id not in the list", scenario="hardware_id=99\n",
        script=CONNECT + SNAP + "after 0 close\n", messages=[],
        checks=[texts(DescriptionStText=lambda t: t in ("", "--") or t.startswith("99")),
                fields_are(DEFAULT_WORDS)]),
    Row("identification reads fail",
        scenario="fail.WGetHardwareIdentification=1\nfail.WGetMobileInformation=1\n"
                 "fail.WGetFlashSerialNumber=1\n",
        script=CONNECT + SNAP + "after 0 close\n", messages=[],
        checks=[texts(MobileSWVerStText=lambda t: re.fullmatch(r"[0-9a-f]{1,2}|--", t or "x"),
                      MobileHWIdStText=lambda t: re.fullmatch(r"0x[0-9a-f]{1,8}|0|--", t or "x"),
                      LanguageGroupStText=lambda t: t in ("", "--"),
                      ProductNameStText=lambda t: t in ("", "--"),
                      DescriptionStText=bounded(256)),
                fields_are(DEFAULT_WORDS)]),
    # The phone going away.
    Row("phone that never answers a ping", scenario="pings_before_answer=never\n",
        script="after 7000 close\n", messages=[],
        checks=[pings_per_worker(5), no_calls("WGetHardwareIdentification")]),
    Row("phone lost between ticks", scenario="pings_after_connect=1\n",
        script=CONNECT + "after 3200 snapshot {dir}/snap.txt\nafter 0 close\n", messages=[],
        checks=[texts(**{name: "--" for name in PHONE_TEXTS},
                      **{"ReadButton.enabled": "0", "WriteButton.enabled": "0"},
                      ActiveLabel=lambda t: t.endswith("(hidden)"))]),
    Row("phone lost and back", scenario="pings_after_connect=1\ngone_for_ms=800\n",
        script="after 7000 close\n", messages=[],
        checks=[calls_at_least("WGetFlashSerialNumber", 2)]),
    Row("phone lost during the identification",
        scenario="flaky_seed=7\nflaky_mean_up_ms=500\nflaky_mean_down_ms=300\n"
                 "latency.WGetHardwareIdentification=150\nlatency.WGetMobileInformation=150\n"
                 "latency.WGetFlashSerialNumber=150\n",
        script="after 6000 snapshot {dir}/snap.txt\nafter 0 close\n",
        checks=[messages_among(INFO, READ),
                texts(**{name: bounded(256, empty=True) for name in PHONE_TEXTS[:5]})]),
    Row("phone lost during a block read",
        scenario="flaky_seed=11\nflaky_mean_up_ms=1500\nflaky_mean_down_ms=500\n"
                 "latency.WReadEeliteBlock=900\n",
        script="".join("after 300 click ReadButton\n" for _ in range(12)) + "after 0 close\n",
        checks=[messages_among(INFO, READ),
                messages_include(lambda m: m == READ, "block read failure")]),
    # The phone comes and goes (a seeded timeline, but in wall-clock time, so where the writes fall
    # in it depends on the machine's pace): whatever each write meets, only its own failures show
    # and the phone holds one of the blocks it was given.
    Row("phone coming and going during writes",
        scenario="flaky_seed=5\nflaky_mean_up_ms=1500\nflaky_mean_down_ms=500\n"
                 "latency.WWriteEeliteBlock=900\n",
        script=CONNECT + "after 0 set Edit1 ABCD\n"
               + "".join("after 300 click WriteButton\n" for _ in range(16)) + "after 0 close\n",
        checks=[messages_among(INFO, READ, ERASE, write_failure=True),
                phone_block(DEFAULT_BLOCK_HEX, "erased", "cdab" + DEFAULT_BLOCK_HEX[4:])]),
    # The phone lost between the erase and the write, at the same point on every run: the write's
    # failure is shown and logged, the phone is left without its block.
    Row("phone lost during a write after the erase",
        scenario="gone_after.WDeleteEeliteDataBlock=1\n",
        script=CONNECT + "after 0 set Edit1 ABCD\nafter 0 click WriteButton\n" + SNAP
               + "after 0 close\n",
        checks=[write_failure_message, phone_block("erased"), fields_are(["ABCD"] + DEFAULT_WORDS[1:]),
                block_calls_are("WGiveEeliteBlockVersionAndSize", "WReadEeliteBlock",
                                "WGiveEeliteBlockVersionAndSize", "WReadEeliteBlock",
                                "WDeleteEeliteDataBlock", "WWriteEeliteBlock")]),
    Row("close while a service-mode attempt runs",
        scenario="present=0\nservice_mode_ms_per_unit=100\n",
        script="after 2500 close\n", messages=[], checks=[ended_within(6)]),
    Row("SIGTERM while connected", script=CONNECT, signals=[(2.5, signal.SIGTERM)], messages=[],
        needs=("signals",)),
    Row("SIGHUP while connected (the terminal went away)", script=CONNECT,
        signals=[(2.5, signal.SIGHUP)], messages=[], needs=("signals",)),
    Row("SIGINT, then SIGHUP, during a service-mode attempt",
        scenario="present=0\nservice_mode_ms_per_unit=100\n", script="",
        signals=[(2.0, signal.SIGINT), (2.2, signal.SIGHUP)], messages=[], needs=("signals",),
        checks=[ended_within(6), calls_at_least("WInitServiceMode", 1)]),
    Row("clicks during the identification",
        scenario="latency.WGetMobileInformation=1200\nlatency.WGetFlashSerialNumber=400\n",
        script="after 1100 click ReadButton\n"
               + "".join("after 150 click ReadButton\nafter 50 click WriteButton\n"
                         for _ in range(10)) + "after 500 close\n",
        checks=[messages_among()]),
    # Each failure of a block transfer: message, run-log line (common check), phone untouched.
    block_failure_row("version read fails", "fail.WGiveEeliteBlockVersionAndSize=1\n",
                      [INFO] * 3, no_calls("WReadEeliteBlock", "WDeleteEeliteDataBlock"),
                      fields_are(["0"] * 10)),
    block_failure_row("block size 24", "block_size=24\n", [SIZE] * 3,
                      no_calls("WReadEeliteBlock", "WDeleteEeliteDataBlock"), fields_are(["0"] * 10)),
    block_failure_row("block version 2", "block_version=2\n", [VERSION] * 3,
                      no_calls("WReadEeliteBlock", "WDeleteEeliteDataBlock")),
    block_failure_row("size 24 and version 2", "block_size=24\nblock_version=2\n", [SIZE] * 3),
    block_failure_row("block read fails", "fail.WReadEeliteBlock=1\n", [READ] * 2,
                      fields_are(["0"] * 10), clicks=("ReadButton",)),
    block_failure_row("erase fails", "fail.WDeleteEeliteDataBlock=1\n", [ERASE],
                      no_calls("WWriteEeliteBlock"), phone_block(DEFAULT_BLOCK_HEX),
                      clicks=("WriteButton",)),
    block_failure_row("write fails after the erase", "fail.WWriteEeliteBlock=1\n", None,
                      write_failure_message, phone_block(DEFAULT_BLOCK_HEX, "erased"),
                      fields_are(DEFAULT_WORDS), clicks=("WriteButton",)),
    write_and_read_back_row("edited block written and read back"),
    # The i686 Windows library as other makers' builds export it: every entry point must still get
    # its arguments and give back its results (identity texts, the block both ways).
    write_and_read_back_row("library of __cdecl entry points", "cdecl", IDENTITY_TEXTS),
    write_and_read_back_row("library exporting decorated names only", "decorated",
                            IDENTITY_TEXTS),
    # Typing mistakes in the editor never reach the phone or a file.
    Row("typing mistakes refused before Write Phone",
        messages=[refusal(("0004:", "xyz"), ("0012:", "-1"))],
        script=CONNECT + "after 0 set Edit3 xyz\nafter 0 set Edit10 -1\n"
               "after 0 click WriteButton\n" + SNAP + "after 0 close\n",
        checks=[phone_block(DEFAULT_BLOCK_HEX), no_calls("WDeleteEeliteDataBlock",
                                                         "WWriteEeliteBlock"),
                texts(Edit3="xyz", Edit10="-1", Edit1=DEFAULT_WORDS[0])]),
    Row("typing mistake refused before Write File", scenario="present=0\n",
        files={"out.blk": b"\x55" * 20}, messages=[refusal(("0000:", "12G4"))],
        script="dialog {dir}/out.blk\nafter 300 set Edit1 12G4\nafter 0 click WriteFileButton\n"
               + SNAP + "after 0 close\n",
        checks=[file_holds("out.blk", b"\x55" * 20), texts(Edit1="12G4")]),
    # Block files, with no phone.
    read_file_row("20 bytes", BLOCK_FILE, [], BLOCK_FILE_WORDS),
    read_file_row("25 bytes", BLOCK_FILE + b"\xff" * 5, [], BLOCK_FILE_WORDS),
    read_file_row("19 bytes", BLOCK_FILE[:19], [READ_FILE], ["0"] * 10),
    read_file_row("empty", b"", [READ_FILE], ["0"] * 10),
    read_file_row("missing", False, [READ_FILE], ["0"] * 10),
    read_file_row("a folder (unreadable)", None, [READ_FILE], ["0"] * 10),
    Row("Write File: /dev/full", scenario="present=0\n", messages=[WRITE_FILE],
        script="dialog /dev/full\nafter 300 click WriteFileButton\nafter 0 close\n",
        checks=[dev_full_intact]),
    Row("Write File: missing folder", scenario="present=0\n", messages=[WRITE_FILE],
        script="dialog {dir}/none/out.blk\nafter 300 click WriteFileButton\nafter 0 close\n",
        checks=[missing("none")]),
    Row("Write File: over a longer file", scenario="present=0\n", messages=[],
        files={"out.blk": b"\x55" * 100},
        script="dialog {dir}/out.blk\nafter 300 set Edit2 0x1a\nafter 0 click WriteFileButton\n"
               "after 0 close\n",
        checks=[file_holds("out.blk", bytes(2) + b"\x1a" + bytes(17))]),
    Row("file dialogs cancelled", scenario="present=0\n", messages=[],
        files={"out.blk": b"\x55" * 3},
        script="dialog cancel\ndialog cancel\nafter 300 click Button5\n"
               "after 0 click WriteFileButton\n" + SNAP + "after 0 close\n",
        checks=[file_holds("out.blk", b"\x55" * 3), fields_are(["0"] * 10)]),
    # The driver itself: a script it cannot follow ends the run at once instead of idling.
    Row("test driver: bad script line", script="after soon click ReadButton\n", messages=[],
        checks=[ended_within(5),
                lambda run: [] if "script line 1" in run.stderr else ["no script error shown"]]),
    # Settings files that are no settings files.
    Row("settings keys in other capitals are not found",
        settings=b"[Common]\ncomnumber=3\nBaudrate=9600\nSensorsUpdateDelay=1\n", messages=[],
        checks=[lambda run: [] if run.log[:2] == ["Using ComPort 1", "BaudRate 57600"]
                else [f"run log begins {run.log[:2]}"], journal_call("WComOpen", "0 57600")]),
    Row("settings file of binary garbage", settings=garbage_settings(), messages=[],
        checks=[lambda run: [] if run.log[:2] == ["Using ComPort 1", "BaudRate 57600"]
                else [f"run log begins {run.log[:2]}"]]),
    Row("settings file of 10 MB long lines", settings=long_line_settings(), messages=[],
        checks=[lambda run: [] if run.log[:2] == ["Using ComPort 1", "BaudRate 57600"]
                else [f"run log begins {run.log[:2]}"], ended_within(12)]),
    # Files that are no plain files: none may freeze the tool.
    Row("settings file is a FIFO", setup=make_fifo("corvanetool.ini"), messages=[], timeout=10,
        checks=[starts_with_default_settings]),
    Row("settings file is /dev/zero", setup=link_to("corvanetool.ini", "/dev/zero"), messages=[],
        timeout=10, checks=[starts_with_default_settings]),
    Row("SIGTERM during a start-up with a FIFO as settings file", setup=make_fifo("corvanetool.ini"),
        script="", signals=[(1.5, signal.SIGTERM)], messages=[], needs=("signals",), timeout=10,
        checks=[starts_with_default_settings]),
    Row("run log is a FIFO no one reads", settings=b"[Debug]\nLogFile=log.fifo\n",
        setup=make_fifo("log.fifo"), exit_code=1, timeout=10,
        messages=startup_box('Error: cannot open the run log "log.fifo": No such device or address',
                             "run log"),
        checks=[no_journal]),
    Row("run log is /dev/null", settings=b"[Common]\nSensorsUpdateDelay=1\n[Debug]\nLogFile=/dev/null\n",
        script=CONNECT + "after 0 close\n", messages=[]),
    Row("run log on /dev/full", scenario="fail.WReadEeliteBlock=1\n",
        settings=b"[Common]\nSensorsUpdateDelay=1\n[Debug]\nLogFile=/dev/full\n",
        script=CONNECT + "after 100 click ReadButton\nafter 300 close\n",
        checks=[run_log_box_then(r"(/dev/full|Z:\\\\dev\\\\full)", "No space left on device", READ, READ)]),
    Row("run log is a FIFO whose reader goes away", scenario="fail.WReadEeliteBlock=1\n",
        settings=b"[Common]\nSensorsUpdateDelay=1\n[Debug]\nLogFile=log.fifo\n",
        setup=fifo_read_until("log.fifo", b"Supported Mobiles:"), needs=("signals",),
        script=CONNECT + "after 300 close\n",
        checks=[run_log_box_then(r".*/log\.fifo", "Broken pipe", READ)]),
    Row("SIGINT and SIGHUP ignored by whoever started the tool stay ignored",
        ignored_signals=(signal.SIGINT, signal.SIGHUP),
        signals=[(2.0, signal.SIGINT), (2.3, signal.SIGHUP)], script="after 3500 close\n",
        messages=[], needs=("signals",), checks=[lasted_at_least(3.4)]),
    Row("Read File: a terminal", scenario="present=0\n", setup=terminal("tty.blk"), timeout=10,
        messages=[READ_FILE],
        script="dialog {dir}/tty.blk\nafter 300 click Button5\n" + SNAP + "after 0 close\n",
        checks=[fields_are(["0"] * 10)]),
    Row("Write File: a terminal whose output is stopped", scenario="present=0\n",
        setup=terminal("tty.blk", stopped=True), timeout=10, messages=[WRITE_FILE],
        script="dialog {dir}/tty.blk\nafter 300 click WriteFileButton\nafter 0 close\n",
        checks=[ended_within(6)]),
    # A library whose list of supported mobiles has no end, nor its names their zeros: each is
    # directly followed by memory that no one may read.
    Row("supported mobiles and their names without their ends",
        scenario="supported_mobiles_without_end=5000\nmodel_names_without_end=1\nhardware_id=99\n",
        script=CONNECT + SNAP + "after 0 close\n", messages=[],
        checks=[supported_mobiles_logged(4096, 256),
                texts(DescriptionStText=lambda t: t == "99, unknown model")]),
    # The settings file's bytes are in the system's code page on Windows (0xF6 is "\u00f6" in 1252).
    Row("run log named in the ANSI code page cannot be opened", exit_code=1,
        settings=b"[Debug]\nLogFile=n\xf6/x.log\n", needs=("ansi code page",),
        messages=startup_box('Error: cannot open the run log "n\u00f6/x.log": No such file or '
                             'directory', "run log"),
        checks=[no_journal]),
]


# ---- copies of the phone's block, kept before Write Phone erases it ----------------------------

DEFAULT_BLOCK = bytes.fromhex(DEFAULT_BLOCK_HEX)
EDITED_BLOCK_HEX = "4a1c" + DEFAULT_BLOCK_HEX[4:]  # Edit1 set to 1c4a
SERIAL_COPY = r"0x5f3a21c4_(\d{8}-\d{6})(?:-([1-9]\d*))?\.blk"
BACKUP_FAILURE_START = "Error: Eelite BlockId=67 was not written, because a copy "


def message_forms(path):
    """A path as a box of the Linux and of the Windows program names it (Wine's drive Z: is the
    root), as the messages file holds it: with each backslash written twice."""
    return (path, "Z:" + path.replace("/", "\\\\"))


def copies_are(*contents, name=SERIAL_COPY):
    """The backup folder beside the run log holds exactly these copies, oldest first by the time
    and number in their names, and nothing else (no temporary file either). Each name's time is the
    local time at which the file was written."""
    def check(run):
        try:
            names = os.listdir(run.path("backup"))
        except OSError:
            names = []
        stamped = []
        for file_name in names:
            match = re.fullmatch(name, file_name)
            if not match:
                return [f"backup/{file_name} is no copy named {name}"]
            stamped.append(((match.group(1), int(match.group(2) or 1)), file_name))
        stamped.sort()
        problems = []
        if len(stamped) != len(contents):
            problems.append(f"copies {[n for _, n in stamped]}, expected {len(contents)}")
        for ((stamp, _), file_name), want in zip(stamped, contents):
            path = os.path.join(run.path("backup"), file_name)
            with open(path, "rb") as file:
                data = file.read()
            if data != want:
                problems.append(f"backup/{file_name} holds {data.hex()}, expected {want.hex()}")
            written = os.stat(path).st_mtime
            if not any(time.strftime("%Y%m%d-%H%M%S", time.localtime(written + delta)) == stamp
                       for delta in (-1, 0, 1)):
                problems.append(f"backup/{file_name} was written at {time.ctime(written)}")
        return problems
    return check


def box_names_copy(run):
    """The failed write's box names the file that holds the phone's former block."""
    try:
        names = os.listdir(run.path("backup"))
    except OSError:
        return ["no backup folder"]
    if len(names) != 1 or len(run.messages) != 1:
        return [f"copies {names}, messages {run.messages}"]
    forms = message_forms(os.path.join(run.path("backup"), names[0]))
    return [] if any(f'"{form}"' in run.messages[0] for form in forms) else [
        f"the box does not name the copy: {run.messages[0]!r}"]


def box_names_backup_folder(run):
    forms = message_forms(run.path("backup"))
    wanted = [f'{BACKUP_FAILURE_START}of the phone\'s block could not be saved in the folder '
              f'"{form}". Nothing on the phone was changed.' for form in forms]
    return [] if len(run.messages) == 1 and run.messages[0] in wanted else [
        f"messages {run.messages}, expected one of {wanted}"]


GIVE, READ_BLOCK, ERASE_BLOCK, WRITE_BLOCK = BLOCK_CALLS
WRITE_EDITED = CONNECT + "after 0 set Edit1 1c4a\nafter 0 click WriteButton\n" + SNAP + \
    "after 0 close\n"

ROWS += [
    Row("backup: the phone's block kept before the erase", messages=[], script=WRITE_EDITED,
        checks=[copies_are(DEFAULT_BLOCK), phone_block(EDITED_BLOCK_HEX),
                # the connection's read, then the write's: its read before the erase
                block_calls_are(GIVE, READ_BLOCK, GIVE, READ_BLOCK, ERASE_BLOCK, WRITE_BLOCK)]),
    Row("backup: no copy, no erase", files={"backup": b"a file, not a folder"},
        script=WRITE_EDITED,
        checks=[box_names_backup_folder, log_ends_with(r"Eelite block backup error!!!"),
                no_calls(ERASE_BLOCK, WRITE_BLOCK), phone_block(DEFAULT_BLOCK_HEX),
                file_holds("backup", b"a file, not a folder"), texts(Edit1="1c4a")]),
    Row("backup: a failed write leaves the copy and names it", scenario="fail.WWriteEeliteBlock=1\n",
        script=WRITE_EDITED,
        checks=[write_failure_message, box_names_copy, copies_are(DEFAULT_BLOCK),
                phone_block("erased"), texts(Edit1="1c4a")]),
    # Two writes of what the phone holds, then two of an edit and one more: a copy of each block
    # the phone held, once.
    Row("backup: an unchanged phone gets no second copy", messages=[],
        script=CONNECT + "after 0 click WriteButton\nafter 0 click WriteButton\n"
               "after 0 set Edit1 1c4a\n" + "after 0 click WriteButton\n" * 3 + "after 0 close\n",
        checks=[copies_are(DEFAULT_BLOCK, bytes.fromhex(EDITED_BLOCK_HEX)),
                phone_block(EDITED_BLOCK_HEX)]),
    Row("backup: a block that cannot be read is still written", scenario="fail.WReadEeliteBlock=1\n",
        messages=[READ], script=WRITE_EDITED,
        # the read at the connection failed too: the fields held zeros but for the edit
        checks=[missing("backup"), calls_at_least(WRITE_BLOCK, 1),
                phone_block("4a1c" + "00" * 18)]),
    Row("backup: a serial number no file may be named after", messages=[],
        script=CONNECT + 'after 0 set MobileHWIdStText a/b\\c:d*e?f"g<h>i|j\tk. \n'
               "after 0 click WriteButton\nafter 0 close\n",
        checks=[copies_are(DEFAULT_BLOCK, name=r"abcdefghijk_(\d{8}-\d{6})(?:-([1-9]\d*))?\.blk")]),
]

# Libraries with old manners: the tool works with them as with the well-mannered one, or, where
# no program can load them, says why.
ROWS += [
    old_manners_row("old manners: the well-mannered library, for comparison", "sim"),
    old_manners_row("old manners: __cdecl entry points exported as _Name", "cdecl-underscored"),
    old_manners_row("old manners: entry points that keep no register", "clobbering"),
    old_manners_row("old manners: floating-point control left behind at the load and every call",
                    "floating-point"),
    unloadable_row("old manners: a library of the other word size", "other-word-size",
                   "other word size"),
    unloadable_row("old manners: a library that needs a library that exists nowhere",
                   "imports-absent", "needs a missing library"),
    # Old libraries' manners. One that runs the message loop inside every call for longer than a
    # tick's period: the tick, the worker's updates and the driver's clicks must wait for the call
    # (the journal has no NESTED line); the phone connects, is polled, written and read.
    Row("library that runs the message loop inside every call",
        scenario="pump_messages_ms=1100\nservice_mode_failures=0\n", needs=("message loop",),
        script="after 0 wait-connected 40000\nafter 0 set Edit1 1c4a\nafter 0 click WriteButton\n"
               "after 0 set Edit1 0\nafter 0 click ReadButton\n" + SNAP + "after 2500 close\n",
        messages=[], timeout=90,
        checks=[phone_block("4a1c" + DEFAULT_BLOCK_HEX[4:]), fields_are(["1C4A"] + DEFAULT_WORDS[1:]),
                calls_at_least("WGetSensorData", 1)]),
    # One whose service-mode attempt never returns: the close waits 15 s for it, says so on the
    # window, and ends the tool with exit code 1, no further library call, the run log as it was.
    Row("library whose service-mode attempt never returns: closed at the bound",
        scenario="hang.WInitServiceMode=1\n", script="after 2500 close\n", exit_code=1,
        messages=[], timeout=45,
        checks=[lasted_at_least(2.5 + 15), ended_within(2.5 + 15 + 3 + 5),
                journal_ends_with(r"[0-9]+ HANG WInitServiceMode entered and never returns"),
                log_ends_with(r"HWId: 28, Simphone S2 Plus"),
                stderr_says("has not returned for 15 s")]),
    # One whose block read never returns, on the user-interface thread: the close waited for the
    # worker, whose last update it served, and the read inside it holds the thread itself, so no
    # window can say it; the watchdog ends the tool after the bound and a few seconds' grace.
    Row("library whose block read at connection never returns: closed by the watchdog",
        scenario="latency.WGetMobileInformation=2000\nhang.WReadEeliteBlock=1\n",
        script="after 2000 close\n", exit_code=1, messages=[], timeout=45,
        checks=[lasted_at_least(2 + 15), ended_within(2 + 2 + 15 + 5 + 4),
                journal_ends_with(r"[0-9]+ HANG WReadEeliteBlock entered and never returns"),
                stderr_says("the user-interface thread is inside it")]),
]
