"""pbond fetch against the tests' own server on 127.0.0.1: a folder filled,
brought up to date, read by the other commands, and every fault refused with
its message and the folder's files left as they were.

    python3 fetch_test.py PATH-TO-PBOND"""

import datetime
import os
import pty
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fetch_server import FetchServer  # noqa: E402

PBOND = None
FIRST_LAST_DAY = datetime.date(2024, 3, 29)
FILES = ["bond30.csv", "bill3m.csv", "sp500.csv", "prime.csv", "yen.csv", "cad.csv", "nikkei.csv", "tsx.csv"]


def environment(server, **extra):
    """No proxy, and the service at the tests' server: nothing leaves the
    machine."""
    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower() and not k.startswith("PBOND_")}
    # Any other address would go to a proxy on the loopback where nothing
    # listens: a fault can only fail, never reach out.
    env["http_proxy"] = env["https_proxy"] = env["all_proxy"] = "http://127.0.0.1:9"
    env["no_proxy"] = "127.0.0.1"
    env["PBOND_FETCH_SERVICE"] = server.base + "/fredgraph.csv?id={id}"
    env["PBOND_FETCH_STALL_SECONDS"] = "3"
    env.update(extra)
    return env


def pbond(server, *words, **extra):
    return subprocess.run([PBOND, *words], env=environment(server, **extra), capture_output=True, text=True,
                          timeout=60)


def on_terminal(server, *words, **extra):
    """pbond with its standard error on a pseudo-terminal: what it drew there."""
    leader, follower = pty.openpty()
    try:
        proc = subprocess.Popen([PBOND, *words], env=environment(server, **extra), stdout=subprocess.PIPE,
                                stderr=follower, stdin=subprocess.DEVNULL)
        os.close(follower)
        follower = -1
        drawn = b""
        while True:
            try:
                chunk = os.read(leader, 4096)
            except OSError:  # the terminal's other end is gone
                break
            if not chunk:
                break
            drawn += chunk
        proc.communicate(timeout=60)
        return proc.returncode, drawn.decode(errors="replace")
    finally:
        os.close(leader)
        if follower >= 0:
            os.close(follower)


def snapshot(folder):
    """Every file of the folder and its bytes."""
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


def data_lines(folder, name):
    with open(os.path.join(folder, name)) as f:
        return f.read().splitlines()[1:]


