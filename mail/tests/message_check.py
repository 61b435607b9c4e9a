#!/usr/bin/env python3
"""Reads a message as the message client put it on the wire and reports it
as Python's email package sees it, one item a line, fields separated by TABs:

  HEADER <name> <decoded value>
  DECODED <name> <value unfolded and decoded by email.header.decode_header,
          which drops the white space between encoded words everywhere>
  PART <content type> <file name> <hex of the decoded payload> <transfer encoding>
       (leaf parts; text with LF line ends and no line ends at its end)
  DEFECTS <number of defects the parser found>

With "exact" as the first argument, text payloads are given as they are,
line ends and all. With "uu", the input is UUE blocks instead and the
output is the hex of each block's data, decoded line by line by binascii.
"""
import binascii
import email
import email.header
import email.policy
import re
import sys


def unstuff(data):
    lines = data.split(b"\r\n")
    return b"\r\n".join(line[1:] if line.startswith(b".") else line for line in lines)


def report_message(data, exact):
    message = email.message_from_bytes(unstuff(data), policy=email.policy.default)
    defects = len(message.defects)
    for name, value in message.items():
        print("HEADER", name, str(value), sep="\t")
    raw = email.message_from_bytes(unstuff(data), policy=email.policy.compat32)
    for name, value in raw.items():
        unfolded = re.sub(r"\r?\n(?=[ \t])", "", value)
        decoded = email.header.make_header(email.header.decode_header(unfolded))
        print("DECODED", name, str(decoded), sep="\t")
    for part in message.walk():
        defects += len(part.defects)
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        if part.get_content_maintype() == "text" and not exact:
            # Text is compared by its lines; where its last line ends is the
            # layout's business, which the golden files pin.
            payload = payload.replace(b"\r\n", b"\n").rstrip(b"\n")
        print("PART", part.get_content_type(), part.get_filename() or "", payload.hex(),
              part.get("Content-Transfer-Encoding", ""), sep="\t")
    print("DEFECTS", defects, sep="\t")


def report_uu(data):
    out = None
    for line in data.split(b"\r\n"):
        if line.startswith(b"begin "):
            out = b""
        elif line.strip() == b"end":
            print(out.hex())
            out = None
        elif out is not None:
            out += binascii.a2b_uu(line)


def main():
    data = sys.stdin.buffer.read()
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode == "uu":
        report_uu(data)
    else:
        report_message(data, mode == "exact")


if __name__ == "__main__":
    main()
