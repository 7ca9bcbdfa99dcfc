#!/usr/bin/env python3
"""A walk-up printer: from UDP port 1204 of its address it sends each
datagram (hex) to the computer's port 1204 and logs, per datagram, the hex
of the answer that arrives within the wait, or "none". Bounded by the count
of datagrams and the wait."""
import argparse
import socket
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", required=True)
    parser.add_argument("--target", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--wait", type=float, default=1.5)
    parser.add_argument("datagrams", nargs="+")
    args = parser.parse_args()
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((args.bind, 1204))
    with open(args.log, "w") as log:
        for datagram in args.datagrams[:20]:
            sock.sendto(bytes.fromhex(datagram), (args.target, 1204))
            deadline = time.monotonic() + args.wait
            answer = "none"
            while time.monotonic() < deadline:
                sock.settimeout(max(0.01, deadline - time.monotonic()))
                try:
                    data, peer = sock.recvfrom(4096)
                except socket.timeout:
                    break
                if peer[0] == args.target and peer[1] == 1204:
                    answer = data.hex()
                    break
            log.write(answer + "\n")
            log.flush()


if __name__ == "__main__":
    main()