class FetchTest(unittest.TestCase):
    def setUp(self):
        self.server = FetchServer(FIRST_LAST_DAY).start()
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.scratch.name, "series")

    def tearDown(self):
        self.server.close()
        self.scratch.cleanup()

    def fill(self):
        r = pbond(self.server, "fetch", "--series", self.folder, "--source", "tsx=" + self.server.base + "/tsx.csv")
        self.assertEqual(r.returncode, 0, r.stderr)
        return r

    def test_fills_a_folder_then_adds_only_new_days(self):
        r = self.fill()
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(FILES + ["sources.txt"]))
        self.assertEqual(len(r.stdout.splitlines()), 8, r.stdout)
        self.assertIn("bond30   ", r.stdout)
        self.assertIn("new days, last 2024-03-29 (bond30.csv)", r.stdout)
        self.assertEqual(data_lines(self.folder, "bond30.csv")[0], "2023-01-02,4")
        # The identifier goes into the service's address; nothing of a start
        # without a file or --from.
        requests = self.server.take_requests()
        self.assertIn("/fredgraph.csv?id=DGS30", requests)
        self.assertIn("/tsx.csv", requests)
        self.assertTrue(all(a.startswith("pbond/") for a in self.server.agents), self.server.agents)
        with open(os.path.join(self.folder, "sources.txt")) as f:
            self.assertEqual(f.read(), "tsx = %s/tsx.csv\n" % self.server.base)

        # The other commands read what fetch wrote.
        backtest = subprocess.run([PBOND, "backtest", "--series", self.folder, "--from", "2023-04", "--to",
                                   "2024-01", "--csv"], capture_output=True, text=True, timeout=60)
        self.assertEqual(backtest.returncode, 0, backtest.stderr)
        self.assertEqual(len(backtest.stdout.splitlines()), 11, backtest.stdout)
        described = subprocess.run([PBOND, "series", self.folder], capture_output=True, text=True, timeout=60)
        self.assertEqual(described.returncode, 0, described.stderr)
        for name in FILES:
            self.assertIn(": " + name + "\n", described.stdout)
        self.assertEqual(described.stdout.count("2023-01-02 to 2024-03-29"), 8, described.stdout)

        # A month later, with the file's last value revised at the source:
        # the file's own is kept.
        before = data_lines(self.folder, "bond30.csv")
        self.server.days.extend(FIRST_LAST_DAY + datetime.timedelta(days=1), datetime.date(2024, 4, 30))
        self.server.days.revise("DGS30", FIRST_LAST_DAY, "9.99")
        r = pbond(self.server, "fetch", "--series", self.folder)
        self.assertEqual(r.returncode, 0, r.stderr)
        new = self.server.days.count("DGS30", FIRST_LAST_DAY)
        self.assertIn("bond30   %d new days, last 2024-04-30 (bond30.csv)" % new, r.stdout)
        self.assertIn("tsx      %d new days, last 2024-04-30 (tsx.csv)" % self.server.days.count("tsx", FIRST_LAST_DAY),
                      r.stdout)
        self.assertIn("bond30: 2024-03-29 keeps ", r.stderr)
        self.assertIn("the source now gives 9.99", r.stderr)
        after = data_lines(self.folder, "bond30.csv")
        self.assertEqual(after[: len(before)], before)
        self.assertEqual(len(after), len(before) + new)
        # Only from the file's last day on; tsx from the address sources.txt kept.
        requests = self.server.take_requests()
        self.assertIn("/fredgraph.csv?id=DGS30&cosd=2024-03-29", requests)
        self.assertIn("/tsx.csv", requests)

        # Nothing new: nothing written.
        kept = snapshot(self.folder)
        r = pbond(self.server, "fetch", "--series", self.folder, "--only", "bond30,DTB3")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, "bond30   no new days, last 2024-04-30 (bond30.csv)\n"
                                   "bill3m   no new days, last 2024-04-30 (bill3m.csv)\n")
        self.assertEqual(snapshot(self.folder), kept)
        # --from over the file's last day.
        self.server.take_requests()
        r = pbond(self.server, "fetch", "--series", self.folder, "--only", "bond30", "--from", "2024-4-1")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.server.take_requests(), ["/fredgraph.csv?id=DGS30&cosd=2024-04-01"])
        self.assertEqual(snapshot(self.folder), kept)
        # --from holds for an address of the user's own too, which sends every day.
        own = os.path.join(self.scratch.name, "own")
        r = pbond(self.server, "fetch", "--series", own, "--only", "tsx", "--from", "2024-4-1",
                  "--source", "tsx=%s/tsx.csv" % self.server.base)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(data_lines(own, "tsx.csv")[0].startswith("2024-04-01,"), data_lines(own, "tsx.csv")[0])

    def test_each_fault_is_said_and_leaves_the_file_as_it_was(self):
        self.fill()
        self.server.days.extend(FIRST_LAST_DAY + datetime.timedelta(days=1), datetime.date(2024, 4, 5))
        # (path at the server, words the message must hold)
        faults = [
            ("/status/404", "the server answered HTTP 404"),
            ("/status/500", "the server answered HTTP 500"),
            ("/loop", "more than 5 redirects"),
            ("/html", "a page of HTML came, not a CSV file"),
            ("/html-as-text", "a page of HTML came, not a CSV file"),
            ("/stall", "nothing more came for 3 s"),
            ("/cut", "the body was cut short"),
            ("/big", "more than 20000 bytes"),
            ("/big-no-length", "more than 20000 bytes"),
            ("/not-a-series", "what came is not a series file: line 2: \"2024-13-45\""),
        ]
        for path, words in faults:
            with self.subTest(path=path):
                kept = snapshot(self.folder)
                url = self.server.base + path + "?api_key=SECRET123&x=1"
                r = pbond(self.server, "fetch", "--series", self.folder, "--only", "bond30,bill3m", "--source",
                          "bond30=" + url, PBOND_FETCH_MAX_BYTES="20000")
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                shown = self.server.base + path + "?api_key=...&x=1"
                self.assertIn("pbond: fetch: bond30 (%s): " % shown, r.stderr)
                self.assertIn(words, r.stderr)
                self.assertNotIn("SECRET123", r.stderr + r.stdout)
                self.assertIn("bond30   failed: ", r.stdout)
                # The rest is still fetched; bond30.csv, and sources.txt,
                # are as they were.
                self.assertRegex(r.stdout, r"bill3m   (\d+ new days|no new days), last 2024-04-05")
                now = snapshot(self.folder)
                self.assertEqual(now["bond30.csv"], kept["bond30.csv"])
                self.assertEqual(now["sources.txt"], kept["sources.txt"])
                self.assertEqual(sorted(now), sorted(kept))

    def test_slow_and_redirected_bodies_arrive(self):
        for path in ["/slow", "/redirect"]:
            with self.subTest(path=path):
                folder = os.path.join(self.scratch.name, path.strip("/"))
                r = pbond(self.server, "fetch", "--series", folder, "--only", "bond30", "--source",
                          "bond30=" + self.server.base + path)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIn("new days, last 2024-03-29", r.stdout)

    def test_the_proxy_comes_from_the_environment(self):
        # The address's host is never looked up: the proxy, the tests' own
        # server, is asked for it whole.
        r = pbond(self.server, "fetch", "--series", self.folder, "--only", "bond30", "--source",
                  "bond30=http://fetch.invalid/fredgraph.csv?id=DGS30", http_proxy=self.server.base, no_proxy="")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.server.take_requests(), ["http://fetch.invalid/fredgraph.csv?id=DGS30"])

    def test_toronto_without_a_source_is_skipped_and_the_rest_fetched(self):
        r = pbond(self.server, "fetch", "--series", self.folder)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("tsx      skipped: no source; give --source tsx=URL or put your own tsx.csv here\n", r.stdout)
        self.assertIn("nikkei   ", r.stdout)
        self.assertNotIn("tsx.csv", os.listdir(self.folder))

    def test_a_source_holding_a_secret_is_kept_private_from_the_start(self):
        host = self.server.base[len("http://"):]
        cases = [
            ("token as user name", "http://S3CRET@%s/tsx.csv" % host),
            ("key in the query", "http://%s/tsx.csv?api_key=S3CRET" % host),
        ]
        for name, url in cases:
            with self.subTest(name):
                folder = os.path.join(self.scratch.name, name.replace(" ", "_"))
                trace = os.path.join(self.scratch.name, name.replace(" ", "_") + ".strace")
                words = ["fetch", "--series", folder, "--only", "tsx", "--source", "tsx=" + url]
                r = subprocess.run(["strace", "-f", "-e", "trace=openat", "-o", trace, PBOND, *words],
                                   env=environment(self.server), capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertNotIn("S3CRET", r.stdout + r.stderr)
                path = os.path.join(folder, "sources.txt")
                self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
                # Never readable by others, not even while it is written.
                with open(trace) as f:
                    made = re.findall(r'sources\.txt\.\d+\.[0-9a-f]{16}\.tmp", [^)]*O_CREAT[^)]*, (0\d+)\)',
                                      f.read())
                self.assertEqual(made, ["0600"])

    def test_a_file_that_cannot_be_read_is_left_alone(self):
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "DGS30.csv"), "w") as f:
            f.write("observation_date,DGS30\n2024-01-03,4.1\n2024-01-02,4.0\n2024-01-04,4.2\n")
        kept = snapshot(self.folder)
        r = pbond(self.server, "fetch", "--series", self.folder, "--only", "bond30")
        self.assertEqual(r.returncode, 1)
        self.assertIn("DGS30.csv: line 4: 2024-01-04 after 2024-01-02", r.stderr)
        self.assertIn("it was left as it is", r.stderr)
        self.assertEqual(snapshot(self.folder), kept)

    def test_the_file_the_reader_takes_is_the_one_brought_up_to_date(self):
        # (files in the folder, the one that holds the S&P 500)
        cases = [
            ({"^GSPC.csv": "Date,Open,Close\n2024-03-27,1,4500.1\n2024-03-28,1,4500.2\n"}, "^GSPC.csv"),
            ({"series.txt": "sp500 = my export.csv\n", "my export.csv": "Date;Close\n28.03.2024;4500,2\n"},
             "my export.csv"),
        ]
        for files, holder in cases:
            with self.subTest(holder=holder):
                folder = os.path.join(self.scratch.name, holder.replace(" ", "_"))
                os.makedirs(folder)
                for name, text in files.items():
                    with open(os.path.join(folder, name), "w") as f:
                        f.write(text)
                r = pbond(self.server, "fetch", "--series", folder, "--only", "sp500")
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertIn("sp500    1 new day, last 2024-03-29 (%s)" % holder, r.stdout)
                self.assertEqual(sorted(os.listdir(folder)), sorted(files))
                served = self.server.days.series["SP500"][FIRST_LAST_DAY].rstrip("0").rstrip(".")
                self.assertEqual(data_lines(folder, holder)[-2:], ["2024-03-28,4500.2", "2024-03-29," + served])

    def test_progress_only_on_a_terminal(self):
        cases = [
            ("on a terminal", {}, [], True),
            ("--quiet", {}, ["--quiet"], False),
            ("PBOND_QUIET=1", {"PBOND_QUIET": "1"}, [], False),
        ]
        for name, env, words, shown in cases:
            with self.subTest(name):
                folder = os.path.join(self.scratch.name, name.replace(" ", "_"))
                status, drawn = on_terminal(self.server, "fetch", "--series", folder, "--only", "bond30", *words,
                                            **env)
                self.assertEqual(status, 0, drawn)
                if shown:
                    self.assertIn("bond30   [", drawn)
                    self.assertIn("100%", drawn)
                    # Drawn over itself: a real carriage return, not its escaped text.
                    self.assertIn("\rbond30   [", drawn)
                    self.assertIn("\x1b[K", drawn)
                    self.assertNotIn("\\x0d", drawn)
                    self.assertNotIn("\\x1b", drawn)
                else:
                    self.assertEqual(drawn, "")
        # Not a terminal: nothing on standard error.
        r = pbond(self.server, "fetch", "--series", os.path.join(self.scratch.name, "pipe"), "--only", "bond30")
        self.assertEqual((r.returncode, r.stderr), (0, ""))

    def test_only_fetch_loads_libcurl(self):
        def loaded(*words):
            r = pbond(self.server, *words, LD_DEBUG="files")
            return "libcurl" in r.stderr

        self.assertFalse(loaded("price", "--maturity", "2014-8-15", "--coupon", "8.13", "--today", "1994-10-21",
                                "--yield", "10.75", "--json"))
        self.assertFalse(loaded("help"))
        self.assertTrue(loaded("fetch", "--series", self.folder, "--only", "bond30"))

    def test_words_refused_before_anything_is_fetched(self):
        cases = [
            (["--only", "bond30,gold"], 2, "--only: no series \"gold\" (the names: bond30, bill3m, sp500,"),
            (["--source", "gold=http://127.0.0.1/x"], 2, "--source: no series \"gold\""),
            (["--source", "tsx=ftp://127.0.0.1/x"], 2, "is not an address starting http:// or https://"),
            (["--source", "tsx=" + "http://127.0.0.1/a", "--source", "tsx=http://127.0.0.1/b"], 2, "given twice"),
            (["--only", "bond30", "--source", "tsx=http://127.0.0.1/a"], 2, "--source tsx is not among --only"),
            (["--from", "2024-02-30"], 2, "--from: February 2024 has 29 days"),
        ]
        for words, status, message in cases:
            with self.subTest(words=words):
                r = pbond(self.server, "fetch", "--series", self.folder, *words)
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertIn(message, r.stderr)
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "sources.txt"), "w") as f:
            f.write("# my own\ntsx = http://127.0.0.1/tsx.csv\ngold = http://127.0.0.1/gold.csv\n")
        r = pbond(self.server, "fetch", "--series", self.folder)
        self.assertEqual(r.returncode, 1)
        self.assertIn("sources.txt: line 3: \"gold = http://127.0.0.1/gold.csv\" is not NAME = URL", r.stderr)
        self.assertEqual(self.server.take_requests(), [])


if __name__ == "__main__":
    PBOND = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
