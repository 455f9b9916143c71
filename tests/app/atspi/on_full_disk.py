#!/usr/bin/python3
"""Starts a program with one folder on a disk that is full: a small tmpfs,
mounted over the folder in a mount namespace of the program's own (a user
namespace lets a user without root mount it), holding the folder's files and
a filler that takes the rest of its room. Nothing outside sees the mount, and
it goes with the program.

Usage: on_full_disk.py FOLDER PROGRAM [ARGUMENTS...]
Exits with 77 and the reason on stderr where the system lets no user mount.
"""
import ctypes
import os
import signal
import sys

CLONE_NEWNS, CLONE_NEWUSER = 0x00020000, 0x10000000
MS_REC, MS_PRIVATE = 0x4000, 0x40000
CANNOT = 77
# Room left for the files beyond their own size, before the filler takes it.
SLACK = 256 * 1024

libc = ctypes.CDLL(None, use_errno=True)


def fail(what, why=None):
    sys.stderr.write(f"on_full_disk: {what}: {why or os.strerror(ctypes.get_errno())}\n")
    sys.exit(CANNOT)


def write_once(path, text):
    try:
        with open(path, "w") as f:
            f.write(text)
    except OSError as e:  # a system that lets no user map itself
        fail(f"{path} cannot be written", e.strerror)


def main():
    folder, argv = os.path.abspath(sys.argv[1]), sys.argv[2:]
    # What the folder holds, read before the mount hides it.
    files = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    uid, gid = os.geteuid(), os.getegid()
    if libc.unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0:
        fail("no namespace of its own")
    # The same user inside as outside, so the session's buses know it.
    write_once("/proc/self/setgroups", "deny")
    write_once("/proc/self/uid_map", f"{uid} {uid} 1")
    write_once("/proc/self/gid_map", f"{gid} {gid} 1")
    # The new credentials dropped the end-with-the-parent signal: set again.
    libc.prctl(1, signal.SIGTERM)
    if libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        fail("the mounts cannot be made private")
    size = sum(len(data) for data in files.values()) + SLACK
    options = f"size={size},mode=0700".encode()
    if libc.mount(b"tmpfs", folder.encode(), b"tmpfs", 0, options) != 0:
        fail("no tmpfs can be mounted")
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
    for chunk in (65536, 4096, 1):
        try:
            while True:
                os.write(fd, b"\0" * chunk)
        except OSError:
            pass
    os.close(fd)
    os.execv(argv[0], argv)


if __name__ == "__main__":
    main()
