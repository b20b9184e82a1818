#!/usr/bin/python3
"""The game in real terminal emulators, as a black box: each emulator under its
own Xvfb, at 80x25 with the TERM it sets itself, keys typed through xdotool,
what it shows read from screenshots and compared with drovak-replay's screens
for the same keys and seed (the seed from the game's own --record).

    drive.py --game DROVAK --replay DROVAK-REPLAY --pictures PICTURE-BUILDER
             [--light] [--only NAME,...] [--shots DIR] [--jobs N]

One table of emulators, one of checks. An emulator that is not installed is
skipped. Exit status 1 when a check fails that is not a known fault."""

import argparse
import shutil
import sys
import tempfile
import time
import traceback
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

import expected
import screenshot
import session as sessions
from screenshot import COLUMNS, ROWS, distance
from session import Failed, Session

# The emulators. Each starts `inner` (inside.sh and the game) in an 80x25
# window; `env` is added to the clean environment of every session (GL
# emulators draw with Mesa's software renderer under Xvfb).

XTERM = ["xterm", "-geometry", "80x25", "-fa", "DejaVu Sans Mono", "-fs", "12"]


def in_xterm(*term):
    return lambda inner, state: XTERM + list(term) + ["-e"] + inner


def screen_sockets(state):
    return ["env", f"SCREENDIR={state / 'screens'}", "screen", "-S", "drovak"]


def screen_in_xterm(inner, state):
    # Debian's /etc/screenrc is read as a player's would be; only the start-up notice,
    # which waits for a key, is turned off. Its sockets in a directory of its own.
    (state / "screenrc").write_text("startup_message off\n")
    (state / "screens").mkdir(mode=0o700)
    return XTERM + ["-tn", "xterm-256color", "-e"] + screen_sockets(state) + ["-c", str(state / "screenrc")] + inner


def tmux_in_xterm(inner, state):
    # tmux's status line would take the window's 25th line.
    (state / "tmux.conf").write_text("set -g status off\n")
    return XTERM + ["-tn", "xterm-256color", "-e", "tmux", "-S", str(state / "tmux.socket"), "-f",
                    str(state / "tmux.conf"), "new-session"] + inner


# GNU screen and tmux leave their servers running when xterm closes.
def quit_screen(state):
    return screen_sockets(state) + ["-X", "quit"]


def quit_tmux(state):
    return ["tmux", "-S", str(state / "tmux.socket"), "kill-server"]


SOFTWARE_GL = {"LIBGL_ALWAYS_SOFTWARE": "1"}


@dataclass
class Emulator:
    name: str
    programs: tuple
    argv: object
    light: bool = False  # CI runs the light ones
    env: dict = field(default_factory=dict)
    colours: bool = True  # False: a TERM without colours
    shapes: bool = True  # False: a TERM without cursor shapes
    quit: object = None  # the command that ends what outlives the emulator's window


EMULATORS = [
    Emulator("xterm", ("xterm",), in_xterm(), light=True),
    Emulator("xterm-256color", ("xterm",), in_xterm("-tn", "xterm-256color"), light=True),
    Emulator("urxvt", ("urxvt",), lambda inner, state: ["urxvt", "-geometry", "80x25", "-fn",
                                                         "xft:DejaVu Sans Mono:size=12", "-e"] + inner, light=True),
    Emulator("st", ("st",), lambda inner, state: ["st", "-g", "80x25", "-f", "DejaVu Sans Mono:size=12",
                                                   "-e"] + inner, light=True),
    Emulator("screen", ("xterm", "screen"), screen_in_xterm, light=True, quit=quit_screen),
    Emulator("tmux", ("xterm", "tmux"), tmux_in_xterm, light=True, quit=quit_tmux),
    # A terminal without colours, padding in its capability strings and no alternate screen.
    Emulator("vt100", ("xterm",), in_xterm("-tn", "vt100"), light=True, colours=False, shapes=False),
    Emulator("kitty", ("kitty",), lambda inner, state: [
        "kitty", "--config", "NONE", "-o", "font_family=DejaVu Sans Mono", "-o", "font_size=12",
        "-o", "initial_window_width=80c", "-o", "initial_window_height=25c", "-o", "remember_window_size=no"] + inner,
        env=SOFTWARE_GL),
    Emulator("alacritty", ("alacritty",), lambda inner, state: [
        "alacritty", "-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25",
        "-o", "font.size=12", "-e"] + inner, env=SOFTWARE_GL),
    Emulator("gnome-terminal", ("gnome-terminal", "dbus-run-session"), lambda inner, state: [
        "dbus-run-session", "--", "gnome-terminal", "--wait", "--geometry=80x25", "--"] + inner),
    Emulator("konsole", ("konsole",), lambda inner, state: [
        "konsole", "--nofork", "-p", "TerminalColumns=80", "-p", "TerminalRows=25", "-e"] + inner,
        env={"QT_QPA_PLATFORM": "xcb"}),
    Emulator("mlterm", ("mlterm",), lambda inner, state: ["mlterm", "-g", "80x25", "-e"] + inner),
]

