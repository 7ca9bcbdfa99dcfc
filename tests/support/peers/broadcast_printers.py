#!/usr/bin/env python3
"""Many SNMPv1 printers behind one socket: every address given is a printer.
A GetRequest sent to the broadcast address is answered from every address at
once, as fast as the kernel sends (one sendmsg each, the source chosen by
IP_PKTINFO); one sent to an address is answered from it, as a printer whose
identification and Printer MIB a discovery reads. Bounded in seconds; writes
the count of broadcasts answered to the log at the end."""
import argparse
import ipaddress
import socket
import struct
import time

import snmp_responder
from snmp_responder import encode_oid, integer, tlv

SYS_OBJECT_ID = encode_oid("1.3.6.1.2.1.1.2.0")
DEVICE_DESCR = encode_oid("1.3.6.1.2.1.25.3.2.1.3.1")
SYS_NAME = encode_oid("1.3.6.1.2.1.1.5.0")
PRINTER_MIB_ROW = encode_oid("1.3.6.1.2.1.43.5.1.1.1.1")
OBJECT_ID = encode_oid("1.3.6.1.4.1.32473.1.5")
IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)  # Linux


def parse(data):
    version, community, pdu_tag, request_id, items = snmp_responder.parse(data)
    return version, community, pdu_tag, request_id, [oid for oid, _, _ in items]


def value(oid, host):
    if oid == SYS_OBJECT_ID:
        return tlv(0x06, OBJECT_ID)
    if oid == DEVICE_DESCR:
        return tlv(0x04, b"Zelor Model 9;FW 1")
    if oid == SYS_NAME:
        return tlv(0x04, ("p" + host).encode())
    return tlv(0x04, b"Lab")


def answer(community, request_id, pdu_tag, oids, host):
    bindings = b""
    for oid in oids:
        if pdu_tag == 0xA1:
            bindings += tlv(0x30, tlv(0x06, PRINTER_MIB_ROW) + integer(1))
        else:
            bindings += tlv(0x30, tlv(0x06, oid) + value(oid, host))
    body = integer(request_id) + integer(0) + integer(0) + tlv(0x30, bindings)
    return tlv(0x30, integer(0) + tlv(0x04, community) + tlv(0xA2, body))


def from_address(host):
    # struct in_pktinfo: interface index, local address (the source), destination.
    return [(socket.IPPROTO_IP, IP_PKTINFO, struct.pack("=I4s4s", 0, socket.inet_aton(host), b"\0" * 4))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--first", required=True)
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--broadcast", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--max-seconds", type=float, default=120)
    args = parser.parse_args()
    first = ipaddress.IPv4Address(args.first)
    hosts = []
    candidate = first
    while len(hosts) < args.count:
        if int(candidate) & 0xFF not in (0, 255):
            hosts.append(str(candidate))
        candidate += 1
    known = set(hosts)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    sock.bind(("0.0.0.0", 161))
    open(args.ready, "w").close()
    deadline = time.monotonic() + args.max_seconds
    broadcasts = 0
    while time.monotonic() < deadline:
        sock.settimeout(max(0.05, deadline - time.monotonic()))
        try:
            data, ancillary, _, peer = sock.recvmsg(2048, socket.CMSG_SPACE(12))
        except socket.timeout:
            break
        destination = None
        for level, kind, payload in ancillary:
            if level == socket.IPPROTO_IP and kind == IP_PKTINFO:
                destination = socket.inet_ntoa(payload[8:12])
        try:
            version, community, pdu_tag, request_id, oids = parse(data)
        except Exception:
            continue
        if version != 0 or pdu_tag not in (0xA0, 0xA1):
            continue
        if destination == args.broadcast:
            broadcasts += 1
            replies = [(answer(community, request_id, pdu_tag, oids, host), from_address(host)) for host in hosts]
            for reply, source in replies:
                sock.sendmsg([reply], source, 0, peer)
            with open(args.log, "w") as log:
                log.write("%d\n" % broadcasts)
        elif destination in known:
            sock.sendmsg([answer(community, request_id, pdu_tag, oids, destination)], from_address(destination), 0,
                         peer)


if __name__ == "__main__":
    main()
