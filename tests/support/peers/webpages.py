#!/usr/bin/env python3
"""Pages for the hosted web browser's tests, on 127.0.0.1 at a free port.

  webpages.py FOLDER [CERT KEY]
                          writes FOLDER/port once listening (with CERT and
                          KEY also FOLDER/https-port, the same pages over
                          TLS); logs every request to FOLDER/log, one JSON
                          line each

  /table.html   a styled table, an image (/dot.png) and a style sheet (/style.css)
  /delayed.html answered after 1.5 s
  /endless.html a page that never ends (a line every 100 ms, for at most 60 s)
  /large.html   32 MiB of page; logs how much it could send
  /to-ftp, /to-file   redirects to an ftp: and a file: URL
  /loop/N       redirects to /loop/N+1, without end
  /to-http      redirects to /table.html over http
Stops on SIGTERM, and by itself after 120 s.
"""
import http.server
import json
import os
import socketserver
import ssl
import struct
import sys
import threading
import time
import zlib

FOLDER = sys.argv[1]
HTTP_PORT = 0
LOCK = threading.Lock()


def log(entry):
    with LOCK:
        with open(os.path.join(FOLDER, "log"), "a") as f:
            f.write(json.dumps(entry) + "\n")


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


TABLE = b"""<!DOCTYPE html>
<html><head><title>Printer status</title><link rel="stylesheet" href="/style.css">
<script>document.write('scripted');</script></head>
<body><h1>Printer status</h1>
<table class="status" border="1"><tr><th>Tray</th><th>Paper</th></tr>
<tr><td>Tray 1</td><td class="ok">A4 plain</td></tr>
<tr><td>Tray 2</td><td>Letter</td></tr></table>
<p>Toner: <img src="dot.png" width="40" height="20" alt="toner"> <a href="/elsewhere" onclick="x()">more</a></p>
</body></html>"""
STYLE = b"""table.status { background-color: #ffe0a0; border-collapse: collapse; }
th { background-color: #3060c0; color: white; padding: 4px; }
td.ok { color: #008000; font-weight: bold; }
h1 { font-family: Arial; color: #202080; }"""


class Pages(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, content_type="text/html"):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        log({"path": self.path})
        if self.path == "/table.html":
            self.send_body(TABLE)
        elif self.path == "/style.css":
            self.send_body(STYLE, "text/css")
        elif self.path == "/dot.png":
            self.send_body(png(8, 4, (220, 20, 20)), "image/png")
        elif self.path == "/delayed.html":
            time.sleep(1.5)
            self.send_body(b"<html><body><p>Came late</p></body></html>")
        elif self.path == "/endless.html":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            try:
                self.wfile.write(b"<html><body>")
                for _ in range(600):
                    self.wfile.write(b"<p>more</p>\n")
                    self.wfile.flush()
                    time.sleep(0.1)
            except OSError:
                pass
            self.close_connection = True
        elif self.path == "/large.html":
            total = 32 << 20
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(total))
            self.end_headers()
            sent = 0
            try:
                block = b"<p>large page</p>\n" * 3641
                while sent < total:
                    part = block[: total - sent]
                    self.wfile.write(part)
                    sent += len(part)
            except OSError:
                pass
            log({"large_sent": sent, "large_total": total})
            self.close_connection = True
        elif self.path == "/to-http":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/table.html" % HTTP_PORT)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path.startswith("/loop/"):
            self.send_response(302)
            self.send_header("Location", "/loop/%d" % (int(self.path[6:]) + 1))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path in ("/to-ftp", "/to-file"):
            target = "ftp://127.0.0.1/report.html" if self.path == "/to-ftp" else "file:///C:/report/report.xhtml"
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def announce(name, server):
    with open(os.path.join(FOLDER, name + ".tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(os.path.join(FOLDER, name + ".tmp"), os.path.join(FOLDER, name))


def main():
    global HTTP_PORT
    server = Server(("127.0.0.1", 0), Pages)
    HTTP_PORT = server.server_address[1]
    threading.Timer(120, server.shutdown).start()
    if len(sys.argv) == 4:
        secure = Server(("127.0.0.1", 0), Pages)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        threading.Thread(target=secure.serve_forever, daemon=True).start()
        announce("https-port", secure)
    announce("port", server)
    server.serve_forever()
    os._exit(0)


if __name__ == "__main__":
    main()
