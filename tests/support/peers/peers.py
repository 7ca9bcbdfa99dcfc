#!/usr/bin/env python3
"""Loopback peers of the HTTP and WS-Print tests (run inside a network
namespace of the test's own).

  peers.py http LOG [--https CERT KEY] [--v6]  web server on 80 (and 443)
  peers.py files LOG ROOT [--https CERT KEY] [--no-http]
                                               the files below ROOT on 80 (and
                                               443; with --no-http on 443 only)
  peers.py proxy LOG                           proxy on 3128, answers itself
  peers.py soap LOG MODE [CPSS-URI] [--v6]     WS-Print responder on 3303
  peers.py device LOG ROUTES                   a printer's pages on 80 (ROUTES: a
                                               JSON list of {"path", "body",
                                               optional "basic" "user:password",
                                               optional "prefix": true, optional
                                               "later": bodies of the next requests,
                                               optional "gate": a file that must exist
                                               before the page is answered, waited
                                               for up to 10 s)

Every request is logged to LOG as one JSON line. Each peer stops on SIGTERM.
"""
import base64
import http.server
import json
import os
import socket
import socketserver
import ssl
import sys
import threading
import time

LOG = None
LOCK = threading.Lock()


def log(entry):
    with LOCK:
        with open(LOG, "a") as f:
            f.write(json.dumps(entry) + "\n")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


class Server6(Server):
    address_family = socket.AF_INET6


