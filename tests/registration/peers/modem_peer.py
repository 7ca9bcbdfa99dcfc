#!/usr/bin/env python3
"""The far end of the modem tests' pty: a Hayes modem and the registration
service's end of the packet protocol.

  modem_peer.py FD CONFIG LOG

FD is the pty's controlling end (inherited), CONFIG a JSON object:
  "modem":  optional; answer AT commands first: "dial" is what ATDT gets
            ("CONNECT 2400", "BUSY", "NO CARRIER", "NO ANSWER",
            "NO DIALTONE", "silent" or "hangup", which closes the
            line), "numeric" answers with codes; "hangup_after" seconds
            after CONNECT closes the line; "then" is a result the modem
            gives "then_after" seconds (0.05) after CONNECT, the line
            kept open.
  "steps":  the service's steps after the connection (or at once without
            "modem"), each an object with "do":
              nak | ack      send a start NAK / an ACK packet
                             (a NAK with "repeats" N is sent again every
                             "every" seconds, 0.3, while nothing comes
                             back, at most N times)
              recv           receive data packets until one is good (ACK)
                             or six were bad; "nak_all" refuses every one,
                             "single" takes one field without the end entry
              send           a data packet of "records" (each [command,
                             tag, integers, text]) or "hex" payload, resent
                             on NAK; faults: "badsum" N sends with the sum
                             off by one, "repeat" sends it twice, "huge"
                             first a head announcing 2 GB, "cut" declares
                             the last record 64 bytes longer
              silence        "seconds" of nothing
              no_carrier     the modem's report that the far end hung up
                             ("NO CARRIER"), then "stay" seconds of
                             nothing before "line_released" is logged
              hangup         close the line
  "x25":    optional; after CONNECT, the X.25 network's logon before the
            steps: awaits "dots" (entry 10 and CR), prompts "logon"
            (entry 15), takes "nui" (entries 1, space, 2, CR), prompts
            "next" (16), takes "secret" (3, CR), prompts "more" (18),
            takes each of "later" (4, 5, 6 and 9, each with its CR) and
            ends with "connected" (17); "omit" names a prompt it leaves
            out, after which it only listens.
  "max_seconds": the peer's whole life (default 30).
Every event is logged to LOG as one JSON line; commands, results and
hang-ups with "t", the monotonic clock's seconds.
"""
import json
import os
import select
import struct
import sys
import time

FD = int(sys.argv[1])
CONFIG = json.load(open(sys.argv[2]))
LOG = open(sys.argv[3], "a", buffering=1)
DEADLINE = time.monotonic() + CONFIG.get("max_seconds", 30)
PENDING = bytearray()


def log(event, **values):
    values["event"] = event
    LOG.write(json.dumps(values) + "\n")


def read_some(timeout):
    end = min(time.monotonic() + timeout, DEADLINE)
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return b""
        ready, _, _ = select.select([FD], [], [], min(left, 0.05))
        if not ready:
            continue
        try:
            data = os.read(FD, 4096)
        except OSError:
            # No tty end open just now.
            time.sleep(0.01)
            continue
        if data:
            return data


def read_exact(count, timeout):
    end = time.monotonic() + timeout
    while len(PENDING) < count:
        data = read_some(end - time.monotonic())
        if not data:
            return None
        PENDING.extend(data)
    out = bytes(PENDING[:count])
    del PENDING[:count]
    return out


def write(data):
    os.write(FD, data)


def packet(kind, payload=b"", sequence=1, sum_offset=0):
    body = bytes([sequence, ord(kind)]) + payload
    total = (sum(body) + sum_offset) & 0xFFFF
    return b"\x01\x00" + struct.pack(">I", len(payload) + 2) + body + struct.pack(">H", total)


LAST_SEQUENCE = [0]


