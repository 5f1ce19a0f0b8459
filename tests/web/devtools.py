"""A small client of Chromium's DevTools protocol: starts Debian's chromium headless on a new,
empty profile, opens one page and drives it (touches, keys, script, screenshots), and keeps what the
page wrote to its console. Only python3-websocket beyond the standard library."""

import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class PageServer:
    """Serves a folder on 127.0.0.1 on a free port, in a thread, until closed."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def find_chromium():
    """Chromium from the setting DASH_CHROMIUM, else on PATH (Debian's is /usr/bin/chromium)."""
    found = os.environ.get("DASH_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not found:
        raise RuntimeError("no chromium on PATH (scripts/install-deps web installs Debian's)")
    return found


class Browser:
    """One headless Chromium with one page."""

    def __init__(self, width=450, height=800, scale=1, extra_flags=(), prefix=()):
        self.profile = tempfile.mkdtemp(prefix="dashfield-chromium-")
        flags = [
            "--headless", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-quic", "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
            "--window-size=%d,%d" % (width, height),
            # A container's /dev/shm is often too small for the renderer's shared memory.
            "--disable-dev-shm-usage",
        ] + list(extra_flags) + ["about:blank"]
        # Chromium will not start as root with its sandbox; a player's browser keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        self.process = subprocess.Popen(list(prefix) + [find_chromium()] + flags, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        self.next_id = 0
        self.cover = None
        self.events = []
        self.console = []
        self.errors = []
        try:
            self.socket = websocket.create_connection(self._page_socket(), timeout=60)
            self.call("Runtime.enable")
            self.call("Log.enable")
            self.call("Page.enable")
            self.call("Emulation.setDeviceMetricsOverride",
                      width=width, height=height, deviceScaleFactor=scale, mobile=True)
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        except Exception:
            self.close()
            raise

    def _page_socket(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.time() > deadline:
                raise RuntimeError("chromium did not start (exit %s)" % self.process.poll())
            time.sleep(0.05)
        with open(port_file) as found:
            port = found.read().split()[0]
        with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port, timeout=10) as answer:
            for target in json.load(answer):
                if target.get("type") == "page":
                    self.target = target["id"]
                    return target["webSocketDebuggerUrl"]
        raise RuntimeError("chromium opened no page")

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    # ---- the protocol

    def call(self, method, **params):
        self.next_id += 1
        asked = self.next_id
        self.socket.send(json.dumps({"id": asked, "method": method, "params": params}))
        while True:
            message = self._receive()
            if message.get("id") == asked:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})

    def _receive(self):
        message = json.loads(self.socket.recv())
        if "method" in message:
            self._heard(message["method"], message.get("params", {}))
        return message

    def _heard(self, method, params):
        self.events.append((method, params))
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params.get("args", []))
            self.console.append((params.get("type"), text))
            if params.get("type") == "error":
                self.errors.append(text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.errors.append(details.get("exception", {}).get("description") or details.get("text", ""))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            self.errors.append(params["entry"].get("text", ""))

    def pump(self, seconds):
        """Lets the page run for `seconds`, hearing what it says meanwhile."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.socket.settimeout(max(0.01, deadline - time.time()))
            try:
                self._receive()
            except websocket.WebSocketTimeoutException:
                pass
        self.socket.settimeout(60)

    # ---- the page

    def open(self, url):
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result.get("result", {}).get("value")

    def wait_for(self, expression, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            self.pump(0.1)
        raise TimeoutError("the page never made %s true" % expression)

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id)] in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": ident, "radiusX": 4, "radiusY": 4, "force": 1}
                               for x, y, ident in points])

    def tap(self, x, y):
        self.touch("touchStart", [(x, y, 0)])
        self.pump(0.1)
        self.touch("touchEnd", [])

    def key(self, kind, key, code, key_code):
        self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                  windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def hide_page(self, hidden):
        """Hides the page the way a phone does when the player switches away (another tab comes to the
        front: the page hears visibilitychange), or brings it back."""
        if hidden and self.cover is None:
            self.cover = self.call("Target.createTarget", url="about:blank")["targetId"]
        elif not hidden and self.cover is not None:
            self.call("Target.closeTarget", targetId=self.cover)
            self.cover = None
            self.call("Target.activateTarget", targetId=self.target)

    def tilt(self, x, y=9.8, z=0.0):
        """The phone's motion sensor, as devicemotion reports it (m/s^2, gravity included): set before
        the page opens, it is what the page hears from then on."""
        for sensor in ("accelerometer", "gravity", "linear-acceleration", "gyroscope"):
            self.call("Emulation.setSensorOverrideEnabled", enabled=True, type=sensor)
        readings = {"accelerometer": (x, y, z), "gravity": (x, y, z),
                    "linear-acceleration": (0, 0, 0), "gyroscope": (0, 0, 0)}
        for sensor, (rx, ry, rz) in readings.items():
            self.call("Emulation.setSensorOverrideReadings", type=sensor,
                      reading={"xyz": {"x": rx, "y": ry, "z": rz}})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path
