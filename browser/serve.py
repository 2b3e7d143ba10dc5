#!/usr/bin/env python3
"""Serves the game's site, on 127.0.0.1 unless told another address.

  browser/serve.py SITE_DIR [--host ADDR] [--port N] [--scenarios DIR]

The site needs no special headers. The repository's scenario files are served at
/scenarios/, for ?scenario=.
A file with a precompressed copy beside it (NAME.br, NAME.gz, made by the build) is sent as that
copy when the browser takes its encoding. Files named by their content (NAME.<16 hex>.EXT) are
kept by browsers for good; every other answer is checked again on each use.
"""
import argparse
import functools
import http.server
import os
import email.utils
import posixpath
import re
import socket
import sys
import urllib.parse


# The copies the build makes beside a file, best first.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
CONTENT_NAMED = re.compile(r'\.[0-9a-f]{16}\.[A-Za-z0-9]+$')


def accepted_encodings(header):
    """The encodings an Accept-Encoding header takes (those with q=0 refused)."""
    taken = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = params.strip()
        try:
            if q.startswith('q=') and float(q[2:]) == 0:
                continue
        except ValueError:
            continue
        if name:
            taken.add(name.strip().lower())
    return taken


def precompressed(path, accept_header):
    """The file to send for path and its Content-Encoding (None: the file as it is)."""
    taken = accepted_encodings(accept_header)
    for encoding, ext in ENCODINGS:
        if (encoding in taken or '*' in taken) and os.path.isfile(path + ext):
            return path + ext, encoding
    return path, None


def cache_control(path):
    return 'public, max-age=31536000, immutable' if CONTENT_NAMED.search(path) else 'no-cache'


class Handler(http.server.SimpleHTTPRequestHandler):
    scenarios = None
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.json': 'application/json',
                      '.data': 'application/octet-stream', '.pack': 'application/octet-stream',
                      '.webmanifest': 'application/manifest+json'}

    def translate_path(self, path):
        clean = posixpath.normpath(urllib.parse.unquote(urllib.parse.urlsplit(path).path))
        if self.scenarios and clean.startswith('/scenarios/'):
            rest = clean[len('/scenarios/'):]
            if '..' not in rest.split('/'):
                return os.path.join(self.scenarios, *rest.split('/'))
        return super().translate_path(path)

    def send_head(self):
        path = self.translate_path(self.path)
        index = os.path.join(path, 'index.html')
        if os.path.isdir(path) and urllib.parse.urlsplit(self.path).path.endswith('/') and os.path.isfile(index):
            path = index
        if not os.path.isfile(path):
            return super().send_head()
        return self.send_file(path)

    def send_file(self, path):
        """A file, precompressed when the browser takes it, answering 304 to a copy it holds."""
        sent, encoding = precompressed(path, self.headers.get('Accept-Encoding'))
        try:
            f = open(sent, 'rb')
        except OSError:
            self.send_error(404, 'File not found')
            return None
        st = os.fstat(f.fileno())
        self.cache = cache_control(path)
        etag = f'"{int(st.st_mtime_ns):x}-{st.st_size:x}-{encoding or "identity"}"'
        if self.headers.get('If-None-Match') == etag:
            f.close()
            self.send_response(304)
            self.send_header('ETag', etag)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('Last-Modified', email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_header('ETag', etag)
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header('Cache-Control', getattr(self, 'cache', None) or 'no-cache')
        self.cache = None
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get('WEB_SERVE_QUIET') != '1':
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    allow_reuse_address = True

    # A page closed or reloaded mid-download drops its connection; that is no server fault.
    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description='Serves the game\'s site.')
    parser.add_argument('site')
    parser.add_argument('--host', default='127.0.0.1',
                        help='the address to listen on (127.0.0.1 unless told; 0.0.0.0 is every address)')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--scenarios')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        sys.exit(f'serve: {args.site} holds no index.html: build it first (./web --build)')
    Handler.scenarios = os.path.abspath(args.scenarios) if args.scenarios else None
    handler = functools.partial(Handler, directory=os.path.abspath(args.site))
    if ':' in args.host:
        Server.address_family = socket.AF_INET6
    try:
        server = Server((args.host, args.port), handler)
    except OSError as e:
        sys.exit(f'serve: cannot listen on {args.host} port {args.port}: {e.strerror or e}')
    with server:
        host, port = server.server_address[:2]
        shown = f'[{host}]' if ':' in host else host
        print(f'serving the game at http://{shown}:{port}/ (Ctrl+C ends)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