def receive_packet(timeout=10):
    """(type, payload, good) or None on silence."""
    while True:
        first = read_exact(1, timeout)
        if first is None:
            return None
        if first == b"\x01":
            break
    head = read_exact(5, 2)
    if head is None or head[0] != 0:
        return ("?", b"", False)
    length = struct.unpack(">I", head[1:5])[0]
    if length < 2 or length > 1 << 20:
        return ("?", b"", False)
    rest = read_exact(length + 2, 2)
    if rest is None:
        return ("?", b"", False)
    body, stored = rest[:-2], struct.unpack(">H", rest[-2:])[0]
    LAST_SEQUENCE[0] = body[0]
    return (chr(body[1]), body[2:], (sum(body) & 0xFFFF) == stored)


def fields_of(payload):
    fields, at = {}, 0
    while at + 5 <= len(payload):
        end = payload.find(b"\x00", at + 5)
        if end < 0:
            return fields, False
        tag, value = payload[at:at + 4].decode("latin-1"), payload[at + 5:end].decode("utf-8", "replace")
        if tag == "ZZZZ":
            return fields, value == ":"
        fields[tag] = value
        at = end + 1
    return fields, False


def record(command, tag, integers=(), text=""):
    args = b"".join(struct.pack(">i", n) for n in integers) + text.encode("utf-16-le")
    if text:
        args += b"\x00\x00"
    return command.encode("latin-1") + struct.pack(">I", 4 + len(args)) + tag.encode("latin-1") + args


SEQUENCE = [0]


def next_sequence():
    SEQUENCE[0] = SEQUENCE[0] % 100 + 1
    return SEQUENCE[0]


def step_recv(step):
    for attempt in range(6):
        got = receive_packet()
        if got is None:
            log("silence")
            return
        kind, payload, good = got
        fields, ended = fields_of(payload) if kind == "D" else ({}, False)
        if kind == "D" and not ended and step.get("single"):
            # One field without the end entry.
            fields = {payload[:4].decode("latin-1"): payload[5:].split(b"\x00")[0].decode("utf-8", "replace")}
        log("packet", type=kind, good=good, ended=ended, fields=fields, attempt=attempt, sequence=LAST_SEQUENCE[0])
        if good and (ended or step.get("single")) and not step.get("nak_all"):
            write(packet("Y"))
            return
        write(packet("N"))


def step_send(step):
    if "hex" in step:
        payload = bytes.fromhex(step["hex"])
    else:
        payload = b"".join(record(*r) for r in step.get("records", []))
    if step.get("cut") and len(payload) >= 8:
        # The last record claims 64 bytes more than there are.
        last = 0
        while last + 8 <= len(payload):
            size = struct.unpack(">I", payload[last + 4:last + 8])[0]
            if last + 8 + size >= len(payload):
                break
            last += 8 + size
        size = struct.unpack(">I", payload[last + 4:last + 8])[0]
        payload = payload[:last + 4] + struct.pack(">I", size + 64) + payload[last + 8:]
    sequence = next_sequence()
    if step.get("huge"):
        write(b"\x01\x00\x7f\xff\xff\xf0" + bytes([sequence]) + b"D" + b"\x00" * 32)
        answer = receive_packet(5)
        log("answer", type=answer[0] if answer else None, to="huge")
    bad = step.get("badsum", 0)
    for attempt in range(8):
        write(packet("D", payload, sequence, 1 if attempt < bad else 0))
        answer = receive_packet(5)
        kind = answer[0] if answer else None
        log("answer", type=kind, attempt=attempt)
        if kind == "Y":
            break
        if kind is None:
            return
    if step.get("repeat"):
        write(packet("D", payload, sequence))
        answer = receive_packet(5)
        log("answer", type=answer[0] if answer else None, to="repeat")


def read_until(text, timeout):
    """The bytes up to and including text, or None when it did not come."""
    end = time.monotonic() + timeout
    wanted = text.encode("latin-1")
    while wanted not in PENDING:
        data = read_some(end - time.monotonic())
        if not data:
            return None
        PENDING.extend(data)
    at = PENDING.index(wanted) + len(wanted)
    out = bytes(PENDING[:at])
    del PENDING[:at]
    return out


