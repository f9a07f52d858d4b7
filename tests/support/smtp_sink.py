#!/usr/bin/env python3
"""A tiny SMTP server for tests: listens on 127.0.0.1 only, accepts every mail, and
writes what each session said (MAIL FROM, every RCPT TO line, the DATA bytes) as JSON.
It ends after --messages mails or --seconds seconds, whichever comes first."""
import argparse, json, socket, sys, time

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--messages", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=30)
    a = ap.parse_args()
    deadline = time.monotonic() + a.seconds
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.bind(("127.0.0.1", 0))
    srv.listen(4)
    with open(a.port_file + ".tmp", "w") as f:
        f.write(str(srv.getsockname()[1]))
    import os
    os.replace(a.port_file + ".tmp", a.port_file)
    mails = []
    def left():
        return max(0.05, deadline - time.monotonic())
    while len(mails) < a.messages and time.monotonic() < deadline:
        srv.settimeout(left())
        try:
            conn, _ = srv.accept()
        except socket.timeout:
            break
        conn.settimeout(left())
        f = conn.makefile("rb")
        def say(s):
            conn.sendall(s.encode() + b"\r\n")
        cur = {"from": None, "rcpt": [], "data": ""}
        try:
            say("220 sink ESMTP")
            while True:
                line = f.readline()
                if not line:
                    break
                cmd = line.decode("utf-8", "replace").rstrip("\r\n")
                up = cmd.upper()
                if up.startswith("EHLO"):
                    conn.sendall(b"250-sink\r\n250 8BITMIME\r\n")
                elif up.startswith("HELO"):
                    say("250 sink")
                elif up.startswith("MAIL FROM:"):
                    cur = {"from": cmd[10:].strip(), "rcpt": [], "data": ""}
                    say("250 ok")
                elif up.startswith("RCPT TO:"):
                    cur["rcpt"].append(cmd[8:].strip())
                    say("250 ok")
                elif up == "DATA":
                    say("354 go on")
                    data = []
                    while True:
                        l = f.readline()
                        if not l or l in (b".\r\n", b".\n"):
                            break
                        if l.startswith(b".."):
                            l = l[1:]
                        data.append(l)
                    cur["data"] = b"".join(data).decode("utf-8", "replace")
                    mails.append(cur)
                    say("250 queued")
                elif up == "QUIT":
                    say("221 bye")
                    break
                else:
                    say("250 ok")
        except (socket.timeout, OSError):
            pass
        finally:
            conn.close()
    with open(a.out + ".tmp", "w") as f:
        json.dump(mails, f)
    os.replace(a.out + ".tmp", a.out)

if __name__ == "__main__":
    main()
