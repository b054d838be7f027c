#!/usr/bin/env python3
"""wine_server.py answers <prefix>
wine_server.py owner <prefix>

answers: exit code 0 when the Wine server of <prefix> accepts a client now, 1 when none does
(there is no server, or one that is ending: a server whose persistence has run out closes its
socket first and exits a few seconds later). A client the server accepts counts as one of its
programs, so the server's persistence starts anew when the client leaves, as after any program.

owner: prints the process id of the server that holds the prefix's server lock, if any.

Where the server of a prefix lives: /tmp/.wine-<uid>/server-<dev>-<inode of the prefix>/, except
with Debian's Wine, which keeps the name of a private folder under $TMPDIR (or /tmp) in the
prefix's file "wineserver" and puts server-<dev>-<inode> in that folder. A program whose TMPDIR
differs therefore looks for the server elsewhere and starts a second one for the same prefix.
"""

import array
import fcntl
import os
import socket
import struct
import sys


def server_folder(prefix):
    status = os.stat(prefix)
    server = f"server-{status.st_dev:x}-{status.st_ino:x}"
    marker = os.path.join(prefix, "wineserver")
    if os.path.isfile(marker):
        with open(marker) as file:
            root = os.path.join(os.environ.get("TMPDIR") or "/tmp", file.read().strip())
    else:
        root = f"/tmp/.wine-{os.getuid()}"
    return os.path.join(root, server)


def answers(folder):
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.settimeout(10)
    try:
        client.connect(os.path.join(folder, "socket"))
        # An accepted client is sent the protocol version and its first request pipe at once.
        fds = array.array("i")
        data, ancillary, _, _ = client.recvmsg(4, socket.CMSG_SPACE(fds.itemsize))
        for level, kind, payload in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
        for fd in fds:
            os.close(fd)
        return len(data) == 4
    except OSError:
        return False
    finally:
        client.close()


def owner(folder):
    """The pid holding the write lock on the first byte of the server's lock file, or None."""
    try:
        fd = os.open(os.path.join(folder, "lock"), os.O_RDONLY)
    except OSError:
        return None
    try:
        query = struct.pack("hhqqi", fcntl.F_WRLCK, os.SEEK_SET, 0, 1, 0)
        kind, _, _, _, pid = struct.unpack("hhqqi", fcntl.fcntl(fd, fcntl.F_GETLK, query))
        return pid if kind != fcntl.F_UNLCK else None
    except OSError:
        return None
    finally:
        os.close(fd)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("answers", "owner"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        folder = server_folder(sys.argv[2])
    except OSError:
        return 1
    if sys.argv[1] == "answers":
        return 0 if answers(folder) else 1
    pid = owner(folder)
    if pid is None:
        return 1
    print(pid)
    return 0


if __name__ == "__main__":
    sys.exit(main())