def x25(settings):
    """Plays the network's logon; True when the caller got through."""
    omit = settings.get("omit")

    def prompt(name):
        if omit == name:
            log("x25", omitted=name)
            return False
        write(settings[name].encode("latin-1"))
        log("x25", prompted=name)
        return True

    def take(name, text):
        got = read_until(text, 10)
        log("x25", took=name, got=None if got is None else got.decode("latin-1"))
        return got is not None

    if not take("dots", settings["dots"] + "\r") or not prompt("logon"):
        return False
    if not take("nui", settings["nui"]) or not prompt("next"):
        return False
    if not take("secret", settings["secret"] + "\r") or not prompt("more"):
        return False
    for entry in settings.get("later", []):
        if not take("later", entry + "\r"):
            return False
    return prompt("connected")


def run_steps(steps):
    for step in steps:
        if time.monotonic() > DEADLINE:
            return
        what = step["do"]
        log("step", do=what)
        if what == "nak":
            write(packet("N"))
            # A receiver's start: the NAK again while the line stays quiet,
            # as the caller may have flushed it while still settling.
            for _ in range(step.get("repeats", 0)):
                if PENDING or time.monotonic() > DEADLINE:
                    break
                data = read_some(step.get("every", 0.3))
                if data:
                    PENDING.extend(data)
                    break
                write(packet("N"))
                log("nak", again=True)
        elif what == "ack":
            write(packet("Y"))
        elif what == "recv":
            step_recv(step)
        elif what == "send":
            step_send(step)
        elif what == "silence":
            time.sleep(step.get("seconds", 1))
        elif what == "no_carrier":
            write(b"\r\nNO CARRIER\r\n")
            log("no_carrier")
            time.sleep(step.get("stay", 1))
            log("line_released")
        elif what == "hangup":
            os.close(FD)
            log("hangup")
            sys.exit(0)


def modem(settings):
    """Answers AT commands until a dial is connected; True when connected."""
    numeric = settings.get("numeric", False)
    codes = {"OK": "0", "CONNECT": "1", "NO CARRIER": "3", "ERROR": "4", "NO DIALTONE": "6", "BUSY": "7",
             "NO ANSWER": "8", "CONNECT 2400": "10"}

    def answer(text):
        write(("%s\r" % codes[text]).encode() if numeric else ("\r\n%s\r\n" % text).encode())

    line = b""
    while time.monotonic() < DEADLINE:
        data = read_some(DEADLINE - time.monotonic())
        if not data:
            return False
        line += data
        while b"\r" in line:
            command, line = line.split(b"\r", 1)
            text = command.decode("latin-1").strip().upper()
            if not text:
                continue
            log("command", text=text, t=time.monotonic())
            if text.startswith("ATDT") or text.startswith("ATD"):
                result = settings.get("dial", "CONNECT 2400")
                if result == "silent":
                    continue
                if result == "hangup":
                    os.close(FD)
                    log("hangup", t=time.monotonic())
                    sys.exit(0)
                time.sleep(settings.get("dial_seconds", 0.05))
                answer(result)
                log("result", text=result, t=time.monotonic())
                if result.startswith("CONNECT"):
                    if "then" in settings:
                        time.sleep(settings.get("then_after", 0.05))
                        answer(settings["then"])
                        log("result", text=settings["then"], t=time.monotonic())
                    return True
            elif text.startswith("AT"):
                answer("OK")
    return False


def main():
    log("started")
    if "modem" in CONFIG:
        if not modem(CONFIG["modem"]):
            return
        if "hangup_after" in CONFIG["modem"]:
            time.sleep(CONFIG["modem"]["hangup_after"])
            os.close(FD)
            log("hangup", t=time.monotonic())
            return
    if "x25" in CONFIG and not x25(CONFIG["x25"]):
        while time.monotonic() < DEADLINE:
            if not read_some(DEADLINE - time.monotonic()):
                break
        log("done")
        return
    run_steps(CONFIG.get("steps", []))
    # Stay on the line until the test is done with it.
    while time.monotonic() < DEADLINE:
        if not read_some(DEADLINE - time.monotonic()):
            break
    log("done")


main()
