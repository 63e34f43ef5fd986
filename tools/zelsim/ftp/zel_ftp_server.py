#!/usr/bin/python3
"""FTP server of the simulated ZEL.

Copies the unit's file tree (tree/ beside this script: /hxt/Config/ and
/home/upgrade/) into a root folder and serves it on a loopback address to the
user "upgrade", who logs into the folder --home names (zelsim: the upgrade
area /home/upgrade/; default the root). The first line printed is the port,
so a caller that asked for a free port (the default) learns which one it got. Ends on SIGTERM or SIGINT; a root folder it
made itself is removed then.

The unit's power, line by line on standard input:
  off   every session is dropped and new connections are closed at once,
        before the greeting, as long as the unit is off or starting up
  on    the unit serves again

Failure modes for tests:
  --cut-upload-after N   drop the whole session once an upload brought N bytes,
                         leaving the partial file behind, as a broken link would
  --upload-rate N        receive uploads at N bytes per second at most
  --endless-retr NAME    a hostile server: SIZE of any file called NAME announces
                         10 GB and RETR streams configuration-like text without
                         end (stopping on its own after 64 MiB, so that a client
                         that never stops cannot fill the disk of the test
                         machine); how the stream ended is logged on stderr
"""

import argparse
import ipaddress
import logging
import os
import shutil
import signal
import socket
import sys
import tempfile
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FileProducer, FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import RetryError
from pyftpdlib.servers import FTPServer

TREE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tree")
USER = "upgrade"
DEFAULT_PASSWORD = "Vorlimpa"


class SimDataHandler(ThrottledDTPHandler):
    """Data channel with the optional upload cut (read_limit 0 = no throttle)."""

    cut_after = 0

    def handle_read(self):
        if not (self.receive and self.cut_after and self.file_obj is not None):
            return super().handle_read()
        try:
            chunk = self.recv(self.ac_in_buffer_size)
        except RetryError:
            return None
        except socket.error:
            return self.handle_error()
        room = self.cut_after - self.tot_bytes_received
        if chunk and len(chunk) > room:
            self.file_obj.write(chunk[:max(room, 0)])
            self.file_obj.flush()
            self.tot_bytes_received += max(room, 0)
            logging.getLogger("zel_ftp").warning(
                "cutting the session after %d bytes of %s", self.tot_bytes_received, self.file_obj.name)
            # Control and data connection go down together, with no reply.
            self.cmd_channel.close()
            return None
        self.tot_bytes_received += len(chunk)
        if not chunk:
            self.transfer_finished = True
            return None
        if self._data_wrapper is not None:
            chunk = self._data_wrapper(chunk)
        self.file_obj.write(chunk)
        return None

    # The base class binds the event to its own handle_read.
    handle_read_event = handle_read


class Power:
    """The unit's power as told on standard input, read on a thread of its own."""

    def __init__(self):
        self.serving = True
        self.lock = threading.Lock()
        self.pending = []
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in sys.stdin:
            word = line.strip()
            if word in ("on", "off"):
                with self.lock:
                    self.pending.append(word == "on")

    def take(self):
        with self.lock:
            changes, self.pending = self.pending, []
        return changes


