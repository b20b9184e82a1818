"""One emulator under its own Xvfb: started on inside.sh, which shows the harness's
pages and then plays the game; keys typed through xdotool; shots of the display."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

import screenshot
from screenshot import COLUMNS, ROWS

HERE = Path(__file__).resolve().parent
SCREEN_SIZE = "1280x800x24"


def every_cell(sgr):
    """Every cell written with a blank in the colours `sgr` sets, the cursor hidden. The
    cells are written over rather than erased: erasing the screen pushes it into some
    emulators' scroll-back, which moves their scroll bar."""
    rows = "".join(f"\x1b[{row};1H" + " " * COLUMNS for row in range(1, ROWS + 1))
    return f"\x1b[?25l\x1b[0;{sgr}m" + rows + "\x1b[0m"


def fill_page():
    """Every cell in the terminal's own magenta: what changes from it to the blank page is
    the grid."""
    return every_cell("45")


def blank_page():
    return every_cell("0")


# The cells the colour trials fill: colour i at row ROW, columns 5i+1 to 5i+4.
DIRECT_ROW, INDEXED_ROW = 3, 6

CUBE = (0, 95, 135, 175, 215, 255)


def indexed_colours():
    """The 256-colour palette's fixed part, 16-255: the 6x6x6 cube and the grey ramp, which
    themes leave alone."""
    colours = {16 + 36 * r + 6 * g + b: (CUBE[r], CUBE[g], CUBE[b]) for r in range(6) for g in range(6) for b in range(6)}
    colours.update({232 + i: (8 + 10 * i,) * 3 for i in range(24)})
    return colours


def nearest_indexed(rgb):
    return min(indexed_colours().items(), key=lambda item: screenshot.distance(item[1], rgb))[0]


def colour_trial_page(palette):
    """Each PC colour as a direct colour in one row, as its nearest fixed 256-colour entry in another."""
    page = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J"
    for i, (r, g, b) in enumerate(palette):
        page += f"\x1b[{DIRECT_ROW};{5 * i + 1}H\x1b[48;2;{r};{g};{b}m    \x1b[0m"
        page += f"\x1b[{INDEXED_ROW};{5 * i + 1}H\x1b[48;5;{nearest_indexed((r, g, b))}m    \x1b[0m"
    return page


CURSOR_TRIAL_CELL = (13, 40)


def cursor_trial_page(shape):
    """The cursor shown alone on a blank screen, as a steady block (2) or underline (4)."""
    row, column = CURSOR_TRIAL_CELL
    return f"\x1b[0m\x1b[H\x1b[2J\x1b[{row};{column}H\x1b[{shape} q\x1b[?25h"


class Failed(Exception):
    """A step that could not go on: the emulator did not start, a page never showed."""


