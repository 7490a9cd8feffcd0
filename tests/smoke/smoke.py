"""Drives a program's windows through the X server as a user would: real pointer and key events (xdotool's XTest),
the window's text through the clipboard (Ctrl+A, Ctrl+C, xclip), pixels through xwd. Every wait polls a state
(a window mapped, a text shown, a process ended) up to a deadline; nothing sleeps for a fixed time."""
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77  # ctest's SKIP_RETURN_CODE for a run without a display
DEADLINE = 60.0  # seconds any one state may take to appear on a loaded machine
POLL = 0.05


class SmokeFailure(AssertionError):
    pass


def require_display():
    """Leaves with the skip code when there is no X display (./test.sh starts one)."""
    if not os.environ.get("DISPLAY"):
        print("no X display (./test.sh provides one)")
        sys.exit(SKIP)
    for tool in ("xdotool", "xclip", "xwd"):
        if not shutil.which(tool):
            raise SmokeFailure(f"{tool} is missing (scripts/deps.sh installs it)")


def wait_for(what, probe, deadline=DEADLINE):
    """Polls probe() until it returns something true, and returns that; fails naming what did not happen."""
    end = time.monotonic() + deadline
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise SmokeFailure(f"timed out waiting for {what}")
        time.sleep(POLL)


def xdotool(*args, check=True):
    p = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
    if check and p.returncode != 0:
        raise SmokeFailure(f"xdotool {' '.join(map(str, args))}: {p.stderr.strip()}")
    if "click" in args or "mouseup" in args:
        wait_buttons_up()
    return p.stdout


def wait_buttons_up(deadline=DEADLINE):
    """Waits until the X server has let the last click through. The window manager's click-to-focus grab freezes
    the pointer at a press on a window until the manager gets to it, while keys go on: on a busy machine keys typed
    after a click overtook it (the click then moved the caret into the middle of the typed text, or opened a menu
    after the keys meant for it). The release stays queued, and the button down, for as long as the freeze lasts."""
    wait_for("the click to reach the window (the window manager holds it)", lambda: not _x11().buttons_down(),
             deadline)


_X11_ONCE = []


def _x11():
    if not _X11_ONCE:
        _X11_ONCE.append(_X11())
    return _X11_ONCE[0]


def _managed_and_gone(wid):
    """Whether the window manager still manages a window that is no longer there: destroyed or unmapped (not
    minimised). Its frame stays on the screen until the manager gets to the window, and takes the clicks there."""
    info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True)
    if info.returncode != 0:
        return True
    if "IsViewable" in info.stdout:
        return False
    state = subprocess.run(["xprop", "-id", wid, "WM_STATE"], capture_output=True, text=True).stdout
    return "Iconic" not in state


def wait_manager_caught_up(deadline=DEADLINE):
    """Waits until the window manager has dropped the windows that closed: on a busy machine a closed window's
    empty frame stayed where the window was for a while, and a click meant for the window below went to it."""
    def caught_up():
        out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], capture_output=True, text=True).stdout
        clients = re.findall(r"0x[0-9a-fA-F]+", out.split("#", 1)[1]) if "#" in out else []
        return not any(_managed_and_gone(w) for w in clients)

    wait_for("the window manager to drop the closed windows", caught_up, deadline)


def _run_checked(argv):
    p = subprocess.run(argv, capture_output=True, text=True)
    if p.returncode != 0:
        raise SmokeFailure(f"{' '.join(argv)}: {p.stderr.strip()}")
    return p.stdout


