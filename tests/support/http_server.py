"""Serves a folder on 127.0.0.1 for the version check's tests and records, one line per
request, the path, the User-Agent and the Accept header it came with.

    http_server.py PORT FOLDER REQUEST_LOG
"""
import functools
import http.server
import sys

port, folder, request_log = int(sys.argv[1]), sys.argv[2], sys.argv[3]


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        with open(request_log, "a", encoding="utf-8") as log:
            log.write("%s\t%s\t%s\n" % (self.path, self.headers.get("User-Agent", ""),
                                        self.headers.get("Accept", "")))
        super().do_GET()

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(
    ("127.0.0.1", port), functools.partial(Handler, directory=folder)).serve_forever()
