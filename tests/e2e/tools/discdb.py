#!/usr/bin/env python3
"""A stand-in for the disc database and the cover archive on 127.0.0.1, for tests.

Usage: discdb.py FOLDER. Writes the port it listens on to FOLDER/port and one line per request
("PATH<TAB>USER-AGENT<TAB>SECONDS", the time it came) to FOLDER/requests.log. What it answers is read afresh from files in
FOLDER on every request:
  answer.json  the lookup's answer; "{DISCID}" in it stands for the disc ID asked about
  mode         how the lookup answers: ok, 404, 500, 503 (Retry-After: 1, then ok), 503-long
               (Retry-After: 3600, or what FOLDER/retry-after holds), redirect-loop, hang (never answers; how long the client
               waited before it closed the connection goes to FOLDER/gave-up), huge, slow (ok
               after 3 s)
  cover        the cover's bytes, reached through a redirect as the archive does
  only         when present, the one disc ID the database knows: any other is not found
"""
import http.server
import os
import socket
import sys
import time

FOLDER = sys.argv[1]


def read(name, default=b""):
    try:
        with open(os.path.join(FOLDER, name), "rb") as f:
            return f.read()
    except OSError:
        return default


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(FOLDER, "requests.log"), "a") as log:
            log.write(f"{self.path}\t{self.headers.get('User-Agent', '')}\t{time.time():.3f}\n")
        if self.path.startswith("/ws/2/discid/"):
            self.lookup()
        elif self.path.startswith("/release/"):
            self.send(307, headers=[("Location", "/images/front.jpg")])
        elif self.path == "/images/front.jpg":
            self.send(200, read("cover"), [("Content-Type", "image/png")])
        else:
            self.send(404)

    # Answers nothing for up to 30 s, and notes when the client hangs up.
    def hang(self):
        started = time.time()
        self.connection.settimeout(0.1)
        while time.time() - started < 30:
            try:
                if self.connection.recv(1, socket.MSG_PEEK) == b"":
                    break
            except socket.timeout:
                continue
            except OSError:
                break
        with open(os.path.join(FOLDER, "gave-up"), "w") as f:
            f.write(f"{time.time() - started:.1f}\n")

    def lookup(self):
        disc_id = self.path[len("/ws/2/discid/"):].split("?")[0]
        mode = read("mode", b"ok").decode().strip()
        only = read("only").decode().strip()
        if only and disc_id != only:
            return self.send(404, b'{"error": "Not Found"}')
        if mode == "503":
            # Busy once, then answers.
            if not os.path.exists(os.path.join(FOLDER, "busy-once")):
                open(os.path.join(FOLDER, "busy-once"), "w").close()
                return self.send(503, b"busy", [("Retry-After", "1")])
            mode = "ok"
        if mode == "503-long":
            wait = read("retry-after", b"3600").decode().strip()
            return self.send(503, b"busy", [("Retry-After", wait)])
        if mode in ("404", "500"):
            return self.send(int(mode), b'{"error": "Not Found"}')
        if mode == "redirect-loop":
            return self.send(302, headers=[("Location", self.path)])
        if mode == "hang":
            return self.hang()
        if mode == "huge":
            return self.send(200, b'{"releases": [' + b" " * (2 * 1024 * 1024) + b"]}")
        if mode == "slow":
            time.sleep(3)
        body = read("answer.json").replace(b"{DISCID}", disc_id.encode())
        self.send(200, body, [("Content-Type", "application/json")])


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    # A client that gives up mid-answer (the player's size bound, its time limit) is expected.
    def handle_error(self, request, client_address):
        pass


server = Server(("127.0.0.1", 0), Handler)
with open(os.path.join(FOLDER, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(FOLDER, "port.tmp"), os.path.join(FOLDER, "port"))
server.serve_forever()