class Image:
    """A screenshot: width, height and pixel(x, y) as (r, g, b)."""

    def __init__(self, width, height, rows, bytes_per_pixel=4):
        self.width, self.height, self._rows, self._bpp = width, height, rows, bytes_per_pixel

    def pixel(self, x, y):
        row, i = self._rows[y], self._bpp * x
        return row[i + 2], row[i + 1], row[i]

    def region_has_ink(self, x0, y0, x1, y1, background=None, tolerance=60):
        """Whether the rectangle holds a pixel far from the background (the colour at its top left by default)."""
        bg = background or self.pixel(x0, y0)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                if sum(abs(a - b) for a, b in zip(self.pixel(x, y), bg)) > tolerance:
                    return True
        return False

    def dark_runs(self, x0, y0, x1, y1, vertical=False, gap=12, ink=None):
        """The runs of ink (dark pixels, or where ink(rgb) holds) along x (or y when vertical) inside the rectangle,
        as (start, end) pairs; runs closer than gap merge, so a caption's letters make one run."""
        ink = ink or (lambda rgb: sum(rgb) < 330)
        along = range(y0, y1) if vertical else range(x0, x1)
        across = range(x0, x1) if vertical else range(y0, y1)
        runs = []
        for a in along:
            if any(ink(self.pixel(c, a) if vertical else self.pixel(a, c)) for c in across):
                if runs and a - runs[-1][1] <= gap:
                    runs[-1][1] = a
                else:
                    runs.append([a, a])
        return [tuple(r) for r in runs]

    def same_as_beside(self, other, x0):
        """Whether the pixels right of x0 are those of other."""
        return all(a[4 * x0:] == b[4 * x0:] for a, b in zip(self._rows, other._rows)) if self._bpp == 4 and \
            other._bpp == 4 else all(self.pixel(x, y) == other.pixel(x, y) for y in range(self.height)
                                     for x in range(x0, self.width))

    def same_as(self, other):
        return (self.width, self.height, self._rows) == (other.width, other.height, other._rows)

    def region_same_as(self, other, x0, y0, x1, y1):
        """Whether the rectangle's pixels are those of other."""
        return all(self.pixel(x, y) == other.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1))

    def box_of(self, colour, x0, y0, x1, y1, tolerance=24):
        """The bounding box (x0, y0, x1, y1) of the pixels of the rectangle within tolerance of colour, or None."""
        xs, ys = [], []
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                if sum(abs(a - b) for a, b in zip(self.pixel(x, y), colour)) <= tolerance:
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(c for x in range(self.width) for c in self.pixel(x, y))
                       for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def _read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, _, fmt, depth, width, height = fields[:6]
    byte_order, bpp, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    # True colour as the server packs it: 32 or 24 bits a pixel, blue first.
    if fmt != 2 or bpp not in (24, 32) or byte_order != 0:
        raise SmokeFailure(f"unexpected xwd image (format {fmt}, {bpp} bits, byte order {byte_order})")
    start = header_size + 12 * ncolors
    rows = [data[start + y * bytes_per_line:start + (y + 1) * bytes_per_line] for y in range(height)]
    return Image(width, height, rows, bpp // 8)


def whole_screen():
    """The whole screen, from the screen's memory (with-display's QB_TEST_SCREEN) when there is one: xwd of the root
    window walks the tree of windows and failed when one went meanwhile (a menu closing on a busy machine)."""
    path = os.environ.get("QB_TEST_SCREEN")
    if path:
        with open(path, "rb") as f:
            return _read_xwd(f.read())

    def shot():
        p = subprocess.run(["xwd", "-silent", "-root"], capture_output=True)
        return _read_xwd(p.stdout) if p.returncode == 0 else None

    return wait_for("a picture of the screen", shot)


class _X11:
    """What xdotool of Debian 12 lacks: the window manager's close (WM_DELETE_WINDOW), as the close box sends it,
    and the pointer's buttons as the server has them."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    def __init__(self):
        lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        # Xlib's default handler ends the process on an error (a window that has just gone); note it instead.
        self.failed = False
        self._handler = self.ErrorHandler(self._on_error)
        lib.XSetErrorHandler(self._handler)
        self.lib = lib

    ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def _on_error(self, display, event):
        self.failed = True
        return 0

    def buttons_down(self):
        """Whether a pointer button is down as far as the server has processed the pointer's events."""
        lib = self.lib
        dpy = lib.XOpenDisplay(None)
        if not dpy:
            raise SmokeFailure("cannot open the display")
        try:
            root, child = ctypes.c_ulong(), ctypes.c_ulong()
            rx, ry, wx, wy, mask = (ctypes.c_int() for _ in range(5))
            lib.XQueryPointer(dpy, lib.XDefaultRootWindow(dpy), ctypes.byref(root), ctypes.byref(child),
                              ctypes.byref(rx), ctypes.byref(ry), ctypes.byref(wx), ctypes.byref(wy),
                              ctypes.byref(mask))
            return bool(mask.value & 0x1F00)  # Button1Mask … Button5Mask
        finally:
            lib.XCloseDisplay(dpy)

    def close_window(self, window):
        lib = self.lib
        dpy = lib.XOpenDisplay(None)
        if not dpy:
            raise SmokeFailure("cannot open the display")
        try:
            buffer = ctypes.create_string_buffer(24 * ctypes.sizeof(ctypes.c_long))  # the size of an XEvent
            ev = self.ClientMessage.from_buffer(buffer)
            ev.type = 33  # ClientMessage
            ev.window = window
            ev.message_type = lib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            ev.format = 32
            ev.data[0] = lib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            ev.data[1] = 0  # CurrentTime
            lib.XSendEvent(dpy, window, 0, 0, buffer)
            lib.XSync(dpy, 0)
        finally:
            lib.XCloseDisplay(dpy)
        if self.failed:
            raise SmokeFailure(f"cannot close the window {window}: it is gone")


class Window:
    """A top-level X window of the program under test. Qt may replace a window's X window while it first shows (a
    changed flag re-creates it): a request that finds its window gone looks the title up again and retries once."""

    def __init__(self, app, wid, title=None):
        self.app, self.id, self.title = app, int(wid), title

    def _retry(self, request, attempts=5):
        for attempt in range(attempts):
            try:
                return request()
            except SmokeFailure:
                gone = subprocess.run(["xdotool", "getwindowname", str(self.id)], capture_output=True).returncode != 0
                if not gone or self.title is None or attempt == attempts - 1:
                    raise
                self.id = self.app.find_window(self.title).id

    def settled_screenshot(self, deadline=DEADLINE):
        """A screenshot once painting has settled: two in a row alike."""
        last = [None]

        def probe():
            shot = self.screenshot()
            same = last[0] is not None and shot.same_as(last[0])
            last[0] = shot
            return shot if same else None

        return wait_for("the window's painting to settle", probe, deadline)

    def geometry(self):
        out = self._retry(lambda: xdotool("getwindowgeometry", "--shell", self.id))
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def screen_geometry(self):
        """Where the window's contents are on the screen (x, y, width, height). Under a reparenting window manager
        xdotool's geometry adds the frame's offset once more; xwininfo reports the place itself."""
        out = self._retry(lambda: _run_checked(["xwininfo", "-id", str(self.id)]))
        values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def name(self):
        return xdotool("getwindowname", self.id).rstrip("\n")

    def wait_focused(self, deadline=DEADLINE):
        """Waits until the window has the keyboard focus: the window manager gives it back to a window when a box
        over it has closed, on a busy machine after keys sent at once."""
        wait_for(f"the window {self.title or self.id} to have the keyboard focus",
                 lambda: xdotool("getwindowfocus", check=False).strip() == str(self.id), deadline)

    def move(self, x, y):
        """Moves the window to (x, y) on the screen and waits for it to be there: under a window manager the move is
        a request that the manager carries out when it gets to it, and a click meant for the moved window went to
        its old place. The manager puts the contents or, by the window's gravity, its frame at the point."""
        self._retry(lambda: xdotool("windowmove", self.id, x, y))

        def there():
            out = subprocess.run(["xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS"], capture_output=True,
                                 text=True).stdout
            extents = [int(v) for v in out.split("=", 1)[1].split(",")] if "=" in out else [0, 0, 0, 0]
            return self.screen_geometry()[:2] in ((x, y), (x + extents[0], y + extents[2]))

        wait_for(f"the window moved to {x},{y}", there)

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) inside the window and clicks there, once no closed window's frame is left
        over it."""
        wait_manager_caught_up()
        self._retry(lambda: xdotool("mousemove", "--window", self.id, x, y))
        xdotool("click", button)

    def on_screen(self):
        """What the screen shows where the window is, read from the screen's memory (with-display's QB_TEST_SCREEN):
        the server's image request answers black for a window mapped over an earlier window of the same program,
        though the window is painted. Falls back to the window's own image without that file."""
        if not os.environ.get("QB_TEST_SCREEN"):
            return self.screenshot()
        x, y, width, height = self.screen_geometry()
        screen = whole_screen()
        rows = [screen._rows[r][screen._bpp * max(0, x):screen._bpp * (x + width)]
                for r in range(max(0, y), min(screen.height, y + height))]
        return Image(min(width, screen.width - max(0, x)), len(rows), rows, screen._bpp)

    def screenshot(self):
        def shoot():
            p = subprocess.run(["xwd", "-silent", "-id", str(self.id)], capture_output=True)
            if p.returncode != 0:
                raise SmokeFailure(f"xwd of window {self.id:#x}: {p.stderr.decode(errors='replace').strip()}")
            return _read_xwd(p.stdout)

        return self._retry(shoot)

    def close(self):
        """The close box: the window manager's close request."""
        self._retry(lambda: _X11().close_window(self.id))

    def text(self):
        """The window's text as the focused editor copies it: Ctrl+A, Ctrl+C, the clipboard; then Ctrl+A again and
        Ctrl+End leave nothing selected and the caret at the end, where typing goes on."""
        self.app.clear_clipboard()
        self.app.key("ctrl+a", "ctrl+c")
        text = wait_for("the clipboard to receive the window's text (has the editor the keyboard focus?)",
                        self.app.clipboard, deadline=10)
        self.app.key("ctrl+a", "ctrl+End")
        return text

    def wait_text(self, what, predicate, deadline=DEADLINE):
        """Copies the window's text until predicate(text) holds; returns the text."""
        last = [""]

        def probe():
            last[0] = self.text()
            return predicate(last[0])

        try:
            wait_for(what, probe, deadline)
        except SmokeFailure as e:
            raise SmokeFailure(f"{e}; the window's text was:\n{last[0]}") from None
        return last[0]


