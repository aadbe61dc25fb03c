"""The harness's own X client (python3-xlib): what the command-line tools lack."""

import Xlib.display
import Xlib.error
import Xlib.ext.res
import Xlib.ext.xtest
import Xlib.protocol.event
import Xlib.Xatom
from Xlib import X

from programs import HarnessError
from screenshots import Image


class XConnection:
    """The harness's connection to the X server, for what the command-line tools lack: atoms,
    the windows and their titles, geometry, the selection owner, the input focus, pointer
    input through XTEST, WM_DELETE_WINDOW, reading a window's pixels and windows of its own.
    Windows are passed and returned as numeric ids."""

    def __init__(self, display):
        try:
            self.display = Xlib.display.Display(display)
        except (Xlib.error.DisplayError, Xlib.error.ConnectionClosedError) as e:
            raise HarnessError(f"cannot connect to the X server {display}: {e}") from None
        self._root = self.display.screen().root
        self.root = self._root.id
        self.image_byte_order = self.display.display.info.image_byte_order
        self.pixmap_formats = {f.depth: (f.bits_per_pixel, f.scanline_pad)
                               for f in self.display.display.info.pixmap_formats}

    def close(self):
        try:
            self.display.close()
        except (Xlib.error.ConnectionClosedError, OSError):
            pass

    def _window(self, window):
        return self.display.create_resource_object("window", window)

    def _checked(self, what, request, *args, **kwargs):
        """Sends a request that has no reply and waits until the server has handled it, so that
        its error surfaces here as a HarnessError."""
        catch = Xlib.error.CatchError()
        request(*args, onerror=catch, **kwargs)
        self.display.sync()
        if catch.get_error() is not None:
            raise HarnessError(f"{what}: {catch.get_error()}")

    def sync(self):
        """Returns once the server has handled every request sent so far."""
        self.display.sync()

    def atom(self, name):
        return self.display.get_atom(name)

    # ---- Windows ----
    def windows(self):
        """Every viewable window under the root, parents before their children."""
        found = []
        pending = [self._root]
        while pending:
            try:
                children = pending.pop(0).query_tree().children
            except Xlib.error.XError:
                continue  # destroyed meanwhile
            for child in children:
                try:
                    viewable = child.get_attributes().map_state == X.IsViewable
                except Xlib.error.XError:
                    continue
                if viewable:
                    found.append(child.id)
                    pending.append(child)
        return found

    def windows_of_process(self, pid):
        """The windows directly under the root, mapped or not, that any display connection of
        process `pid` made (the X-Resource extension tells each connection's process)."""
        if not self.display.has_extension("X-Resource"):
            raise HarnessError("the X server has no X-Resource extension")
        def of_process(client):
            ids = self.display.res_query_client_ids(
                [{"client": client.resource_base, "mask": Xlib.ext.res.LocalClientPIDMask}]).ids
            return any(list(i.value) == [pid] for i in ids)
        clients = [c for c in self.display.res_query_clients().clients if of_process(c)]
        return [w.id for w in self._root.query_tree().children
                if any(w.id & ~c.resource_mask == c.resource_base for c in clients)]

    def title(self, window):
        """The window's title (_NET_WM_NAME, else WM_NAME); None when it has none or is gone."""
        w = self._window(window)
        try:
            for name in (self.atom("_NET_WM_NAME"), Xlib.Xatom.WM_NAME):
                text = w.get_full_text_property(name)
                if text:
                    return text if isinstance(text, str) else text.decode(errors="replace")
        except Xlib.error.XError:
            pass
        return None

    def process_id(self, window):
        """The process id the window names (_NET_WM_PID); None when it names none."""
        try:
            prop = self._window(window).get_full_property(self.atom("_NET_WM_PID"),
                                                          Xlib.Xatom.CARDINAL)
        except Xlib.error.XError:
            return None
        return int(prop.value[0]) if prop is not None and len(prop.value) else None

    def viewable(self, window):
        try:
            return self._window(window).get_attributes().map_state == X.IsViewable
        except Xlib.error.XError:
            return False

    def geometry(self, window):
        """(x, y, width, height) of the window, x and y on the root window."""
        w = self._window(window)
        try:
            size = w.get_geometry()
            place = self._root.translate_coords(w, 0, 0)
        except Xlib.error.XError as e:
            raise HarnessError(f"no geometry of window {window:#x}: {e}") from None
        return place.x, place.y, size.width, size.height

    def resize_window(self, window, width, height):
        self._checked("resizing the window", self._window(window).configure,
                      width=width, height=height)

    def create_window(self, x=0, y=0, width=1, height=1, background=None):
        """A new unmapped window of this client; `background` a pixel value to fill it with."""
        extra = {} if background is None else {"background_pixel": background}
        catch = Xlib.error.CatchError()
        window = self._root.create_window(x, y, width, height, 0, X.CopyFromParent,
                                          X.InputOutput, X.CopyFromParent, onerror=catch,
                                          **extra)
        self.display.sync()
        if catch.get_error() is not None:
            raise HarnessError(f"creating a window: {catch.get_error()}")
        return window.id

    def map_window(self, window):
        self._checked("mapping a window", self._window(window).map)

    def destroy_window(self, window):
        self._checked("destroying a window", self._window(window).destroy)

    def send_delete_window(self, window):
        """What a window manager's close button sends: WM_DELETE_WINDOW."""
        message = Xlib.protocol.event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self._checked("sending WM_DELETE_WINDOW", self._window(window).send_event, message)

    # ---- Selections ----
    def selection_owner(self, selection="CLIPBOARD"):
        owner = self.display.get_selection_owner(self.atom(selection))
        return owner if isinstance(owner, int) else owner.id

    def set_selection_owner(self, window, selection="CLIPBOARD"):
        """Makes the window (0: none) the owner of the selection."""
        self._checked("setting the selection owner", self._window(window).set_selection_owner,
                      self.atom(selection), X.CurrentTime)

    def own_selection_silently(self, selection="CLIPBOARD"):
        """Takes the selection with a window that never answers a request for it."""
        self.set_selection_owner(self.create_window(), selection)

    # ---- Input ----
    def input_focus(self):
        focus = self.display.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def set_input_focus(self, window):
        self._checked(f"focusing window {window:#x}", self._window(window).set_input_focus,
                      X.RevertToParent, X.CurrentTime)

    def set_key_repeat(self, on):
        """Turns the server's repetition of held keys on or off (for every client)."""
        self._checked("setting key repetition", self.display.change_keyboard_control,
                      auto_repeat_mode=X.AutoRepeatModeOn if on else X.AutoRepeatModeOff)

    def _fake(self, event_type, detail=0, **place):
        if not self.display.has_extension("XTEST"):
            raise HarnessError("the X server has no XTEST extension")
        Xlib.ext.xtest.fake_input(self.display, event_type, detail, **place)

    def move_pointer(self, window, x, y):
        """Moves the pointer to pixel (x, y) of the window, as a mouse would."""
        left, top, _, _ = self.geometry(window)
        self._fake(X.MotionNotify, 0, root=self.root, x=left + x, y=top + y)
        self.display.sync()

    def button(self, button, press):
        self._fake(X.ButtonPress if press else X.ButtonRelease, button)
        self.display.sync()

    def keycode(self, keysym):
        """The key code of a keysym (a value of Xlib.XK, e.g. 0x20 for space)."""
        code = self.display.keysym_to_keycode(keysym)
        if not code:
            raise HarnessError(f"no keycode for keysym {keysym:#x}")
        return code

    def fake_key(self, keycode, press):
        """Presses or lets go a key through XTEST (not waiting for the server)."""
        self._fake(X.KeyPress if press else X.KeyRelease, keycode)
        self.display.flush()

    # ---- Pixels ----
    def window_image(self, window, box=None):
        """The window's pixels (or those of the box (x, y, width, height)) as an Image; None
        while they cannot be read (the window is not viewable, or it is changing its size and
        the box is no longer inside it)."""
        w = self._window(window)
        try:
            if box is None:
                size = w.get_geometry()
                box = (0, 0, size.width, size.height)
            reply = w.get_image(*box, X.ZPixmap, 0xFFFFFFFF)
        except Xlib.error.BadMatch:
            return None
        except Xlib.error.XError as e:
            raise HarnessError(f"cannot read window {window:#x}: {e}") from None
        bpp = self.pixmap_formats.get(reply.depth, (32, 32))[0]
        if bpp != 32:
            raise HarnessError(f"unsupported pixel format: depth {reply.depth}, {bpp} bits")
        return Image(box[2], box[3], reply.data, little_endian=self.image_byte_order == 0)

    def pixel(self, window, x, y):
        """(r, g, b) of one window pixel; None while it cannot be read."""
        image = self.window_image(window, (x, y, 1, 1))
        return None if image is None else image.pixel(0, 0)