class Web(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        log({"scheme": scheme, "path": self.path, "host": self.headers.get("Host", ""),
             "authorization": self.headers.get("Authorization", ""),
             "agent": self.headers.get("User-Agent", "")})
        path = self.path
        if path == "/ok":
            self.send_body(200, ("document over " + scheme).encode())
        elif path == "/missing":
            self.send_body(404, b"not here")
        elif path == "/empty":
            self.send_body(200, b"")
        elif path == "/chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for part in (b"first,", b"second,", b"third"):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
        elif path == "/large":
            size, piece = 200000, 20000
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            for offset in range(0, size, piece):
                self.wfile.write(bytes([65 + (offset // piece) % 26]) * piece)
                self.wfile.flush()
                time.sleep(0.01)
        elif path == "/slow":
            time.sleep(30)
            self.send_body(200, b"late")
        elif path == "/endless":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            block = b"x" * 65536
            try:
                for _ in range(100000):
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
            except OSError:
                pass
        elif path == "/basic":
            expected = "Basic " + base64.b64encode(b"alice:s3cret").decode()
            if self.headers.get("Authorization", "") == expected:
                self.send_body(200, b"welcome alice")
            else:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="jobs"')
                self.send_header("Content-Length", "0")
                self.end_headers()
        elif path.startswith("/redirect-to/"):
            self.send_response(302)
            self.send_header("Location", path[len("/redirect-to/"):].replace("~", "/"))
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_body(404, b"unknown")


class Files(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        log({"scheme": scheme, "path": self.path, "host": self.headers.get("Host", "")})
        super().do_GET()


class Proxy(Web):
    def do_GET(self):
        log({"proxy": self.path, "authorization": self.headers.get("Authorization", "")})
        self.send_body(200, ("proxied " + self.path).encode())


class Device(Web):
    routes = []

    def do_GET(self):
        log({"path": self.path, "authorization": self.headers.get("Authorization", "")})
        for route in self.routes:
            path = route["path"]
            if self.path == path or (route.get("prefix") and self.path.startswith(path)):
                basic = route.get("basic")
                if basic is not None:
                    expected = "Basic " + base64.b64encode(basic.encode("utf-8")).decode()
                    if self.headers.get("Authorization", "") != expected:
                        self.send_response(401)
                        self.send_header("WWW-Authenticate", 'Basic realm="device"')
                        self.send_header("Content-Length", "0")
                        self.end_headers()
                        return
                gate = route.get("gate")
                if gate:
                    for _ in range(500):
                        if os.path.exists(gate):
                            break
                        time.sleep(0.02)
                body = route["body"]
                # "later": the bodies of the following requests, the last repeating.
                later = route.get("later")
                if later:
                    with LOCK:
                        served = route.get("served", 0)
                        route["served"] = served + 1
                    if served > 0:
                        body = later[min(served, len(later)) - 1]
                self.send_body(200, body.encode("utf-8"), "text/xml")
                return
        self.send_body(404, b"unknown")


STATUS = """<wprt:PrinterStatus>
<wprt:PrinterCurrentTime>2026-12-17T06:00:00Z</wprt:PrinterCurrentTime>
<wprt:PrinterState>Idle</wprt:PrinterState>
<wprt:PrinterPrimaryStateReason>None</wprt:PrinterPrimaryStateReason>
<wprt:PrinterStateReasons><wprt:PrinterStateReason>TonerLow</wprt:PrinterStateReason><wprt:PrinterStateReason></wprt:PrinterStateReason><wprt:PrinterStateReason>DoorOpen</wprt:PrinterStateReason></wprt:PrinterStateReasons>
<wprt:QueuedJobCount>3</wprt:QueuedJobCount>
<wprt:ActiveConditions><wprt:Condition/></wprt:ActiveConditions>
%s
</wprt:PrinterStatus>"""
COUNTER = "<cpss:contextBasedRestrictionsChangeCounter>41</cpss:contextBasedRestrictionsChangeCounter>"
DESCRIPTION = """<wprt:PrinterDescription>
<wprt:ColorSupported>true</wprt:ColorSupported>
<wprt:DeviceId>MFG:Zelor;MDL:Model 9;</wprt:DeviceId>
<wprt:MultipleDocumentJobsSupported>false</wprt:MultipleDocumentJobsSupported>
<wprt:PagesPerMinute>45</wprt:PagesPerMinute>
<wprt:PagesPerMinuteColor>30</wprt:PagesPerMinuteColor>
<wprt:PrinterName xml:lang="en-US">Front office</wprt:PrinterName>
<wprt:PrinterName xml:lang="de-DE">Vorzimmer</wprt:PrinterName>
<wprt:PrinterInfo xml:lang="en-US">Floor 2</wprt:PrinterInfo>
<wprt:PrinterLocation xml:lang="en-US">Room 201</wprt:PrinterLocation>
</wprt:PrinterDescription>"""


def entry(name, valid, content):
    return '<wprt:ElementData Name="wprt:%s" Valid="%s">%s</wprt:ElementData>' % (name, valid, content)


def soap_answer(mode, cpss):
    # The status group at the printer's clock: now, or far in the future.
    clocks = {"status-now": (None, COUNTER), "status-now-plain": (None, ""),
              "status-far-clock": ("2200-01-01T00:00:00Z", COUNTER)}
    if mode in clocks:
        at, counter = clocks[mode]
        at = at or time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())
        status = STATUS.replace("2026-12-17T06:00:00Z", at) % counter
        return soap_envelope(cpss, entry("PrinterStatus", "true", status))
    if mode == "status":
        data = entry("PrinterStatus", "true", STATUS % COUNTER)
    elif mode == "status-plain":
        data = entry("PrinterStatus", "true", STATUS % "")
    elif mode == "description":
        data = entry("PrinterDescription", "true", DESCRIPTION)
    elif mode == "both":
        data = entry("PrinterDescription", "true", DESCRIPTION) + entry("PrinterStatus", "true", STATUS % COUNTER)
    elif mode == "invalid":
        data = entry("PrinterStatus", "false", STATUS % COUNTER)
    elif mode == "mismatch":
        data = entry("PrinterStatus", "true", STATUS % COUNTER) * 2
    elif mode == "fault":
        return 500, ('<?xml version="1.0"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope">'
                     '<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>'
                     '<soap:Reason><soap:Text xml:lang="en">busy</soap:Text></soap:Reason></soap:Fault>'
                     '</soap:Body></soap:Envelope>')
    else:
        data = ""
    return soap_envelope(cpss, data)


def soap_envelope(cpss, data):
    return 200, ('<?xml version="1.0" encoding="UTF-8"?>'
                 '<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope" '
                 'xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing" '
                 'xmlns:wprt="http://schemas.microsoft.com/windows/2006/08/wdp/print" xmlns:cpss="%s">'
                 '<soap:Header><wsa:Action>http://schemas.microsoft.com/windows/2006/08/wdp/print/'
                 'GetPrinterElementsResponse</wsa:Action></soap:Header>'
                 '<soap:Body><wprt:GetPrinterElementsResponse><wprt:PrinterElements>%s'
                 '</wprt:PrinterElements></wprt:GetPrinterElementsResponse></soap:Body></soap:Envelope>'
                 % (cpss, data))


class Soap(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    mode = "status"
    count = 0
    cpss = "http://www.zelor.com/schemas/cpss"

    def log_message(self, *args):
        pass

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip(), 16)
                if size == 0:
                    self.rfile.readline()
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def do_POST(self):
        if self.mode == "silent":
            time.sleep(60)
            return
        body = self.read_body()
        with LOCK:
            Soap.count += 1
            with open("%s.request%d.xml" % (LOG, Soap.count), "wb") as f:
                f.write(body)
        log({"path": self.path, "chunked": self.headers.get("Transfer-Encoding", ""),
             "body": body.decode("utf-8", "replace")})
        status, answer = soap_answer(self.mode, self.cpss)
        data = answer.encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/soap+xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    global LOG
    kind, LOG = sys.argv[1], sys.argv[2]
    args = sys.argv[3:]
    if kind == "http":
        family = Server6 if "--v6" in args else Server
        bind = "::" if "--v6" in args else "0.0.0.0"
        serve(family((bind, 80), Web))
        if "--https" in args:
            i = args.index("--https")
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(args[i + 1], args[i + 2])
            secure = family((bind, 443), Web)
            secure.socket = context.wrap_socket(secure.socket, server_side=True)
            serve(secure)
    elif kind == "files":
        import functools
        handler = functools.partial(Files, directory=args[0])
        if "--no-http" not in args:
            serve(Server(("0.0.0.0", 80), handler))
        if "--https" in args:
            i = args.index("--https")
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(args[i + 1], args[i + 2])
            secure = Server(("0.0.0.0", 443), handler)
            secure.socket = context.wrap_socket(secure.socket, server_side=True)
            serve(secure)
    elif kind == "device":
        with open(args[0]) as f:
            Device.routes = json.load(f)
        serve(Server(("0.0.0.0", 80), Device))
    elif kind == "proxy":
        serve(Server(("127.0.0.1", 3128), Proxy))
    elif kind == "soap":
        plain = [a for a in args if not a.startswith("--")]
        Soap.mode = plain[0]
        if len(plain) > 1:
            Soap.cpss = plain[1]
        family = Server6 if "--v6" in args else Server
        serve(family(("::" if "--v6" in args else "0.0.0.0", 3303), Soap))
    # Ready: the test waits for the port to accept.
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
