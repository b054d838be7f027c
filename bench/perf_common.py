"""What every measurement shares: logging, the environment of the programs, the private X server."""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "support"))
from own_environment import use_own_environment  # noqa: E402


def log(text):
    print(f"[bench] {text}", file=sys.stderr, flush=True)


def load_average():
    return Path("/proc/loadavg").read_text().split()[:3]


def clean_environment(extra=None):
    """Our environment without the simulator's scenario and journal, with a home, XDG folders and
    no session bus of its own (removed when the measurement ends), plus `extra`."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("CORVANE_SIM_")}
    session = tempfile.mkdtemp(prefix="corvane-bench-session-")
    atexit.register(shutil.rmtree, session, ignore_errors=True)
    use_own_environment(env, session)
    env.update(extra or {})
    return env


class Xvfb:
    """A private X server; the display number is chosen by the server itself (-displayfd)."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        log(f"Xvfb on display {self.display} (pid {self.process.pid})")

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()


def write_settings(folder, sensors_update_delay):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "corvanetool.ini").write_text(
        f"[Common]\nSensorsUpdateDelay={sensors_update_delay}\n")
