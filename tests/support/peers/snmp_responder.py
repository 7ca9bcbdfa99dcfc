#!/usr/bin/env python3
"""An SNMPv1 agent that answers each request as told: late, with another
request id, truncated, with an error status, as SNMPv2c, with another PDU
tag, many times over, after answers to other requests, or with chosen values. Bounded in requests and seconds; every request is
logged as one line ("v1 <pdu>" or "other <version>")."""
import argparse
import socket
import time


def length(n):
    if n < 0x80:
        return bytes([n])
    b = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(b)]) + b


def tlv(tag, body):
    return bytes([tag]) + length(len(body)) + body


def integer(v):
    n = 1
    while not -(1 << (8 * n - 1)) <= v < (1 << (8 * n - 1)):
        n += 1
    return tlv(0x02, v.to_bytes(n, "big", signed=True))


def read(data, pos):
    tag = data[pos]
    pos += 1
    n = data[pos]
    pos += 1
    if n & 0x80:
        count = n & 0x7F
        n = int.from_bytes(data[pos:pos + count], "big")
        pos += count
    return tag, data[pos:pos + n], pos + n


def parse(data):
    _, message, _ = read(data, 0)
    _, version, pos = read(message, 0)
    _, community, pos = read(message, pos)
    pdu_tag, pdu, _ = read(message, pos)
    _, request_id, pos = read(pdu, 0)
    _, _, pos = read(pdu, pos)
    _, _, pos = read(pdu, pos)
    _, bindings, _ = read(pdu, pos)
    items = []
    pos = 0
    while pos < len(bindings):
        _, item, pos = read(bindings, pos)
        _, oid, ipos = read(item, 0)
        vtag, value, _ = read(item, ipos)
        items.append((oid, vtag, value))
    return (int.from_bytes(version, "big", signed=True), community, pdu_tag,
            int.from_bytes(request_id, "big", signed=True), items)


def encode_oid(text):
    arcs = [int(a) for a in text.strip(".").split(".")]
    out = bytes([arcs[0] * 40 + arcs[1]])
    for arc in arcs[2:]:
        chunk = [arc & 0x7F]
        arc >>= 7
        while arc:
            chunk.insert(0, 0x80 | (arc & 0x7F))
            arc >>= 7
        out += bytes(chunk)
    return out


DEVICE_TYPE = encode_oid("1.3.6.1.2.1.25.3.2.1.2")


def answer(community, request_id, items, mode, version=0, pdu=0xA2, status=0, index=0, request_pdu=0xA0):
    bindings = b""
    for i, (oid, vtag, value) in enumerate(items):
        if mode == "endless" and request_pdu == 0xA1:
            under_type = oid.startswith(DEVICE_TYPE)
            oid = oid + b"\x01"
            v = tlv(0x06, encode_oid("1.3.6.1.2.1.25.3.1.5")) if under_type else integer(1)
        elif mode == "null":
            v = tlv(0x05, b"")
        elif mode == "octets300":
            v = tlv(0x04, b"A" * 300)
        elif mode == "phys":
            v = tlv(0x04, bytes([0, 0, 0xAA, 1, 2, 3]))
        elif mode == "echo":
            v = tlv(vtag, value)
        elif mode == "wrongoid2" and i == 1:
            oid = oid[:-1] + bytes([(oid[-1] + 1) & 0x7F])
            v = tlv(0x04, b"other")
        elif mode.startswith("fixed:"):
            # Always the same OID (an agent that does not advance), valued as
            # a printer device type.
            oid = encode_oid(mode[6:])
            v = tlv(0x06, encode_oid("1.3.6.1.2.1.25.3.1.5"))
        elif mode.startswith("int:"):
            v = integer(int(mode[4:]))
        else:
            text = mode.split(":", 1)[1] if ":" in mode else "fresh"
            v = tlv(0x04, text.encode())
        bindings += tlv(0x30, tlv(0x06, oid) + v)
    body = integer(request_id) + integer(status) + integer(index) + tlv(0x30, bindings)
    return tlv(0x30, integer(version) + tlv(0x04, community) + tlv(pdu, body))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default="127.0.0.2")
    parser.add_argument("--port", type=int, default=161)
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--modes", default="ok")
    parser.add_argument("--max-requests", type=int, default=50)
    parser.add_argument("--max-seconds", type=float, default=60)
    args = parser.parse_args()
    family = socket.AF_INET6 if ":" in args.address else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_DGRAM)
    sock.bind((args.address, args.port))
    open(args.ready, "w").close()
    modes = args.modes.split(",")
    deadline = time.monotonic() + args.max_seconds
    served = 0
    v1_seen = 0
    while served < args.max_requests and time.monotonic() < deadline:
        sock.settimeout(max(0.05, deadline - time.monotonic()))
        try:
            data, peer = sock.recvfrom(2048)
        except socket.timeout:
            break
        served += 1
        try:
            _, message, _ = read(data, 0)
            _, raw_version, _ = read(message, 0)
            version = int.from_bytes(raw_version, "big", signed=True)
        except Exception:
            version = -1
        if version == 0:
            try:
                version, community, pdu, request_id, items = parse(data)
            except Exception:
                version = -1
        with open(args.log, "a") as log:
            log.write(("v1 %02x\n" % pdu) if version == 0 else ("other %d\n" % version))
        if version != 0:
            continue
        mode = modes[min(v1_seen, len(modes) - 1)]
        v1_seen += 1
        if mode == "silent":
            continue
        if mode.startswith("late:"):
            time.sleep(2.5)
            reply = answer(community, request_id, items, "value:" + mode[5:])
        elif mode == "foreign":
            reply = answer(community, request_id + 1, items, "ok")
        elif mode.startswith("copies:"):
            # The same valid answer many times over (a duplicating network).
            count = int(mode.split(":")[1])
            reply = answer(community, request_id, items, "value:copy")
            for _ in range(count - 1):
                sock.sendto(reply, peer)
        elif mode == "others-first":
            # Answers to other requests before the real one.
            for other in (answer(community, request_id - 1, items, "value:older"),
                          answer(community, request_id + 1, items, "value:foreign"),
                          answer(community, request_id + 2, items, "ok", status=2, index=1)):
                sock.sendto(other, peer)
            reply = answer(community, request_id, items, "value:fresh")
        elif mode == "truncated":
            reply = answer(community, request_id, items, "ok")
            reply = reply[: len(reply) // 2]
        elif mode == "error2":
            reply = answer(community, request_id, items, "ok", status=2, index=1)
        elif mode == "v2c":
            reply = answer(community, request_id, items, "ok", version=1)
        elif mode == "pdu_a8":
            reply = answer(community, request_id, items, "ok", pdu=0xA8)
        else:
            reply = answer(community, request_id, items, mode, request_pdu=pdu)
        sock.sendto(reply, peer)
        # Every datagram of this answer is on its way: a test may wait for it.
        with open(args.log, "a") as log:
            log.write("sent\n")


if __name__ == "__main__":
    main()
