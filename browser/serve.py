#!/usr/bin/env python3
"""Serves the game's site, on 127.0.0.1 unless told another address.

  browser/serve.py SITE_DIR [--host ADDR] [--port N] [--scenarios DIR]

The site needs no special headers; answers are not cached, so a rebuilt page is seen at
once. The repository's scenario files are served at /scenarios/, for ?scenario=.
"""
import argparse
import functools
import http.server
import os
import posixpath
import socket
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    scenarios = None
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.json': 'application/json',
                      '.data': 'application/octet-stream'}

    def translate_path(self, path):
        clean = posixpath.normpath(urllib.parse.unquote(urllib.parse.urlsplit(path).path))
        if self.scenarios and clean.startswith('/scenarios/'):
            rest = clean[len('/scenarios/'):]
            if '..' not in rest.split('/'):
                return os.path.join(self.scenarios, *rest.split('/'))
        return super().translate_path(path)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get('WEB_SERVE_QUIET') != '1':
            super().log_message(fmt, *args)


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
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    if ':' in args.host:
        http.server.ThreadingHTTPServer.address_family = socket.AF_INET6
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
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