class EndlessFile:
    """A file without end for RETR, read by the server's file producer."""

    CAP = 64 * 1024 * 1024
    ANNOUNCED_SIZE = 10 * 1024 * 1024 * 1024
    LINE = b"   $IMU   12, 15, 17   # endless\r\n"

    def __init__(self, name):
        self.name = name
        self.closed = False
        self.produced = 0

    def read(self, size):
        size = min(size, self.CAP - self.produced)
        if size <= 0:
            return b""
        chunk = (self.LINE * (size // len(self.LINE) + 1))[:size]
        self.produced += size
        return chunk

    def close(self):
        self.closed = True


def parse_arguments():
    parser = argparse.ArgumentParser(description="FTP server of the simulated ZEL")
    parser.add_argument("--root", help="folder to copy the tree into and serve (default: a new temporary folder)")
    parser.add_argument("--host", default="127.0.0.1", help="loopback address to listen on")
    parser.add_argument("--port", type=int, default=0, help="port (default 0: a free one)")
    parser.add_argument("--password", default=os.environ.get("ZEL_FTP_PASSWORD", DEFAULT_PASSWORD),
                        help="password of the user 'upgrade' (default $ZEL_FTP_PASSWORD, else the unit's)")
    parser.add_argument("--home", default="/", help="folder the user logs into, below the root")
    parser.add_argument("--cut-upload-after", type=int, default=0, metavar="N")
    parser.add_argument("--upload-rate", type=int, default=0, metavar="N")
    parser.add_argument("--endless-retr", default="", metavar="NAME")
    parser.add_argument("--verbose", action="store_true", help="log every command to stderr")
    arguments = parser.parse_args()
    if not ipaddress.ip_address(arguments.host).is_loopback:
        parser.error("the simulated unit listens on loopback addresses only")
    return arguments


def main():
    arguments = parse_arguments()
    logging.basicConfig(stream=sys.stderr, level=logging.INFO if arguments.verbose else logging.WARNING,
                        format="zel_ftp: %(message)s")

    own_root = arguments.root is None
    root = tempfile.mkdtemp(prefix="zel_ftp_") if own_root else os.path.abspath(arguments.root)
    try:
        shutil.copytree(TREE, root, dirs_exist_ok=True)
        os.makedirs(os.path.join(root, "home", "upgrade"), exist_ok=True)
        home = "/" + arguments.home.strip("/")
        os.makedirs(os.path.join(root, home.strip("/")), exist_ok=True)

        authorizer = DummyAuthorizer()
        authorizer.add_user(USER, arguments.password, root, perm="elradfmwMT")

        endless = arguments.endless_retr
        power = Power()

        class Handler(FTPHandler):
            def handle(self):
                if not power.serving:
                    self.close()  # a unit that is off says nothing
                    return None
                return super().handle()

            def on_login(self, username):
                self.fs.cwd = home

            def is_endless(self, path):
                return bool(endless) and os.path.basename(path) == endless

            def ftp_SIZE(self, path):
                if self.is_endless(path):
                    self.respond("213 %d" % EndlessFile.ANNOUNCED_SIZE)
                    return None
                return super().ftp_SIZE(path)

            def ftp_RETR(self, file):
                if not self.is_endless(file):
                    return super().ftp_RETR(file)
                stream = EndlessFile(file)
                self.push_dtp_data(FileProducer(stream, self._current_type), isproducer=True,
                                   file=stream, cmd="RETR")
                return file

            def log_transfer(self, cmd, filename, receive, completed, elapsed, bytes):
                if cmd == "RETR" and self.is_endless(filename):
                    how = "ran to its cap" if completed else "was stopped by the client"
                    logging.getLogger("zel_ftp").warning(
                        "endless RETR of %s %s after %d bytes", os.path.basename(filename), how, bytes)
                return super().log_transfer(cmd, filename, receive, completed, elapsed, bytes)

        Handler.authorizer = authorizer
        Handler.banner = "ZEL FTP server ready."
        # A rejected login is answered at once; the tests try wrong passwords.
        Handler.auth_failed_timeout = 0
        Handler.dtp_handler = type("DataHandler", (SimDataHandler,), {
            "cut_after": arguments.cut_upload_after,
            "read_limit": arguments.upload_rate,
        })

        server = FTPServer((arguments.host, arguments.port), Handler)
        print(server.address[1], flush=True)

        def follow_power():
            for serving in power.take():
                power.serving = serving
                if not serving:
                    for channel in list(server.ioloop.socket_map.values()):
                        if isinstance(channel, FTPHandler):
                            channel.close()

        server.ioloop.call_every(0.05, follow_power)

        def stop(signum, frame):
            raise SystemExit(0)

        signal.signal(signal.SIGTERM, stop)
        signal.signal(signal.SIGINT, stop)
        server.serve_forever(timeout=0.5, handle_exit=True)
    finally:
        if own_root:
            shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