class Session:
    def __init__(self, emulator, game, work_dir, log, clock=()):
        self.emulator, self.game, self.log = emulator, game, log
        # What the game runs under (a fast clock), before its own arguments.
        self.clock = list(clock)
        self.work = Path(work_dir)
        self.state = self.work / "state"
        self.home = self.work / "home"
        self.processes = []
        self.display = None
        self.grid = None

    # Starting and stopping.

    def start_display(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN_SIZE,
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            number = reader.readline().strip()
        if not number:
            raise Failed("Xvfb did not start")
        self.display = ":" + number.decode()
        self.empty = self.shot()

    def environment(self):
        runtime = self.work / "runtime"
        for d in (self.home, runtime, self.home / ".config"):
            d.mkdir(mode=0o700, parents=True, exist_ok=True)
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": str(self.home),
            "USER": os.environ.get("USER", "root"),
            "LOGNAME": os.environ.get("USER", "root"),
            "SHELL": "/bin/bash",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "TZ": "UTC",
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            # The tunes keep their time without a sound card.
            "SDL_AUDIODRIVER": "dummy",
        }
        env.update(self.emulator.env)
        return env

    def launch(self, pages, after_pages):
        self.state.mkdir(parents=True)
        os.mkfifo(self.state / "go")
        for i, page in enumerate(pages, 1):
            (self.state / f"page-{i}").write_text(page)
        for i, page in enumerate(after_pages, 1):
            (self.state / f"after-{i}").write_text(page)
        (self.state / "mark").write_text(MARK)
        inner = ["bash", str(HERE / "inside.sh"), str(self.state), *self.clock, str(self.game), "--record",
                 str(self.record)]
        argv = self.emulator.argv(inner, self.state)
        self.log(f"starting: {' '.join(argv)}")
        emulator = subprocess.Popen(argv, env=self.environment(), cwd=self.state, stdin=subprocess.DEVNULL,
                                    stdout=open(self.work / "emulator.log", "wb"), stderr=subprocess.STDOUT,
                                    start_new_session=True)
        self.processes.append(emulator)

    @property
    def record(self):
        return self.state / "game.rec"

    def stop(self):
        if self.emulator.quit and self.state.exists():
            subprocess.run(self.emulator.quit(self.state), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=10)
        # Each process started here is the leader of its own group: the emulator's children
        # (the shell, the game, a terminal server) go with it.
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()

    # The pages shown before and after the game.

    def wait_file(self, name, timeout):
        deadline = time.monotonic() + timeout
        while not (self.state / name).exists():
            if time.monotonic() > deadline:
                return False
            if self.processes[-1].poll() is not None:
                raise Failed(f"the emulator ended (status {self.processes[-1].returncode}) before {name}; "
                             f"its output:\n{self.emulator_output()}")
            time.sleep(0.05)
        return True

    def at_page(self, name, timeout=30):
        if not self.wait_file(f"at-{name}", timeout):
            raise Failed(f"the emulator never showed the harness's {name}")

    def next_page(self):
        """Lets inside.sh go on past the page it shows: a line on the FIFO it reads, once it
        has the FIFO open (before, opening it to write fails)."""
        deadline = time.monotonic() + 30
        while True:
            try:
                fd = os.open(self.state / "go", os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError as error:
                if time.monotonic() > deadline:
                    raise Failed(f"inside.sh stopped reading its FIFO ({error}); it is at "
                                 f"{sorted(p.name for p in self.state.glob('at-*'))[-1:]}")
                time.sleep(0.02)
        try:
            os.write(fd, b"\n")
        finally:
            os.close(fd)

    def emulator_output(self):
        try:
            return (self.work / "emulator.log").read_text(errors="replace")[-2000:]
        except OSError:
            return ""

    def terminal_size(self):
        return (self.state / "size").read_text().strip()

    # Shots.

    def shot(self):
        return screenshot.grab(self.display)

    def settled_shot(self, timeout=5.0, quiet=0.3):
        """A shot once the display has stayed the same for `quiet` seconds: the emulator has
        drawn what it was sent."""
        last = self.shot()
        since = time.monotonic()
        deadline = since + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.shot()
            if not now.same_as(last):
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
        return last

    def find_grid(self, timeout=30.0):
        """The grid from every cell filled (page 1) and the screen blank (page 2): each page
        counts once the display has changed and then stayed the same (the first from the
        empty display shot before the emulator started)."""
        self.at_page("page-1", timeout=60)
        filled = self.changed_shot(self.empty, timeout)
        self.next_page()
        self.at_page("page-2")
        blank = self.changed_shot(filled, timeout)
        grid = screenshot.find_grid(blank, filled)
        if not grid:
            blank.save_png(self.work / "grid-blank.png")
            filled.save_png(self.work / "grid-filled.png")
            raise Failed(f"the filled cells are not 80x25 whole cells (terminal size {self.terminal_size()}); "
                         f"see {self.work}/grid-*.png")
        self.grid = grid
        self.fill_colour = filled.rgb(grid.x0 + 1, grid.y0 + 1)
        self.next_page()
        return grid

    def changed_shot(self, before, timeout, required=True):
        """A shot once the display differs from `before` and has settled. When it does not
        change in time: Failed, or with required=False the display as it is (a page that
        only asks the cursor to change its shape changes nothing where it cannot)."""
        deadline = time.monotonic() + timeout
        while self.shot().same_as(before):
            if time.monotonic() > deadline:
                if required:
                    raise Failed("the emulator never drew the harness's page")
                break
            time.sleep(0.1)
        return self.settled_shot(quiet=0.5)

    def cursor_series(self, cell, reference, count=16, interval=0.12):
        """The largest share of the cell's pixels unlike the reference cell's colour over a
        couple of seconds of shots: a blinking cursor is caught in its shown phase."""
        best = 0.0
        last = None
        for _ in range(count):
            shot = self.shot()
            reader = screenshot.CellReader(shot, self.grid)
            background = reader.region_colour(*reference, 0.0, 0.0, 1.0, 1.0)
            best = max(best, reader.share_unlike(*cell, background))
            last = shot
            time.sleep(interval)
        return best, last

    # Keys.

    def focus(self):
        """The pointer over the terminal and the input focus on its window: keys go through
        XTEST to the focused window (xterm ignores sent events), and some emulators (st,
        mlterm) draw a hollow cursor while the focus only follows the pointer."""
        x, y, w, h = self.grid.box(ROWS // 2, COLUMNS // 2)
        self.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        root = subprocess.run(["xwininfo", "-root", "-display", self.display], capture_output=True, text=True)
        root_id = next((int(word, 16) for word in root.stdout.split() if word.startswith("0x")), None)
        shown = self.xdotool("search", "--onlyvisible", "--maxdepth", "1", "--name", "").stdout.split()
        for window in shown:
            if int(window) != root_id:
                self.xdotool("windowfocus", "--sync", window)
        time.sleep(0.3)  # for the emulator to take the focus in and draw its cursor so

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": self.display},
                              capture_output=True, text=True)

    def type_text(self, text):
        if text:
            self.xdotool("type", "--delay", "30", text)

    def press(self, *keys):
        for key in keys:
            self.xdotool("key", key)
            time.sleep(0.03)


# Where the shell's prompt would start, printed by inside.sh when the game ends:
# six cells in the fill page's magenta.
MARK = "\x1b[45m      \x1b[0m"
MARK_CELLS = 6


def programs_missing(names):
    return [name for name in names if shutil.which(name) is None]


def temporary_dir(parent):
    return Path(tempfile.mkdtemp(prefix="drovak-emulator-", dir=parent))
