#!/usr/bin/env python3
"""Copies standard input into a log file that cannot outgrow its cap.

    logcap.py FILE SIZE KEEP [--stamp]

Before FILE would pass SIZE bytes it becomes FILE.1 (FILE.1 becomes FILE.2, ... up to FILE.KEEP;
the oldest is dropped), so the log never takes more than SIZE * (KEEP + 1) bytes. --stamp starts
each line with its UTC time. Runs until its input closes; signals are left to the program that
writes to it, so that the last words of a stopping server are kept.
"""
import os
import signal
import sys
import time


class CappedLog:
    def __init__(self, path, size, keep):
        self.path, self.size, self.keep = path, size, keep
        self.out = None
        self.used = 0

    def reopen(self):
        if self.out:
            self.out.close()
            self.out = None
        self.out = open(self.path, "ab", buffering=0)
        self.used = self.out.tell()

    def rotate(self):
        for i in range(self.keep - 1, 0, -1):
            if os.path.exists(f"{self.path}.{i}"):
                os.replace(f"{self.path}.{i}", f"{self.path}.{i + 1}")
        os.replace(self.path, f"{self.path}.1")
        self.reopen()

    def write(self, chunk):
        if self.out is None:
            self.reopen()
        while chunk:
            room = self.size - self.used
            if len(chunk) <= room:
                self.out.write(chunk)
                self.used += len(chunk)
                return
            # The lines that still fit end this file; only a line longer than a file is split.
            cut = chunk.rfind(b"\n", 0, max(room, 0)) + 1
            if cut == 0:
                if self.used > 0:
                    self.rotate()
                    continue
                cut = room
            self.out.write(chunk[:cut])
            chunk = chunk[cut:]
            self.rotate()


def main():
    args = sys.argv[1:]
    stamp = args[3:] == ["--stamp"]
    if len(args) != 3 and not stamp:
        sys.exit("usage: logcap.py FILE SIZE KEEP [--stamp]")
    size, keep = int(args[1]), int(args[2])
    if size < 1024 or keep < 1:
        sys.exit("logcap.py: SIZE must be at least 1024 and KEEP at least 1")
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, signal.SIG_IGN)

    log = CappedLog(args[0], size, keep)
    # Whatever has arrived is written at once: a flood must not wait on a line-by-line loop.
    piece = min(64 * 1024, size // 4)
    at_line_start = True
    source = sys.stdin.buffer
    while True:
        chunk = source.read1(piece)
        if not chunk:
            break
        if stamp:
            now = time.strftime("%Y-%m-%dT%H:%M:%SZ ", time.gmtime()).encode()
            ends = chunk.endswith(b"\n")
            chunk = chunk.replace(b"\n", b"\n" + now)
            if ends:
                chunk = chunk[: -len(now)]
            if at_line_start:
                chunk = now + chunk
            at_line_start = ends
        try:
            log.write(chunk)
        except OSError:
            # A full disk costs these lines, not the server: the pipe is kept drained, and the
            # file is opened again for the next ones.
            try:
                log.reopen()
            except OSError:
                log.out = None


if __name__ == "__main__":
    main()
