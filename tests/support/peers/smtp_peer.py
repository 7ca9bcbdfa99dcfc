#!/usr/bin/env python3
"""A loopback SMTP server for the mail tests (aiosmtpd).

Usage: smtp_peer.py <port file> <message file> [--user U --password P]
                    [--refuse REPLY]

Listens on 127.0.0.1 at a free port, writes the port to the port file once
it accepts, writes the first message it gets (JSON: mail_from, rcpt_tos,
data) to the message file and ends; it ends anyway after 60 seconds. With
--user and --password it offers AUTH PLAIN and LOGIN without TLS and takes
only that logon. With --refuse it answers every MAIL FROM with REPLY (for
example "550 5.7.1 Sender refused").
"""
import argparse
import json
import socket
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Handler:
    def __init__(self, path, done, refusal=None):
        self.path = path
        self.done = done
        self.refusal = refusal

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.refusal is not None:
            return self.refusal
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with open(self.path + ".part", "w", encoding="utf-8") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                       "data": envelope.content.decode("utf-8", "replace")}, f)
        import os
        os.replace(self.path + ".part", self.path)
        self.done.set()
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port_file")
    parser.add_argument("message_file")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--refuse")
    args = parser.parse_args()
    done = threading.Event()
    options = {}
    if args.user is not None:
        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = (auth_data.login.decode() == args.user and auth_data.password.decode() == args.password)
            return AuthResult(success=ok, handled=False)
        options = {"authenticator": authenticator, "auth_require_tls": False}
    port = free_port()
    controller = Controller(Handler(args.message_file, done, args.refuse), hostname="127.0.0.1", port=port,
                            server_kwargs=options)
    controller.start()
    with open(args.port_file + ".part", "w") as f:
        f.write(str(port))
    import os
    os.replace(args.port_file + ".part", args.port_file)
    done.wait(60)
    controller.stop()


if __name__ == "__main__":
    main()
