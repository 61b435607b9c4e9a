#!/usr/bin/env python3
"""Writes a message with Python's email package, as an independent writer
for the message client's reader. The description comes on stdin, one item
a line, fields separated by TABs, texts and data as hex:

  HEADER <name> <value>
  TEXT <subtype> <transfer encoding> <hex of the UTF-8 text>
  ATTACH <content type> <transfer encoding> <file name> <hex of the data> <content id or ->

The texts go into a multipart/alternative (the text alone when there is one);
attachments with a content id go beside it in a multipart/related; the rest
follow in the multipart/mixed that holds it all. The message goes to stdout
as bytes with CR LF line ends, not dot-stuffed.
"""
import email.policy
import sys
from email.message import EmailMessage, MIMEPart

POLICY = email.policy.SMTP


def multipart(subtype, parts):
    if len(parts) == 1:
        return parts[0]
    part = MIMEPart(policy=POLICY)
    part["Content-Type"] = "multipart/" + subtype
    for child in parts:
        part.attach(child)
    return part


def main():
    message = EmailMessage(policy=POLICY)
    texts, related, attachments = [], [], []
    for line in sys.stdin.buffer.read().decode("utf-8").splitlines():
        fields = line.split("\t")
        if fields[0] == "HEADER":
            message[fields[1]] = fields[2]
        elif fields[0] == "TEXT":
            part = MIMEPart(policy=POLICY)
            part.set_content(bytes.fromhex(fields[3]).decode("utf-8"), subtype=fields[1],
                             cte=fields[2])
            texts.append(part)
        elif fields[0] == "ATTACH":
            maintype, subtype = fields[1].split("/")
            cid = None if fields[5] == "-" else fields[5]
            part = MIMEPart(policy=POLICY)
            part.set_content(bytes.fromhex(fields[4]), maintype, subtype, cte=fields[2],
                             disposition="inline" if cid else "attachment", filename=fields[3],
                             cid=cid)
            (related if cid else attachments).append(part)
    body = multipart("alternative", texts)
    if related:
        body = multipart("related", [body] + related)
    root = multipart("mixed", [body] + attachments)
    message["MIME-Version"] = "1.0"
    message["Content-Type"] = root["Content-Type"]
    if root.get("Content-Transfer-Encoding"):
        message["Content-Transfer-Encoding"] = root["Content-Transfer-Encoding"]
    message.set_payload(root.get_payload())
    sys.stdout.buffer.write(message.as_bytes())


if __name__ == "__main__":
    main()
