"""A small X client for the real-window tests, on libX11, libXtst and
libXdamage through ctypes.

Everything here talks to the X server, never to the game: windows are found
by their name, pixels are read back with XGetImage, keys go through the XTest
extension (the same path a physical keyboard takes), the server reports each
drawing into a window through the DAMAGE extension, and closing a window is
the client message a window manager sends.
"""

import ctypes

# From X.h and Xlib.h.
_ALL_PLANES = 0xFFFFFFFFFFFFFFFF
_Z_PIXMAP = 2
_IS_VIEWABLE = 2
_CLIENT_MESSAGE = 33
_CURRENT_TIME = 0
_REVERT_TO_PARENT = 2
_NO_EVENT_MASK = 0
_DAMAGE_NOTIFY = 0  # offset from the extension's first event
_DAMAGE_REPORT_RAW_RECTANGLES = 0

# Keysyms from keysymdef.h, by the names the tests use.
KEYSYMS = {
    "Left": 0xFF51,
    "Up": 0xFF52,
    "Right": 0xFF53,
    "Down": 0xFF54,
    "Shift_L": 0xFFE1,
    "Control_L": 0xFFE3,
    "Control_R": 0xFFE4,
    "a": 0x0061,
}


class XError(RuntimeError):
    pass


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_char)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        # obdata and the function table follow; only freed through the library.
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("l", ctypes.c_long * 5),
    ]


class _XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class _XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("drawable", ctypes.c_ulong),
        ("damage", ctypes.c_ulong),
        ("level", ctypes.c_int),
        ("more", ctypes.c_int),
        ("timestamp", ctypes.c_ulong),
        ("area", _XRectangle),
        ("geometry", _XRectangle),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _XClientMessageEvent),
                ("xdamage", _XDamageNotifyEvent), ("pad", ctypes.c_long * 24)]


class _XErrorEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("resourceid", ctypes.c_ulong),
        ("serial", ctypes.c_ulong),
        ("error_code", ctypes.c_ubyte),
        ("request_code", ctypes.c_ubyte),
        ("minor_code", ctypes.c_ubyte),
    ]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_XErrorEvent))


def _load(soname):
    try:
        return ctypes.CDLL(soname)
    except OSError as error:
        raise XError(f"cannot load {soname}: {error}") from error


def _bind(lib, name, restype, *argtypes):
    function = getattr(lib, name)
    function.restype = restype
    function.argtypes = list(argtypes)
    return function


