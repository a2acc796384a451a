"""One test's connection to an X server, on python3-xlib, doing what a user
and a window manager do: find a window by its caption, read its pixels back,
press keys through XTEST (the same path a physical keyboard takes), move and
click the pointer, move the keyboard focus, resize, minimise and close
windows, and hear from the DAMAGE extension each time the server draws into
a window.

Everything here talks to the X server, never to the game, so it serves any
program that shows a window on the server: the SDL build, a Windows build
under Wine, or weston's window with a whole Wayland desktop in it.
"""

from Xlib import X, XK, Xatom, error
from Xlib import display as xlib_display
from Xlib.ext import damage, xtest
from Xlib.protocol import event as xevent

# The modifier bit the server sets while NumLock is on (the usual keymap).
NUM_LOCK_MASK = X.Mod2Mask


class XDisplayError(RuntimeError):
    pass


class Image:
    """One read-back of a window: `data` holds width x height pixels, row by
    row, each a little-endian 32-bit 0x00RRGGBB word."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = bytes(data)


class XDisplay:
    """A connection to the X server on `display_name` (like ':3')."""

    def __init__(self, display_name):
        try:
            self._d = xlib_display.Display(display_name)
        except (error.DisplayError, error.ConnectionClosedError) as failure:
            raise XDisplayError(f"cannot connect to the X server on {display_name}: "
                                f"{failure}") from failure
        self.name = display_name
        self.root = self._d.screen().root
        for extension in ("XTEST", "DAMAGE"):
            if not self._d.has_extension(extension):
                raise XDisplayError(f"the X server on {display_name} has no {extension}")
        self._damage_ready = False

    def close(self):
        if self._d is not None:
            try:
                self._d.close()
            except (error.ConnectionClosedError, OSError):
                pass  # the server went first
            self._d = None

    def is_open(self):
        return self._d is not None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _atom(self, name):
        return self._d.intern_atom(name)

    def _checked(self, what, request):
        """Runs `request(onerror)` and waits for the server: raises on an error."""
        catcher = error.CatchError()
        request(catcher)
        self._d.sync()
        if catcher.get_error() is not None:
            raise XDisplayError(f"{what}: {catcher.get_error()}")

    def _window(self, window):
        return self._d.create_resource_object("window", window)

    # Windows -------------------------------------------------------------

    def window_name(self, window):
        """The window's title (EWMH name first, then the old one), or None."""
        try:
            w = self._window(window)
            name = w.get_full_property(self._atom("_NET_WM_NAME"), self._atom("UTF8_STRING"))
            if name is not None:
                return name.value.decode("utf-8", "replace")
            name = w.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        except (error.BadWindow, error.BadMatch):
            return None
        if name is None:
            return None
        value = name.value
        return value.decode("latin-1") if isinstance(value, bytes) else value

    def find_windows(self, caption):
        """Windows named exactly `caption`, at any depth under the root: a
        window manager puts each client window inside a frame of its own."""
        found = []
        todo = [self.root.id]
        while todo:
            try:
                children = self._window(todo.pop()).query_tree().children
            except error.BadWindow:
                continue  # gone while we looked
            for child in children:
                if self.window_name(child.id) == caption:
                    found.append(child.id)
                else:
                    todo.append(child.id)
        return sorted(found)

    def geometry(self, window):
        """(x, y, width, height) of the window, x and y on the screen; None when gone."""
        try:
            w = self._window(window)
            g = w.get_geometry()
            at = w.translate_coords(self.root, 0, 0)
        except (error.BadWindow, error.BadDrawable):
            return None
        return -at.x, -at.y, g.width, g.height

    def size(self, window):
        found = self.geometry(window)
        return None if found is None else found[2:]

    def viewable(self, window):
        try:
            return self._window(window).get_attributes().map_state == X.IsViewable
        except error.BadWindow:
            return False

    def protocols(self, window):
        """Names of the window-manager protocols the window takes part in."""
        try:
            atoms = self._window(window).get_wm_protocols()
        except error.BadWindow:
            return set()
        return {self._d.get_atom_name(atom) for atom in atoms}

    def top_level(self, window):
        """The window's ancestor that is a child of the root: its frame when a
        manager has put it in one, else the window itself."""
        current = window
        while True:
            try:
                parent = self._window(current).query_tree().parent
            except error.BadWindow:
                return None
            if parent.id == self.root.id:
                return current
            current = parent.id

    # Pixels --------------------------------------------------------------

    def read_pixels(self, window):
        """The window's client area as the X server holds it, or None if it
        cannot be read (gone, or not on the screen)."""
        if not self.viewable(window):
            return None
        size = self.size(window)
        if size is None or size[0] == 0 or size[1] == 0:
            return None
        width, height = size
        try:
            reply = self._window(window).get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        except (error.BadMatch, error.BadWindow, error.BadDrawable):
            return None
        if reply.depth != 24 or len(reply.data) != width * height * 4:
            raise XDisplayError(f"unexpected pixel layout: depth {reply.depth}, "
                                f"{len(reply.data)} bytes for {width} x {height}")
        if self._d.display.info.image_byte_order != X.LSBFirst:
            raise XDisplayError("the X server sends pixels most significant byte first")
        data = bytearray(reply.data)
        data[3::4] = bytes(width * height)  # the padding byte
        return Image(width, height, data)

    # Keyboard and pointer ------------------------------------------------

    def focus(self, window):
        """Gives the window the keyboard focus, as a window manager does on a click."""
        self._checked("focusing the window", lambda onerror: self._d.set_input_focus(
            window, X.RevertToPointerRoot, X.CurrentTime, onerror=onerror))

    def focused_window(self):
        focus = self._d.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def modifiers(self):
        """The modifier bits as the server has them now (Shift, NumLock, ...)."""
        return self.root.query_pointer().mask

    def keycode(self, key):
        """The server's key code for a keysym name such as 'Left' or 'KP_Left'."""
        sym = XK.string_to_keysym(key)
        code = self._d.keysym_to_keycode(sym) if sym else 0
        if not code:
            raise XDisplayError(f"the server's keyboard has no key for {key!r}")
        return code

    def key_down(self, key):
        xtest.fake_input(self._d, X.KeyPress, self.keycode(key))
        self._d.sync()

    def key_up(self, key):
        xtest.fake_input(self._d, X.KeyRelease, self.keycode(key))
        self._d.sync()

    def tap(self, key):
        self.key_down(key)
        self.key_up(key)

    def key_burst(self, keys, pairs):
        """`pairs` presses, each followed by its release, cycling through
        `keys`, sent in one go: the server has them all before any reaches a
        client. Neighbouring events are of different keys, so no release and
        press pair can pass for auto-repeat."""
        codes = [self.keycode(key) for key in keys]
        for i in range(pairs):
            code = codes[i % len(codes)]
            xtest.fake_input(self._d, X.KeyPress, code)
            xtest.fake_input(self._d, X.KeyRelease, code)
        self._d.sync()

    def move_pointer(self, x, y):
        xtest.fake_input(self._d, X.MotionNotify, 0, root=self.root.id, x=x, y=y)
        self._d.sync()

    def click(self, x, y, button=1):
        """A click at (x, y) on the screen."""
        self.move_pointer(x, y)
        xtest.fake_input(self._d, X.ButtonPress, button)
        xtest.fake_input(self._d, X.ButtonRelease, button)
        self._d.sync()

    def button_down(self, button=1):
        xtest.fake_input(self._d, X.ButtonPress, button)
        self._d.sync()

    def button_up(self, button=1):
        xtest.fake_input(self._d, X.ButtonRelease, button)
        self._d.sync()

    # What a window manager does ------------------------------------------

    def resize(self, window, width, height):
        """Asks for a new size: applied at once with no manager, handed to the
        manager when there is one."""
        self._checked("resizing the window", lambda onerror: self._window(window).configure(
            width=width, height=height, onerror=onerror))

    def unmap(self, window):
        """Takes the window off the screen: minimising, when there is no manager."""
        self._checked("unmapping the window",
                      lambda onerror: self._window(window).unmap(onerror=onerror))

    def map(self, window):
        self._checked("mapping the window",
                      lambda onerror: self._window(window).map(onerror=onerror))

    def request_close(self, window):
        """The close request a window manager sends when the user closes a window."""
        message = xevent.ClientMessage(
            window=window, client_type=self._atom("WM_PROTOCOLS"),
            data=(32, [self._atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self._checked("sending the close request", lambda onerror: self._window(
            window).send_event(message, event_mask=X.NoEventMask, onerror=onerror))

    def window_manager_name(self):
        """The running manager's name as it announces itself, or None."""
        check = self.root.get_full_property(self._atom("_NET_SUPPORTING_WM_CHECK"),
                                            Xatom.WINDOW)
        if check is None or not check.value:
            return None
        return self.window_name(check.value[0])

    def root_property_names(self):
        return {self._d.get_atom_name(atom) for atom in self.root.list_properties()}

    def load_resources(self, text):
        """Makes `text` the screen's resources, as `xrdb -load` does: the
        RESOURCE_MANAGER property of the root window, which a program reads
        as it connects (so only programs started afterwards see it)."""
        self._checked("loading the screen's resources", lambda onerror: self.root.change_property(
            self._atom("RESOURCE_MANAGER"), Xatom.STRING, 8, text.encode(), onerror=onerror))

    def frame_extents(self, window):
        """(left, right, top, bottom) of the manager's frame around the window."""
        extents = self._window(window).get_full_property(self._atom("_NET_FRAME_EXTENTS"),
                                                         Xatom.CARDINAL)
        return None if extents is None else tuple(extents.value)

    def child_windows(self, window):
        """(id, x, y, width, height) of the mapped children, x and y on the screen."""
        found = []
        for child in self._window(window).query_tree().children:
            if self.viewable(child.id):
                found.append((child.id, *self.geometry(child.id)))
        return found

    # A window of the test's own -------------------------------------------

    def make_window(self, x, y, width, height, name):
        """Maps a plain window of this connection's own, e.g. to take the
        keyboard focus away from the game. It goes when the connection closes."""
        window = self.root.create_window(x, y, width, height, 0, X.CopyFromParent,
                                         background_pixel=self._d.screen().white_pixel,
                                         event_mask=X.StructureNotifyMask)
        window.set_wm_name(name)
        window.map()
        self._d.sync()
        return window.id

    def rename(self, window, name):
        """Gives a window of this connection's own another title."""
        self._window(window).set_wm_name(name)
        self._d.sync()

    # Updates -------------------------------------------------------------

    def watch_updates(self, window):
        """Starts reporting every drawing the server does into the window."""
        if not self._damage_ready:
            self._d.damage_query_version()
            self._damage_ready = True
        self._window(window).damage_create(damage.DamageReportRawRectangles)
        self._d.sync()

    def update_times(self):
        """Server times (ms) of the drawings reported since the last call."""
        times = []
        # The library registers its own copy of the event class, by code.
        code = self._d.extension_event.DamageNotify
        while self._d.pending_events():
            event = self._d.next_event()
            if event.type == code:
                times.append(event.timestamp)
        return times
