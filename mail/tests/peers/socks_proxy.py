#!/usr/bin/env python3
"""A SOCKS 4, 4A and 5 proxy for the connection tests, on 127.0.0.1 only.

Listens on a free loopback port, prints "PORT <n>", accepts one client,
reads its request (SOCKS 5 without authentication, or SOCKS 4 and 4A with
any user id), prints "TARGET <host> <port>", connects on to the target,
grants the request and then relays bytes both ways until either side
closes; it prints "DONE" at the end. The whole run is cut off after a few
seconds so a broken test can never leave the proxy behind.
"""
import select
import signal
import socket
import struct


def read_exact(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            raise OSError("the client closed during the request")
        data += chunk
    return data


def read_to_nul(conn):
    data = b""
    while True:
        byte = read_exact(conn, 1)
        if byte == b"\0":
            return data
        data += byte


def socks4_request(conn):
    command, port, address = struct.unpack(">BH4s", read_exact(conn, 7))
    read_to_nul(conn)  # the user id
    if address[:3] == b"\0\0\0" and address[3] != 0:
        host = read_to_nul(conn).decode("latin-1")
    else:
        host = socket.inet_ntoa(address)
    return command, host, port


def socks5_request(conn):
    count = read_exact(conn, 1)[0]
    if 0 not in read_exact(conn, count):
        conn.sendall(b"\x05\xff")
        raise OSError("no method the proxy takes")
    conn.sendall(b"\x05\x00")
    version, command, _, kind = read_exact(conn, 4)
    if kind == 1:
        host = socket.inet_ntoa(read_exact(conn, 4))
    elif kind == 3:
        host = read_exact(conn, read_exact(conn, 1)[0]).decode("latin-1")
    else:
        raise OSError("address type %d" % kind)
    (port,) = struct.unpack(">H", read_exact(conn, 2))
    return command, host, port


def relay(one, other):
    while True:
        ready, _, _ = select.select([one, other], [], [])
        for source in ready:
            data = source.recv(65536)
            if not data:
                return
            (other if source is one else one).sendall(data)


def main():
    signal.alarm(10)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print("PORT", listener.getsockname()[1], flush=True)
    conn, _ = listener.accept()
    try:
        version = read_exact(conn, 1)[0]
        command, host, port = socks4_request(conn) if version == 4 else socks5_request(conn)
        print("TARGET", host, port, flush=True)
        target = socket.create_connection(("127.0.0.1" if host == "localhost" else host, port))
        if version == 4:
            conn.sendall(struct.pack(">BBH4s", 0, 90, 0, b"\0\0\0\0"))
        else:
            conn.sendall(b"\x05\x00\x00\x01\x7f\x00\x00\x01" + struct.pack(">H", port))
        relay(conn, target)
        target.close()
    except OSError as error:
        print("ERROR", error, flush=True)
    conn.close()
    listener.close()
    print("DONE", flush=True)


if __name__ == "__main__":
    main()
