#!/usr/bin/env python3
"""A scripted TCP peer for the connection tests, on 127.0.0.1 only.

Listens on a free loopback port, prints "PORT <n>", accepts one connection
and runs its steps in order, then closes. Steps after a "--" are run on the
next connection accepted, so one peer can serve a table of cases:

  send:<hex>     send the bytes
  expect:<hex>   read exactly that many bytes; they must be these
  recv:<n>       read exactly n bytes and print "RECV <hex>"
  recvline       read up to and including LF and print "LINE <hex>"
  pause:<ms>     wait a moment, so the next bytes arrive in a read of their own
  stall          send nothing and wait until the client closes
  drain          keep what comes until the client closes, then print
                 "CLOSED <hex of it>"
  reset          close at once with a reset instead of a FIN
  tls:<cert>,<key>  run a TLS server handshake with that certificate; the
                 sends and reads after it go through the session, but
                 for "halfsend"
  halfsend:<hex> encrypt the bytes and send only the first half of the
                 record

A mismatch prints "MISMATCH <hex received>" and ends the script; the end
prints "DONE". The whole run is cut off after a few seconds so a broken test
can never leave the peer behind.
"""
import signal
import socket
import ssl
import struct
import sys
import time


def read_exact(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            break
        data += chunk
    return data


class TlsSession:
    """A server session over the connection, on memory buffers so that what
    goes on the wire stays in the script's hands."""

    def __init__(self, conn, cert, key):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        self.conn = conn
        self.incoming = ssl.MemoryBIO()
        self.outgoing = ssl.MemoryBIO()
        self.tls = context.wrap_bio(self.incoming, self.outgoing, server_side=True)
        while True:
            try:
                self.tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                self.flush()
                data = conn.recv(65536)
                if not data:
                    raise OSError("closed in the handshake")
                self.incoming.write(data)
        self.flush()

    def flush(self):
        data = self.outgoing.read()
        if data:
            self.conn.sendall(data)

    def sendall(self, data):
        self.tls.write(data)
        self.flush()

    def halfsend(self, data):
        self.tls.write(data)
        record = self.outgoing.read()
        self.conn.sendall(record[: len(record) // 2])

    def recv(self, count):
        while True:
            try:
                return self.tls.read(count)
            except ssl.SSLWantReadError:
                data = self.conn.recv(65536)
                if not data:
                    return b""
                self.incoming.write(data)
            except ssl.SSLZeroReturnError:
                return b""


def run(conn, steps):
    raw = conn
    for step in steps:
        name, _, arg = step.partition(":")
        if name == "tls":
            cert, key = arg.split(",")
            conn = TlsSession(raw, cert, key)
        elif name == "halfsend":
            conn.halfsend(bytes.fromhex(arg))
        elif name == "send":
            conn.sendall(bytes.fromhex(arg))
        elif name == "expect":
            want = bytes.fromhex(arg)
            got = read_exact(conn, len(want))
            if got != want:
                print("MISMATCH", got.hex(), flush=True)
                return
        elif name == "recv":
            print("RECV", read_exact(conn, int(arg)).hex(), flush=True)
        elif name == "recvline":
            line = b""
            while not line.endswith(b"\n"):
                chunk = conn.recv(1)
                if not chunk:
                    break
                line += chunk
            print("LINE", line.hex(), flush=True)
        elif name == "pause":
            time.sleep(int(arg) / 1000)
        elif name == "stall":
            while conn.recv(4096):
                pass
        elif name == "drain":
            data = b""
            while True:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                data += chunk
            print("CLOSED", data.hex(), flush=True)
        elif name == "reset":
            raw.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            raw.close()
            return
        else:
            print("BADSTEP", step, flush=True)
            return
    raw.close()


def main():
    signal.alarm(10)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("PORT", listener.getsockname()[1], flush=True)
    groups = [[]]
    for arg in sys.argv[1:]:
        if arg == "--":
            groups.append([])
        else:
            groups[-1].append(arg)
    for steps in groups:
        conn, _ = listener.accept()
        try:
            run(conn, steps)
        except OSError as error:
            print("ERROR", error, flush=True)
        conn.close()
    listener.close()
    print("DONE", flush=True)


if __name__ == "__main__":
    main()
