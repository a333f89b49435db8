#!/usr/bin/env python3
"""A throw-away FTP server for the FTP client's tests, on 127.0.0.1 only.

Prints the port it listens on, then serves until its lifetime ends, its parent goes away or
stdin closes. Accounts: "clerk" (read and write), "reader" (read only) and "keeper" (writes, but
refuses to replace a file, naming it in its reply, as a submission server does), all on --root.
With --tls it offers explicit TLS with a self-signed certificate for 127.0.0.1, written as
cert.pem into --certdir (the client's trust anchor)."""
import argparse
import logging
import os
import select
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def make_cert(certdir):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(int(time.time()))
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    pem = os.path.join(certdir, "cert.pem")
    with open(os.path.join(certdir, "key.pem"), "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    with open(pem, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    return pem, os.path.join(certdir, "key.pem")


def keeping(base):
    class Handler(base):
        def ftp_STOR(self, file, mode="w"):
            if self.username == "keeper" and os.path.exists(file):
                self.respond("550 %s already exists." % os.path.basename(file))
                return
            return base.ftp_STOR(self, file, mode)
    return Handler


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--tls", action="store_true")
    p.add_argument("--certdir")
    p.add_argument("--lifetime", type=float, default=60.0)
    a = p.parse_args()
    logging.basicConfig(level=logging.WARNING)

    auth = DummyAuthorizer()
    auth.add_user("clerk", a.password, a.root, perm="elradfmwMT")
    auth.add_user("reader", a.password, a.root, perm="elr")
    auth.add_user("keeper", a.password, a.root, perm="elrw")
    if a.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        # This pyftpdlib stops reading a data connection whose TLS handshake began before the
        # transfer command, as curl's does; it must stay readable while it accepts.
        plain_readable = TLS_DTPHandler.readable
        TLS_DTPHandler.readable = lambda self: self._ssl_accepting or plain_readable(self)
        handler = TLS_FTPHandler
        handler.certfile, handler.keyfile = make_cert(a.certdir)
    else:
        handler = FTPHandler
    handler = keeping(handler)
    handler.authorizer = auth
    handler.banner = "test server ready"
    handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)

    parent = os.getppid()
    deadline = time.monotonic() + a.lifetime
    while time.monotonic() < deadline and os.getppid() == parent:
        server.serve_forever(timeout=0.1, blocking=False, handle_exit=False)
        r, _, _ = select.select([sys.stdin], [], [], 0)
        if r and not sys.stdin.buffer.read1(1):
            break
    server.close_all()


if __name__ == "__main__":
    main()