# What every session needs besides its emulator.
TOOLS = ("Xvfb", "xdotool", "xwd", "xwininfo", "convert", "bash")

# The checks that fail today, and the emulators they fail in: reported, without
# failing the run. A known fault that passes says so, to be taken off.
KNOWN_FAULTS = {
    # urxvt's own cursor colour is its default foreground, black on the black
    # screen. It answers no query of its cursor colour (nor of its foreground or
    # background: only of its palette) and ignores OSC 112, so a colour the game
    # set could not be given back: the README tells the player `urxvt -cr grey`.
    "cursor-visible": ("urxvt",),
    # urxvt's cursor unseen, as above; mlterm draws no cursor at all in a thinner
    # shape, so the game keeps its block in both modes.
    "cursor-shape": ("urxvt", "mlterm"),
}


def known_fault(emulator, check):
    return emulator in KNOWN_FAULTS.get(check, ())


# What a session saw, for the checks to judge.

@dataclass
class Screen:
    name: str
    want: object  # the replay's snapshot
    shot: object
    faults: list


@dataclass
class Seen:
    screens: list = field(default_factory=list)
    editing: Screen = None
    typed_keys: str = ""
    recorded_keys: str = None
    cursor_at_banner: float = 0.0
    cursor_overwrite: float = 0.0
    cursor_insert: float = 0.0
    trial_colours: object = None
    trial_block: float = 0.0
    trial_underline: float = 0.0
    trial_block_shot: object = None
    trial_underline_shot: object = None
    after_exit: object = None
    mark_colour: tuple = None
    colours: bool = True  # the TERM has colours
    shapes: bool = True  # the TERM has cursor shapes


class Replay:
    def __init__(self, replay, data):
        self.replay, self.data = replay, data

    def screen(self, keys, seed=0, event="eof", file=None):
        return expected.replay_screen(self.replay, self.data, keys, seed, event, file)


def wait_for_screen(session, want, timeout):
    """Shots until one has the snapshot's layout, or the last one when none does in time."""
    deadline = time.monotonic() + timeout
    while True:
        shot = session.shot()
        faults = expected.layout_faults(shot, session.grid, want, session.emulator.colours)
        if not faults or time.monotonic() > deadline:
            return shot, faults
        time.sleep(0.2)


def marked_cells(shot, grid, colour):
    """The cells that show inside.sh's mark, where the prompt would start: (row, column)."""
    reader = screenshot.CellReader(shot, grid)
    return [(row, column) for row in range(1, ROWS + 1) for column in range(1, COLUMNS + 1)
            if reader.uniform(row, column) == colour]


def wait_for_mark(session, colour, timeout):
    """A shot once the mark shows and the display has settled, or the last one in time."""
    deadline = time.monotonic() + timeout
    while not marked_cells(session.shot(), session.grid, colour) and time.monotonic() < deadline:
        time.sleep(0.2)
    return session.settled_shot()


def neighbour(cell):
    row, column = cell
    return (row, column + 1) if column < COLUMNS else (row, column - 1)