_apps = []


def _shoot_failure():
    """Screenshots of the windows still open when a test fails, beside the test's run (its working folder)."""
    for app in _apps:
        if app.proc.poll() is not None:
            print(f"{app.name} ended with {app.proc.returncode}:\n{app.output()}", file=sys.stderr)
            continue
        for i, window in enumerate(app.seen):
            path = os.path.abspath(f"{app.name}-{i}-failure.png")
            try:
                window.screenshot().save_png(path)
                print(f"screenshot: {path}", file=sys.stderr)
            except (SmokeFailure, OSError):
                pass


class App:
    """A program started with a fresh HOME (and XDG folders inside it) on the test run's display."""

    def __init__(self, argv, env=None, name="app"):
        self.home = tempfile.mkdtemp(prefix=f"smoke-{name}-")
        e = dict(os.environ)
        for var in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
            e.pop(var, None)
        e.update(HOME=self.home, QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
        e.update(env or {})
        # Appending: the program writes at the end of the file whatever offset a read of its output has left in
        # the descriptor they share (with "w+" a line written during a read went to the file's start).
        self.log = open(os.path.join(self.home, "output.txt"), "a+")
        argv = [os.path.abspath(argv[0]), *argv[1:]]  # it runs inside its HOME
        self.proc = subprocess.Popen(argv, env=e, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
                                     cwd=self.home)
        self._own_clipboard = None
        self.name, self.seen = name, []  # the windows waited for, shot when the test fails
        _apps.append(self)

    # Windows
    def windows(self, name_regex):
        out = xdotool("search", "--all", "--onlyvisible", "--pid", self.proc.pid, "--name", name_regex, check=False)
        return [Window(self, w) for w in out.split()]

    def find_window(self, name_regex, deadline=DEADLINE):
        """The first mapped (viewable) top-level window of the program whose title matches name_regex."""
        def probe():
            self.check_running()
            found = []
            for w in self.windows(name_regex):
                try:
                    # The window's own process id once more: the search also lists windows of other programs.
                    pid = xdotool("getwindowpid", w.id).strip()
                    if pid == str(self.proc.pid) and re.search(name_regex, w.name()):
                        found.append(w)
                except SmokeFailure:  # gone between the search and the look at its title
                    pass
            return found[0] if found else None

        window = wait_for(f"a window named /{name_regex}/", probe, deadline)
        window.title = name_regex
        return window

    def wait_window(self, name_regex, deadline=DEADLINE):
        """find_window, and the window is shot should the test fail."""
        window = self.find_window(name_regex, deadline)
        self.seen.append(window)
        return window

    def wait_no_window(self, name_regex, deadline=DEADLINE):
        """Waits until no window of the title is shown and the window manager has dropped it (its frame gone)."""
        wait_for(f"the window /{name_regex}/ to close",
                 lambda: self.proc.poll() is not None or not self.windows(name_regex), deadline)
        wait_manager_caught_up(deadline)

    # Input: XTest events go to the window that has the X focus, as a keyboard's would.
    def type(self, text):
        xdotool("type", "--delay", 15, "--", text)

    def key(self, *keys):
        xdotool("key", "--delay", 15, *keys)

    # The clipboard
    def clear_clipboard(self):
        # A short-lived xclip owns an empty CLIPBOARD until the program under test takes it over.
        if self._own_clipboard and self._own_clipboard.poll() is None:
            self._own_clipboard.kill()
            self._own_clipboard.wait()
        self._own_clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"],
                                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
        self._own_clipboard.stdin.close()
        wait_for("xclip to own the clipboard", lambda: self.clipboard_owned_by_xclip(), deadline=10)

    def clipboard_owned_by_xclip(self):
        p = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True)
        return p.returncode == 0 and p.stdout == b""

    def clipboard(self):
        p = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"], capture_output=True)
        return p.stdout.decode("utf-8", errors="replace") if p.returncode == 0 else ""

    # The process
    def check_running(self):
        if self.proc.poll() is not None:
            raise SmokeFailure(f"the program ended with {self.proc.returncode}:\n{self.output()}")

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def wait_exit(self, deadline=DEADLINE):
        try:
            return self.proc.wait(timeout=deadline)
        except subprocess.TimeoutExpired:
            raise SmokeFailure("the program did not end") from None

    def signal(self, sig):
        self.proc.send_signal(sig)

    def finish(self):
        """Ends what is still running (the program, the clipboard helper) and removes the HOME."""
        for p in (self.proc, self._own_clipboard):
            if p and p.poll() is None:
                p.kill()
                p.wait()
        self.log.close()
        _apps.remove(self)
        shutil.rmtree(self.home, ignore_errors=True)


def run(test):
    """Runs one window's test: test() raises SmokeFailure (or AssertionError) on a fault; exit code 0, 1 or SKIP.
    Every App the test started is finished afterwards, after its windows were shot when the test failed."""
    require_display()
    # An X server resets when its last client leaves (Xvfb without -noreset), and a program started during the reset
    # cannot connect: the test holds a connection of its own between the programs it starts.
    x11 = _X11()
    keep = x11.lib.XOpenDisplay(None)
    if not keep:
        raise SmokeFailure("cannot open the display")
    try:
        test()
    except AssertionError as e:
        print(f"FAILED: {e}", file=sys.stderr)
        _shoot_failure()
        sys.exit(1)
    finally:
        for app in list(_apps):
            app.finish()
        x11.lib.XCloseDisplay(keep)
    print("passed")
