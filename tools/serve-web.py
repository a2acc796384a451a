#!/usr/bin/env python3
"""Serves the browser build's site on this machine only.

    tools/serve-web.py [--port N] SITE_DIR

Serves SITE_DIR on http://127.0.0.1:N/ (8000 by default; 0 picks a free
port) with the types and headers the site needs to install and start
offline: .wasm as application/wasm, the manifest as
application/manifest+json, and the pages and the service worker with
Cache-Control: no-cache, so that a browser asks for them again at each start
and finds a new build. Prints the address on its first line; Ctrl+C stops it.
"""
import argparse
import functools
import http.server
import os
import sys

# Files a browser must check at every start: the pages and the worker.
ALWAYS_CHECKED = ('.html', '/', '/service-worker.js')


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.html': 'text/html; charset=utf-8',
        '.js': 'text/javascript',
        '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json',
        '.png': 'image/png',
    }

    def end_headers(self):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if path.endswith(ALWAYS_CHECKED):
            self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(prog='serve-web', description=__doc__.splitlines()[0])
    parser.add_argument('--port', type=int, default=8000, help='the port (0: any free one)')
    parser.add_argument('site', help='the site folder, e.g. build-web/site')
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error(f'--port must be from 0 to 65535, not {args.port}')
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        print(f'serve-web: {args.site} is not a site folder (it has no index.html);'
              ' tools/build-web.sh builds one in build-web/site', file=sys.stderr)
        return 2
    handler = functools.partial(SiteHandler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    except OSError as error:
        print(f'serve-web: cannot listen on 127.0.0.1 port {args.port}: {error.strerror}', file=sys.stderr)
        return 1
    # The address it listens on: `localhost` may name ::1 first, where
    # nothing listens. Browsers trust 127.0.0.1 as they trust localhost.
    print(f'serve-web: serving {args.site} on http://127.0.0.1:{server.server_address[1]}/', flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