def read_seed(record, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if record.exists():
            for line in record.read_text(errors="replace").splitlines():
                if line.startswith("seed "):
                    return int(line.split()[1])
        time.sleep(0.2)
    return None


def recorded_keys(record):
    """The keys the game wrote down, joined in the replay's notation (Enter a newline): each
    from a `key MS KEY` line, or several from a `keys KEYS` line."""
    if not record.exists():
        return None
    keys = []
    for line in record.read_text(errors="replace").splitlines():
        if line.startswith("key "):
            keys.append(line.split(" ", 2)[2])
        elif line.startswith("keys "):
            keys.append(line[5:])
    return "".join(keys).replace("{Enter}", "\n")


# The keys typed at the banner's prompt: a line, the cursor seen at its end in
# overwrite mode; keys that make it "b cd" and put the cursor on its blank; Ins, the
# cursor seen there in insert mode (a move would end insert mode), and "x" inserted.
# Each of Del, Ctrl+End and Ins leaves another pattern of glyphs when it fails.
BANNER_TEXT = "ab cd ef"
EDITING = [("Left", "{Left}"), ("Left", "{Left}"), ("Left", "{Left}"), ("ctrl+End", "{CtrlEnd}"),
           ("Home", "{Home}"), ("Delete", "{Del}"), ("Right", "{Right}")]
INSERTED = "x"


def play(session, replay, palette, log):
    """One session from the emulator's start to the trials after the game: what it saw."""
    seen = Seen(colours=session.emulator.colours, shapes=session.emulator.shapes)
    session.start_display()
    session.launch(pages=[sessions.fill_page(), sessions.blank_page(), "\x1b[0m\x1b[H\x1b[2J\x1b[?25h"],
                   after_pages=[sessions.colour_trial_page(palette), sessions.cursor_trial_page(2),
                                sessions.cursor_trial_page(4), "\x1b[0 q\x1b[0m\x1b[H\x1b[2J"])
    grid = session.find_grid()
    log(f"grid: {grid}; terminal size {session.terminal_size()}, TERM {(session.state / 'term').read_text().strip()}")
    seen.mark_colour = session.fill_colour
    session.at_page("page-3")
    session.next_page()
    keys = edit_at_banner(session, replay, seen)
    keys = title_to_turn(session, replay, seen, keys, log)
    end_and_try(session, seen)
    return seen


def edit_at_banner(session, replay, seen):
    """The banner, its cursor in both modes, and the editing keys; the keys typed so far."""
    keys = ""
    banner = replay.screen(keys)
    shot, faults = wait_for_screen(session, banner, 30)
    seen.screens.append(Screen("banner", banner, shot, faults))
    session.focus()
    seen.cursor_at_banner, _ = session.cursor_series(banner.cursor, neighbour(banner.cursor))

    session.type_text(BANNER_TEXT)
    keys += BANNER_TEXT
    typed = replay.screen(keys)
    wait_for_screen(session, typed, 5)
    seen.cursor_overwrite, _ = session.cursor_series(typed.cursor, neighbour(typed.cursor))
    for key, name in EDITING + [("Insert", "{Ins}")]:
        session.press(key)
        keys += name
    inserting = replay.screen(keys)
    wait_for_screen(session, inserting, 5)
    time.sleep(0.3)  # the cursor's new shape drawn
    seen.cursor_insert, _ = session.cursor_series(inserting.cursor, neighbour(inserting.cursor))
    session.type_text(INSERTED)
    keys += INSERTED
    edited = replay.screen(keys)
    shot, faults = wait_for_screen(session, edited, 5)
    seen.editing = Screen("editing", edited, shot, faults)
    return keys


def title_to_turn(session, replay, seen, keys, log):
    """From the banner's answer to a turn's screen; the keys typed so far."""
    # An answer that is not empty: the banner asks again, on the next line.
    session.press("Return")
    keys += "\n"
    wait_for_screen(session, replay.screen(keys), 5)
    session.press("Return")
    keys += "\n"
    title = replay.screen(keys, event="picture", file="DROVAK!.SCR")
    shot, faults = wait_for_screen(session, title, 20)
    seen.screens.append(Screen("title", title, shot, faults))
    # The tune plays in its time before the question comes; the game takes its seed
    # (and writes it down) when it asks, and what it shows from there on follows from it.
    seed = read_seed(session.record, timeout=150)
    if seed is None:
        raise Failed("the game's record holds no seed: it never asked its first question")
    log(f"seed {seed}")
    for line, name in (("", "question"), ("n", "command"), ("walk", "turn")):
        if line:
            session.type_text(line)
            session.press("Return")
            keys += line + "\n"
        want = replay.screen(keys, seed)
        shot, faults = wait_for_screen(session, want, 20)
        seen.screens.append(Screen(name, want, shot, faults))
    seen.typed_keys = keys
    return keys


def end_and_try(session, seen):
    """Ctrl+C, where the prompt lands, the record; then the colour and cursor trials."""
    session.press("ctrl+c")
    if not session.wait_file("exit", 15):
        raise Failed("the game did not end on Ctrl+C")
    seen.after_exit = wait_for_mark(session, seen.mark_colour, 10)
    seen.recorded_keys = recorded_keys(session.record)
    session.next_page()

    # Each trial is read once the emulator has drawn it (GNU screen passes output on late).
    session.at_page("after-1")
    seen.trial_colours = session.changed_shot(seen.after_exit, 15)
    session.next_page()
    reference = neighbour(sessions.CURSOR_TRIAL_CELL)
    session.at_page("after-2")
    session.changed_shot(seen.trial_colours, 15)
    seen.trial_block, seen.trial_block_shot = session.cursor_series(sessions.CURSOR_TRIAL_CELL, reference)
    session.next_page()
    session.at_page("after-3")
    session.changed_shot(seen.trial_block_shot, 3, required=False)
    seen.trial_underline, seen.trial_underline_shot = session.cursor_series(sessions.CURSOR_TRIAL_CELL, reference)
    session.next_page()


# The checks: each judges what a session saw, and says pass, fail or n/a, and why.

PASS, FAIL, NA = "pass", "FAIL", "n/a"


def check_screens(seen, palette, grid):
    bad = [s for s in seen.screens if s.faults]
    if not bad:
        return PASS, "the banner, the title, the question, the first prompt and a turn show the replay's layout"
    return FAIL, "\n".join(f"{s.name}: {expected.describe_layout_faults(s.faults, s.want)}" for s in bad)


def colour_depth(seen, palette, grid):
    """What the emulator itself shows of the colour trials: 'direct' (exact colours),
    'indexed' (the fixed 256-colour entries, each within 10 of its PC colour) or None."""
    reader = screenshot.CellReader(seen.trial_colours, grid)
    cells = [(row, 5 * i + 2) for i in range(16) for row in (sessions.DIRECT_ROW, sessions.INDEXED_ROW)]
    shown = {cell: reader.region_colour(*cell, *expected.CENTRE) for cell in cells}
    if all(shown[(sessions.DIRECT_ROW, 5 * i + 2)] == palette[i] for i in range(16)):
        return "direct"
    if all(distance(shown[(sessions.INDEXED_ROW, 5 * i + 2)], palette[i]) <= 10 for i in range(16)):
        return "indexed"
    return None


def check_colours(seen, palette, grid):
    if not seen.colours:
        return NA, "a TERM without colours"
    depth = colour_depth(seen, palette, grid)
    if depth is None:
        return NA, "the emulator shows neither direct colours nor the 256-colour cube: only its own palette"
    tolerance = 0 if depth == "direct" else 10
    lines, shown = [], set()
    for s in seen.screens:
        if s.name not in ("banner", "title", "turn"):
            continue
        shown |= expected.colours_checked(s.want)
        wrong = expected.colour_faults(s.shot, grid, s.want, palette, tolerance)
        if wrong:
            lines.append(f"{s.name}:\n  " + expected.describe_colour_faults(wrong, palette).replace("\n", "\n  "))
    scope = (f"{'exact' if depth == 'direct' else 'within 10/255'} ({depth} colour), "
             f"PC colours {sorted(shown)}")
    if lines:
        return FAIL, scope + "\n" + "\n".join(lines)
    return PASS, scope


def check_cursor_visible(seen, palette, grid):
    shares = {"at the banner": seen.cursor_at_banner, "in overwrite mode": seen.cursor_overwrite,
              "in insert mode": seen.cursor_insert}
    hidden = [where for where, share in shares.items() if share < 0.03]
    if hidden:
        return FAIL, "no cursor to be seen " + ", ".join(hidden)
    return PASS, ", ".join(f"{where}: {share:.0%} of its cell" for where, share in shares.items())


def check_cursor_shape(seen, palette, grid):
    if not seen.shapes:
        return NA, "a TERM without cursor shapes"
    if not (seen.trial_block > 0.6 and 0.02 < seen.trial_underline < 0.5):
        return NA, (f"the emulator does not change the cursor's shape when asked (a block covers "
                    f"{seen.trial_block:.0%} of a cell, an underline {seen.trial_underline:.0%})")
    insert, overwrite = seen.cursor_insert, seen.cursor_overwrite
    detail = f"insert mode {insert:.0%} of the cell, overwrite mode {overwrite:.0%}"
    if insert > 0.6 and 0.03 <= overwrite < 0.5:
        return PASS, detail
    return FAIL, detail + " (a block is more than 60%, a thinner cursor seen and less than 50%)"


def check_editing_keys(seen, palette, grid):
    lines = []
    if seen.editing.faults:
        lines.append("the line after the editing keys: "
                     + expected.describe_layout_faults(seen.editing.faults, seen.editing.want))
    if seen.recorded_keys is None:
        lines.append("the game wrote no record")
    elif not seen.recorded_keys.startswith(seen.typed_keys):
        lines.append(f"the game read {seen.recorded_keys!r} for the keys {seen.typed_keys!r}")
    if lines:
        return FAIL, "\n".join(lines)
    return PASS, "Ins, Del, Ctrl+End, Home, Left and Right edit the line as in the replay, and are read as typed"


def check_fresh_prompt(seen, palette, grid):
    reader = screenshot.CellReader(seen.after_exit, grid)
    marked = marked_cells(seen.after_exit, grid, seen.mark_colour)
    if not marked:
        return FAIL, "the shell's prompt is nowhere to be seen after Ctrl+C"
    row = marked[0][0]
    columns = [c for r, c in marked if r == row]
    where = f"the prompt starts at row {row}, column {columns[0]}"
    if columns[0] != 1:
        return FAIL, where + ": not at the start of a line"
    others = [c for c in range(sessions.MARK_CELLS + 1, COLUMNS + 1) if reader.uniform(row, c) is None]
    if others:
        return FAIL, where + f", on a line that still shows the game's text (columns {others[0]}-{others[-1]})"
    return PASS, where + ", on a line of its own"


@dataclass
class Check:
    name: str
    says: str
    judge: object


CHECKS = [
    Check("screens", "every screen shows the replay's layout: text where it has text, nothing where it is blank "
          "(no padding text such as $<5>, every line in its place)", check_screens),
    Check("colours", "each PC colour of the banner, the title picture and a turn: exact on a direct-colour "
          "terminal, within 10/255 per channel on a 256-colour one", check_colours),
    Check("cursor-visible", "the cursor can be seen on the game's black screen", check_cursor_visible),
    Check("cursor-shape", "insert mode shows a block cursor, overwrite mode a thinner one, where the terminal "
          "changes the cursor's shape when asked", check_cursor_shape),
    Check("editing-keys", "Ins, Del, Ctrl+End, Home, Left and Right edit the line as the replay does",
          check_editing_keys),
    Check("fresh-prompt", "after Ctrl+C the shell's prompt starts a line of its own", check_fresh_prompt),
]


# Running the table.

def run_one(emulator, args, palette, work):
    lines = []

    def log(text):
        lines.append(text)

    missing = sessions.programs_missing(emulator.programs)
    if missing:
        return emulator, {"skipped": f"not installed: {', '.join(missing)}"}, lines
    work_dir = sessions.temporary_dir(work)
    session = Session(emulator, args.game, work_dir, log, args.clock)
    results = {}
    try:
        seen = play(session, Replay(args.replay, args.data), palette, log)
        for check in CHECKS:
            try:
                results[check.name] = check.judge(seen, palette, session.grid)
            except Exception:  # a fault of the harness: shown, and counted as a failure
                results[check.name] = (FAIL, "the check itself failed:\n" + traceback.format_exc())
        if args.shots:
            keep_shots(seen, Path(args.shots), emulator.name)
    except Failed as failure:
        results = {"error": str(failure)}
    except Exception:
        results = {"error": traceback.format_exc()}
    finally:
        session.stop()
    if "error" in results:
        log(f"work directory kept: {work_dir}")
    else:
        shutil.rmtree(work_dir, ignore_errors=True)
    return emulator, results, lines


def keep_shots(seen, shots, name):
    shots.mkdir(parents=True, exist_ok=True)
    for s in seen.screens + [seen.editing]:
        s.shot.save_png(shots / f"{name}-{s.name}.png")
    seen.after_exit.save_png(shots / f"{name}-after-ctrl-c.png")
    seen.trial_colours.save_png(shots / f"{name}-colour-trial.png")
    seen.trial_block_shot.save_png(shots / f"{name}-block-cursor-trial.png")
    seen.trial_underline_shot.save_png(shots / f"{name}-underline-cursor-trial.png")


def fast_clock():
    """The game's clock ten times fast (libfaketime, preloaded into the game alone), where
    it is installed: what the emulators show does not depend on the title tune's length,
    which would otherwise take forty seconds of every session. Blinking cells are left out
    of the comparisons, so their faster phases do not matter."""
    found = sorted(Path("/usr/lib").glob("*/faketime/libfaketime.so.1"))
    if not found:
        return []
    # A game built with AddressSanitizer allows the library preloaded before its runtime.
    return ["env", "FAKETIME=+0 x10", f"LD_PRELOAD={found[0]}", "ASAN_OPTIONS=verify_asan_link_order=0"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, type=Path)
    parser.add_argument("--replay", required=True, type=Path)
    parser.add_argument("--pictures", required=True, type=Path, help="drovak-picture-builder, for the palette")
    parser.add_argument("--data", type=Path, help="the pictures' directory (default: the game's ../data)")
    parser.add_argument("--light", action="store_true", help="only the light emulators, as CI runs them")
    parser.add_argument("--only", help="only these emulators, by name, comma-separated")
    parser.add_argument("--shots", help="keep the screenshots here")
    parser.add_argument("--jobs", type=int,
                        help="emulators at once, each on its own display (default: every light one, or 4)")
    parser.add_argument("--real-time", action="store_true",
                        help="the game on the real clock (by default its clock runs fast where libfaketime is installed)")
    args = parser.parse_args()
    args.clock = [] if args.real_time else fast_clock()
    args.game, args.replay = args.game.resolve(), args.replay.resolve()
    args.data = (args.data or args.game.parent.parent / "data").resolve()

    chosen = [e for e in EMULATORS if (not args.light or e.light)]
    if args.only:
        names = args.only.split(",")
        unknown = [n for n in names if n not in {e.name for e in EMULATORS}]
        if unknown:
            parser.error(f"no emulator named {', '.join(unknown)}; the table has "
                         f"{', '.join(e.name for e in EMULATORS)}")
        chosen = [e for e in chosen if e.name in names]
    missing = sessions.programs_missing(TOOLS)
    if missing:
        print(f"emulators: skipped, not installed: {', '.join(missing)}")
        return 77
    palette = expected.pc_palette(args.pictures)
    # Each session's files are kept when it fails, for a look at what it showed.
    work = Path(tempfile.mkdtemp(prefix="drovak-emulators-"))
    # The sessions mostly wait on the emulators; the light ones can all run at once.
    jobs = args.jobs or (len(chosen) if all(e.light for e in chosen) else 4)
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        outcomes = list(pool.map(lambda e: run_one(e, args, palette, work), chosen))
    try:
        work.rmdir()
    except OSError:
        pass
    return report(outcomes)


def report(outcomes):
    """Each emulator's checks with their reasons, then one line each; status 1 when a check
    fails that is not a known fault, or a session could not be played."""
    failed = False
    table = []
    for emulator, results, lines in outcomes:
        print(f"== {emulator.name}")
        for line in lines:
            print(f"   {line}")
        if "skipped" in results:
            print(f"   skipped: {results['skipped']}")
            table.append((emulator.name, "skipped"))
            continue
        if "error" in results:
            print(f"   ERROR: {results['error']}")
            table.append((emulator.name, "error"))
            failed = True
            continue
        row = []
        for name, (status, detail) in results.items():
            known = known_fault(emulator.name, name)
            label = status
            if status == FAIL and known:
                label = "FAIL (known fault)"
            elif status == FAIL:
                failed = True
            elif status == PASS and known:
                label = "pass (a known fault no more: take it off KNOWN_FAULTS)"
            print(f"   {name}: {label}\n      " + detail.replace("\n", "\n      "))
            row.append(f"{name} {status}{'*' if known else ''}")
        table.append((emulator.name, ", ".join(row)))
    print("== summary (* a known fault)")
    for name, line in table:
        print(f"   {name:15} {line}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