class Image:
    """One read-back of a window: `data` holds width x height pixels, row by row,
    each a little-endian 32-bit 0x00RRGGBB word."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = bytes(data)


class XClient:
    """One connection to an X server, opened on a display name like ':3'."""

    def __init__(self, display_name):
        self._x11 = _load("libX11.so.6")
        self._xtst = _load("libXtst.so.6")
        self._xdamage = _load("libXdamage.so.1")
        x11 = self._x11
        vp, ul = ctypes.c_void_p, ctypes.c_ulong
        self._open = _bind(x11, "XOpenDisplay", vp, ctypes.c_char_p)
        self._close = _bind(x11, "XCloseDisplay", ctypes.c_int, vp)
        self._root = _bind(x11, "XDefaultRootWindow", ul, vp)
        self._query_tree = _bind(
            x11, "XQueryTree", ctypes.c_int, vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul),
            ctypes.POINTER(ctypes.POINTER(ul)), ctypes.POINTER(ctypes.c_uint))
        self._fetch_name = _bind(x11, "XFetchName", ctypes.c_int, vp, ul,
                                 ctypes.POINTER(ctypes.c_char_p))
        self._free = _bind(x11, "XFree", ctypes.c_int, vp)
        self._attributes = _bind(x11, "XGetWindowAttributes", ctypes.c_int, vp, ul,
                                 ctypes.POINTER(_XWindowAttributes))
        self._get_image = _bind(x11, "XGetImage", ctypes.POINTER(_XImage), vp, ul, ctypes.c_int,
                                ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ul, ctypes.c_int)
        self._destroy_image = _bind(x11, "XDestroyImage", ctypes.c_int,
                                    ctypes.POINTER(_XImage))
        self._keysym_to_keycode = _bind(x11, "XKeysymToKeycode", ctypes.c_ubyte, vp, ul)
        self._set_focus = _bind(x11, "XSetInputFocus", ctypes.c_int, vp, ul, ctypes.c_int, ul)
        self._get_focus = _bind(x11, "XGetInputFocus", ctypes.c_int, vp, ctypes.POINTER(ul),
                                ctypes.POINTER(ctypes.c_int))
        self._resize = _bind(x11, "XResizeWindow", ctypes.c_int, vp, ul, ctypes.c_uint,
                             ctypes.c_uint)
        self._intern_atom = _bind(x11, "XInternAtom", ul, vp, ctypes.c_char_p, ctypes.c_int)
        self._get_protocols = _bind(x11, "XGetWMProtocols", ctypes.c_int, vp, ul,
                                    ctypes.POINTER(ctypes.POINTER(ul)),
                                    ctypes.POINTER(ctypes.c_int))
        self._send_event = _bind(x11, "XSendEvent", ctypes.c_int, vp, ul, ctypes.c_int,
                                 ctypes.c_long, ctypes.POINTER(_XEvent))
        self._sync = _bind(x11, "XSync", ctypes.c_int, vp, ctypes.c_int)
        self._set_error_handler = _bind(x11, "XSetErrorHandler", vp, _ERROR_HANDLER)
        self._pending = _bind(x11, "XPending", ctypes.c_int, vp)
        self._next_event = _bind(x11, "XNextEvent", ctypes.c_int, vp, ctypes.POINTER(_XEvent))
        self._damage_query = _bind(self._xdamage, "XDamageQueryExtension", ctypes.c_int, vp,
                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int))
        self._damage_create = _bind(self._xdamage, "XDamageCreate", ul, vp, ul, ctypes.c_int)
        self._fake_key = _bind(self._xtst, "XTestFakeKeyEvent", ctypes.c_int, vp, ctypes.c_uint,
                               ctypes.c_int, ul)
        self._fake_motion = _bind(self._xtst, "XTestFakeMotionEvent", ctypes.c_int, vp,
                                  ctypes.c_int, ctypes.c_int, ctypes.c_int, ul)

        # Windows of the game come and go under our feet; the default handler
        # would end this process on the first BadWindow.
        self._errors = []
        self._handler = _ERROR_HANDLER(self._record_error)
        self._set_error_handler(self._handler)

        self._display = self._open(display_name.encode())
        if not self._display:
            raise XError(f"cannot connect to the X server on {display_name}")

    def _record_error(self, _display, event):
        self._errors.append(event.contents.error_code)
        return 0

    def _checked(self, what):
        """Waits for the server's answers and raises on any error they carried."""
        self._errors.clear()
        self._sync(self._display, 0)
        if self._errors:
            codes = ", ".join(str(code) for code in self._errors)
            raise XError(f"{what}: X error {codes}")

    def close(self):
        if self._display:
            self._close(self._display)
            self._display = None

    # Windows -------------------------------------------------------------

    def top_level_windows(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self._query_tree(self._display, self._root(self._display), ctypes.byref(root),
                                ctypes.byref(parent), ctypes.byref(children),
                                ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            self._free(children)
        return windows

    def window_name(self, window):
        name = ctypes.c_char_p()
        self._errors.clear()
        if not self._fetch_name(self._display, window, ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode("utf-8", "replace")
        self._free(name)
        return text

    def find_windows(self, caption):
        """Top-level windows whose name is exactly `caption`."""
        found = [w for w in self.top_level_windows() if self.window_name(w) == caption]
        self._sync(self._display, 0)
        return found

    def attributes(self, window):
        """(width, height, viewable) of a window, or None when it is gone."""
        attrs = _XWindowAttributes()
        self._errors.clear()
        ok = self._attributes(self._display, window, ctypes.byref(attrs))
        self._sync(self._display, 0)
        if not ok or self._errors:
            return None
        return attrs.width, attrs.height, attrs.map_state == _IS_VIEWABLE

    def protocols(self, window):
        """Names of the window-manager protocols the window takes part in."""
        atoms = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_int()
        if not self._get_protocols(self._display, window, ctypes.byref(atoms),
                                   ctypes.byref(count)):
            return set()
        values = {atoms[i] for i in range(count.value)}
        if atoms:
            self._free(atoms)
        known = ("WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING")
        return {name for name in known if self._atom(name) in values}

    def _atom(self, name):
        return self._intern_atom(self._display, name.encode(), 0)

    # Pixels --------------------------------------------------------------

    def read_pixels(self, window):
        """The window's client area as the X server holds it, or None if unreadable."""
        size = self.attributes(window)
        if size is None or not size[2]:
            return None
        width, height = size[0], size[1]
        self._errors.clear()
        image = self._get_image(self._display, window, 0, 0, width, height, _ALL_PLANES,
                                _Z_PIXMAP)
        self._sync(self._display, 0)
        if not image or self._errors:
            return None
        try:
            return _decode(image.contents)
        finally:
            self._destroy_image(image)

    # Input ---------------------------------------------------------------

    def focus(self, window):
        """Gives the window the keyboard focus, as a window manager does on a click."""
        self._set_focus(self._display, window, _REVERT_TO_PARENT, _CURRENT_TIME)
        self._checked("focusing the window")

    def focused_window(self):
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self._get_focus(self._display, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def move_pointer(self, x, y):
        self._fake_motion(self._display, -1, x, y, _CURRENT_TIME)
        self._checked("moving the pointer")

    def keycode(self, key):
        code = self._keysym_to_keycode(self._display, KEYSYMS[key])
        if code == 0:
            raise XError(f"the server's keyboard has no key for {key}")
        return code

    def key_down(self, key):
        self._fake_key(self._display, self.keycode(key), 1, _CURRENT_TIME)
        self._checked(f"pressing {key}")

    def key_up(self, key):
        self._fake_key(self._display, self.keycode(key), 0, _CURRENT_TIME)
        self._checked(f"releasing {key}")

    # Updates -------------------------------------------------------------

    def watch_updates(self, window):
        """Starts reporting every drawing the server does into the window."""
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self._damage_query(self._display, ctypes.byref(event_base),
                                  ctypes.byref(error_base)):
            raise XError("the X server has no DAMAGE extension")
        self._damage_event = event_base.value + _DAMAGE_NOTIFY
        self._damage_create(self._display, window, _DAMAGE_REPORT_RAW_RECTANGLES)
        self._checked("watching the window's updates")

    def update_times(self):
        """Server times (ms) of the drawings reported since the last call."""
        times = []
        event = _XEvent()
        while self._pending(self._display):
            self._next_event(self._display, ctypes.byref(event))
            if event.type == self._damage_event:
                times.append(event.xdamage.timestamp)
        return times

    # Window-manager actions ----------------------------------------------

    def resize(self, window, width, height):
        self._resize(self._display, window, width, height)
        self._checked("resizing the window")

    def request_close(self, window):
        """The close request a window manager sends when the user closes a window."""
        event = _XEvent()
        message = event.xclient
        message.type = _CLIENT_MESSAGE
        message.window = window
        message.message_type = self._atom("WM_PROTOCOLS")
        message.format = 32
        message.l[0] = self._atom("WM_DELETE_WINDOW")
        message.l[1] = _CURRENT_TIME
        self._send_event(self._display, window, 0, _NO_EVENT_MASK, ctypes.byref(event))
        self._checked("sending the close request")


_STANDARD_MASKS = (0xFF0000, 0x00FF00, 0x0000FF)


def _decode(image):
    """Copies a 24-bit-colour ZPixmap into an Image, dropping the padding byte."""
    masks = (image.red_mask, image.green_mask, image.blue_mask)
    if image.bits_per_pixel != 32 or masks != _STANDARD_MASKS or image.byte_order != 0:
        raise XError(f"unexpected pixel layout: {image.bits_per_pixel} bits, masks "
                     f"{[hex(m) for m in masks]}, byte order {image.byte_order}")
    row_bytes = image.width * 4
    raw = ctypes.string_at(image.data, image.bytes_per_line * image.height)
    data = bytearray(row_bytes * image.height)
    for y in range(image.height):
        start = y * image.bytes_per_line
        data[y * row_bytes:(y + 1) * row_bytes] = raw[start:start + row_bytes]
    data[3::4] = bytes(len(data) // 4)
    return Image(image.width, image.height, data)
