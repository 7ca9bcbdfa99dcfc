#!/usr/bin/env python3
"""Loopback peers of the internet registration tests.

  registration_service.py CONFIG LOG

CONFIG is a JSON object with a list "listeners", each
  {"port": N, "kind": "service" | "update" | "document" | "raw" | "proxy",
   optional "tls": [CERT, KEY], ...kind's own keys}
  service:  "answer": the sendRegistration result ("ok:..." or
            "newthanks:..."), "fault": code for every sendRegistration,
            "token": the generateRegToken result
  update:   "identifier", "script" (text, sent as UTF-16LE), "checksum"
            (overrides the computed one), "check_fault", "stall_download"
  document: "routes": {path: [status, body]}; others 404
  raw:      "mode": 500 | nolength | zero | short | huge | stall
  proxy:    answers 407 until a request carries Proxy-Authorization, then
            "body" with 200
Every request is logged to LOG as one JSON line; a POST's body is written
beside it as LOG.N.xml. The peer ends on SIGTERM, after "max_requests"
(default 50) or "max_seconds" (default 60).
"""
import base64
import http.server
import json
import socketserver
import ssl
import sys
import threading
import time
import xmlrpc.client

LOCK = threading.Lock()
COUNT = [0]
DONE = threading.Event()


def main():
    config = json.load(open(sys.argv[1]))
    log_path = sys.argv[2]
    max_requests = config.get("max_requests", 50)

    def log(entry, body=None):
        with LOCK:
            COUNT[0] += 1
            n = COUNT[0]
            if body is not None:
                with open("%s.%d.xml" % (log_path, n), "wb") as f:
                    f.write(body)
                entry["body_file"] = "%s.%d.xml" % (log_path, n)
            with open(log_path, "a") as f:
                f.write(json.dumps(entry) + "\n")
            if n >= max_requests:
                DONE.set()

    def checksum(data):
        s = 0
        for b in data:
            s = (s + b) & 0xFFFFFFFF
            s = ((s << 1) | (s >> 31)) & 0xFFFFFFFF
        return s

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

    def make_handler(listener):
        kind = listener["kind"]

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def answer(self, status, body, content_type="text/xml", length=None):
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                if length != "none":
                    self.send_header("Content-Length", str(len(body) if length is None else length))
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body)
                self.wfile.flush()
                self.close_connection = True

            def do_GET(self):
                entry = {"port": listener["port"], "method": "GET", "path": self.path,
                         "host": self.headers.get("Host", ""),
                         "proxy_auth": self.headers.get("Proxy-Authorization", "")}
                log(entry)
                if kind == "proxy":
                    if not self.headers.get("Proxy-Authorization"):
                        self.answer(407, b"", "text/plain")
                    else:
                        self.answer(200, listener["body"].encode(), "text/plain")
                    return
                route = listener.get("routes", {}).get(self.path)
                if route is None:
                    self.answer(404, b"not here", "text/plain")
                else:
                    self.answer(route[0], route[1].encode(), "text/plain")

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length)
                entry = {"port": listener["port"], "method": "POST", "path": self.path,
                         "content_type": self.headers.get("Content-Type", ""),
                         "accept": self.headers.get("Accept", "")}
                if kind == "raw":
                    log(entry, body)
                    self.raw(listener["mode"])
                    return
                try:
                    params, method = xmlrpc.client.loads(body)
                except Exception as error:  # what the wizard sent is no XML-RPC
                    entry["error"] = str(error)
                    log(entry, body)
                    self.answer(400, b"bad request", "text/plain")
                    return
                entry["call"] = method
                entry["params"] = [p.data.decode("utf-8") if isinstance(p, xmlrpc.client.Binary) else p
                                   for p in params]
                entry["types"] = ["base64" if isinstance(p, xmlrpc.client.Binary) else type(p).__name__
                                  for p in params]
                response = self.dispatch(method, params, entry)
                log(entry, body)
                if response == "stall":
                    time.sleep(30)
                    return
                self.answer(200, response.encode("utf-8"))

            def dispatch(self, method, params, entry):
                def fault(code, text):
                    return xmlrpc.client.dumps(xmlrpc.client.Fault(code, text), methodresponse=True)

                def result(value):
                    return xmlrpc.client.dumps((value,), methodresponse=True)

                if kind == "service":
                    if method == "generateRegToken":
                        return result(listener.get("token", "TOKEN-7"))
                    if method == "sendRegistration":
                        record = entry["params"][1]
                        entries = record.split("\t")
                        entry["record_ok"] = entries[-1] == "" and all(
                            len(e) >= 5 and e[4] == ":" for e in entries[:-1])
                        entry["record"] = dict(e.split(":", 1) for e in entries[:-1] if ":" in e)
                        entry["urid_count"] = sum(1 for e in entries if e.startswith("URID:"))
                        if "fault" in listener:
                            return fault(listener["fault"], "No registrations today.")
                        return result(listener.get("answer", "ok:thanks"))
                    if method == "associateDataWithRegistration":
                        return result("ok")
                    return fault(1, "unknown method")
                if kind == "update":
                    if method == "appUpdateCheck":
                        if listener.get("check_fault"):
                            return fault(listener["check_fault"], "No updates.")
                        return result(listener.get("identifier", "UPD-1"))
                    data = (listener.get("script", "") + "\0").encode("utf-16-le")
                    if method == "appUpdateDownload":
                        if listener.get("stall_download"):
                            return "stall"
                        return result(xmlrpc.client.Binary(data[:-2]))
                    if method == "appUpdateChecksum":
                        return result(listener.get("checksum", checksum(data[:-2])))
                    return fault(1, "unknown method")
                return fault(1, "no service here")

            def raw(self, mode):
                sock = self.connection
                if mode == "500":
                    self.answer(500, b"trouble", "text/plain")
                elif mode == "nolength":
                    self.answer(200, xmlrpc.client.dumps(("ok",), methodresponse=True).encode(), length="none")
                elif mode == "zero":
                    self.answer(200, b"", length=0)
                elif mode == "short":
                    self.answer(200, b"<?xml version='1.0'?><methodResponse>", length=400)
                elif mode == "huge":
                    self.answer(200, b"<?xml version='1.0'?>", length=0xFFFFFFFF)
                elif mode == "stall":
                    DONE.wait(30)
                sock.close()

        return Handler

    servers = []
    for listener in config["listeners"]:
        server = Server(("127.0.0.1", listener["port"]), make_handler(listener))
        if "tls" in listener:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(listener["tls"][0], listener["tls"][1])
            server.socket = context.wrap_socket(server.socket, server_side=True)
        servers.append(server)
        threading.Thread(target=server.serve_forever, daemon=True).start()
    DONE.wait(config.get("max_seconds", 60))
    # A last answer may still be on its way.
    time.sleep(0.2)
    for server in servers:
        server.shutdown()


if __name__ == "__main__":
    import signal
    signal.signal(signal.SIGTERM, lambda *a: DONE.set())
    main()
