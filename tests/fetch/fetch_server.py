"""An HTTP server on 127.0.0.1 for pbond fetch's tests: the statistics
service's CSV downloads from days held in memory, a Toronto file of a
market-data site's layout, and the faults a real server shows. The system
chooses the port; nothing else is ever reached."""

import datetime
import http.server
import threading
import urllib.parse

SERVICE_IDS = ["DGS30", "DTB3", "SP500", "DPRIME", "DEXJPUS", "DEXCAUS", "NIKKEI225"]


def weekdays(first, last):
    day = first
    while day <= last:
        if day.weekday() < 5:
            yield day
        day += datetime.timedelta(days=1)


def made_up_value(identifier, k):
    """A figure of the series' own size for the k-th weekday: made up."""
    base = {"DGS30": 4.0, "DTB3": 5.0, "SP500": 4500.0, "DPRIME": 8.5,
            "DEXJPUS": 140.0, "DEXCAUS": 1.35, "NIKKEI225": 33000.0, "tsx": 20000.0}[identifier]
    return "%.2f" % (base + (k % 37) / 20.0)


class Days:
    """Each series' observations, day by day, as the service holds them."""

    def __init__(self, last):
        self.lock = threading.Lock()
        self.series = {}
        self.extend(datetime.date(2023, 1, 2), last)

    def extend(self, first, last):
        with self.lock:
            for identifier in SERVICE_IDS + ["tsx"]:
                rows = self.series.setdefault(identifier, {})
                for day in weekdays(first, last):
                    k = len(rows)
                    # A holiday now and then, written as the service does.
                    rows[day] = "" if k % 41 == 40 else made_up_value(identifier, k)

    def revise(self, identifier, day, value):
        with self.lock:
            self.series[identifier][day] = value

    def count(self, identifier, after):
        """The observations with a value after the day."""
        with self.lock:
            return sum(1 for d, v in self.series[identifier].items() if d > after and v)

    def service_csv(self, identifier, start):
        with self.lock:
            rows = sorted(self.series[identifier].items())
        lines = ["observation_date,%s" % identifier]
        lines += ["%s,%s" % (d.isoformat(), v) for d, v in rows if start is None or d >= start]
        return ("\n".join(lines) + "\n").encode()

    def market_csv(self):
        """The Toronto index as a market-data site writes it, newest last."""
        with self.lock:
            rows = sorted(self.series["tsx"].items())
        lines = ["Date,Open,High,Low,Close,Adj Close,Volume"]
        for d, v in rows:
            if v:
                lines.append("%s,%s,%s,%s,%s,%s,1000" % (d.isoformat(), v, v, v, v, v))
        return ("\n".join(lines) + "\n").encode()


class Handler(http.server.BaseHTTPRequestHandler):
    # HTTP/1.0: a body without a length ends when the connection closes.
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_body(self, body, content_type="text/csv", length=None, status=200):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length is not False:
            self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        server = self.server
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        with server.lock:
            server.requests.append(self.path)
            server.agents.append(self.headers.get("User-Agent", ""))
        path = url.path
        if path == "/fredgraph.csv":
            identifier = query.get("id", [""])[0]
            if identifier not in server.days.series:
                return self.send_body(b"<html>no such series</html>", "text/html", status=404)
            start = query.get("cosd", [None])[0]
            start = datetime.date.fromisoformat(start) if start else None
            return self.send_body(server.days.service_csv(identifier, start))
        if path == "/tsx.csv":
            return self.send_body(server.days.market_csv())
        if path.startswith("/status/"):
            return self.send_body(b"no\n", "text/plain", status=int(path.rsplit("/", 1)[1]))
        if path in ("/redirect", "/loop"):
            self.send_response(302)
            self.send_header("Location", "/fredgraph.csv?id=DGS30" if path == "/redirect" else "/loop")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if path == "/html":
            return self.send_body(b"<!DOCTYPE html><html><body>Sign in</body></html>\n", "text/html")
        if path == "/html-as-text":
            return self.send_body(b"\n<!DOCTYPE html><html><body>Moved</body></html>\n", "text/plain")
        if path == "/not-a-series":
            return self.send_body(b"observation_date,DGS30\n2024-13-45,4.10\n")
        if path in ("/slow", "/stall"):
            body = server.days.service_csv("DGS30", None)
            self.send_response(200)
            self.send_header("Content-Type", "text/csv")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if path == "/stall":
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                server.stop.wait(20)  # until the client gives up, or the tests end
                return None
            # Ten pieces, a twentieth of a second apart: slow, never stalled.
            step = len(body) // 10 + 1
            for at in range(0, len(body), step):
                self.wfile.write(body[at:at + step])
                self.wfile.flush()
                server.stop.wait(0.05)
            return None
        if path == "/cut":
            body = server.days.service_csv("DGS30", None)
            return self.send_body(body[: len(body) // 2], length=len(body))
        if path == "/big":
            return self.send_body(b"observation_date,DGS30\n" + b"2024-01-02,4.1\n" * 20000)
        if path == "/big-no-length":
            return self.send_body(b"observation_date,DGS30\n" + b"2024-01-02,4.1\n" * 20000, length=False)
        return self.send_body(b"not here\n", "text/plain", status=404)


class FetchServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, last_day):
        super().__init__(("127.0.0.1", 0), Handler)
        self.days = Days(last_day)
        self.lock = threading.Lock()
        self.requests = []
        self.agents = []
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)

    @property
    def base(self):
        return "http://127.0.0.1:%d" % self.server_address[1]

    def start(self):
        self.thread.start()
        return self

    def close(self):
        self.stop.set()
        self.shutdown()
        self.server_close()

    def take_requests(self):
        with self.lock:
            taken, self.requests = self.requests, []
            return taken
