#!/usr/bin/python3
"""The game in a real browser: headless Chromium (SwiftShader's WebGL2) loads the
built page from a loopback server.

  browser_test.py test  PAGE DESKTOP_GAME HOUSE_AD_SERVER   the browser test
  browser_test.py bench PAGE DESKTOP_GAME                   the browser figures (no pass/fail)

The test loads ?autoplay=1&levels=3&seed=S, waits for the first frame, lets the
bot play 3 stages, checks the per-stage lines against the desktop game's for the
same seed, checks that a screenshot is not blank, then reloads the page and checks
that the stage and the gold came back from the browser's storage. Then it serves
house adverts from the development server (on the game's development address,
allowing the page's origin) and checks the browser's HTTP client against it: a
banner picture fetched and decoded in the page's picture worker, tracking calls
made, and the limits: a text reply over its cap, a picture whose header claims too
much, a reply that drips. Last it gives the page a picture worker whose script is
missing (and with AA_BROWSER_TEST_SILENT_WORKER=1 one that never answers) and
checks that the page says so once and decodes the pictures itself. On any failure it prints what the page printed and
the browser's console."""
import gzip
import json
import os
import re
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assetgen"))
import raster  # noqa: E402  (the project's PNG reader)

SEED = 5
LEVELS = 3
STORE_FILE = "/persistent/answer-arena/settings.db"


class Failure(Exception):
    pass


def start_server(page):
    server = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "../../web/serve.py"), page, "0"],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    if not url.startswith("http://127.0.0.1:"):
        server.kill()
        raise Failure("the page server did not start")
    return server, url


# Counts the picture worker's replies by size (8 bytes: a refusal header only),
# installed before the page's own scripts run.
WORKER_WATCH = """
window.aaPictureReplies = [];
const PageWorker = window.Worker;
window.Worker = function (url, options) {
  // A case may set aaPictureWorkerUrl in a script of its own, run after this one.
  if (String(url).endsWith("picture-worker.js") && window.aaPictureWorkerUrl) url = window.aaPictureWorkerUrl;
  const worker = new PageWorker(url, options);
  if (String(url).endsWith("picture-worker.js"))
    worker.addEventListener("message", (e) => {
      const data = e.data && e.data.data;
      window.aaPictureReplies.push(data ? data.byteLength : 0);
    });
  return worker;
};
window.Worker.prototype = PageWorker.prototype;
"""

HOUSE_AD_PORT = 8642  # the game's development address for house adverts


def open_browser(profile):
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=540,960",
                "--mute-audio", "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={profile}"):
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WORKER_WATCH})
    # A software-rendered frame can hold the page for a while on a busy machine.
    driver.set_script_timeout(120)
    driver.set_page_load_timeout(120)
    return driver


def wait_for(what, condition, timeout, driver=None):
    """Polls condition; with a driver, a page error (the module aborted, a crash) ends the wait at once."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        if driver and any(line.startswith("page error:") for line in page_log(driver)):
            raise Failure(f"the page failed while waiting for {what}")
        time.sleep(0.1)
    raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")


def page_log(driver):
    return driver.execute_script("return window.aaLog ? aaLog.slice() : []") or []


# Console entries already read (reading empties the browser's log); a failure prints them too.
console_seen = []


def missing_page_files(driver, url):
    """The page's own files the browser asked for and was refused (a 404 is an error line in its console)."""
    console_seen.extend(driver.get_log("browser"))
    return [e["message"] for e in console_seen if e["message"].startswith(url) and "Failed to load resource" in e["message"]]


def first_frame_ms(driver, timeout=120):
    return wait_for("the first frame", lambda: driver.execute_script("return window.Module && Module.firstFrameAt"),
                    timeout, driver)


def stage_lines(lines):
    """The per-stage lines without their wall-clock field, which no two runs share."""
    return [re.sub(r" wall [0-9.]+ s", "", line) for line in lines if re.match(r"stage \d+ ", line)]


def read_store(driver):
    """Stage and gold from the browser's copy of the settings store, once every write has reached IndexedDB."""
    wait_for("the store to reach the browser's storage",
             lambda: driver.execute_script("return !(Module.aaStorage && Module.aaStorage.pending())"), 30)
    data = driver.execute_script(
        "try { return Array.from(Module.FS.readFile(arguments[0])); } catch (e) { return null; }", STORE_FILE)
    if data is None:
        raise Failure(f"no {STORE_FILE} in the browser's file system")
    with tempfile.NamedTemporaryFile(suffix=".db") as f:
        f.write(bytes(data))
        f.flush()
        db = sqlite3.connect(f.name)
        values = dict(db.execute("SELECT key, value FROM settings WHERE key IN ('GameStage', 'Gold')"))
        db.close()
    return values.get("GameStage", 1), values.get("Gold")


def png_pixels(png):
    """(width, height, channels, rows) of the screenshot, as Chromium writes it."""
    try:
        return raster.read_png(png)
    except ValueError as e:
        raise Failure(f"the screenshot is not a PNG this test reads ({e})")


def colour_variety(png):
    """Distinct colours (quantised to 4 bits a channel) over a grid of samples."""
    width, height, channels, rows = png_pixels(png)
    colours = set()
    for y in range(0, height, 8):
        row = rows[y]
        for x in range(0, width, 8):
            r, g, b = row[x * channels:x * channels + 3]
            colours.add((r >> 4, g >> 4, b >> 4))
    return len(colours)


def desktop_stage_lines(game):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([game, "--headless", "--autoplay", "--levels", str(LEVELS), "--seed", str(SEED),
                              "--data-dir", data], capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        raise Failure(f"the desktop game failed ({out.returncode}): {out.stderr[-2000:]}")
    return stage_lines(out.stdout.splitlines())


def run_test(driver, url, desktop_game, screenshot_dir):
    driver.get(f"{url}?autoplay=1&levels={LEVELS}&seed={SEED}")
    first_frame_ms(driver)
    summary = wait_for("the bot to finish its stages",
                       lambda: next((l for l in page_log(driver) if l.startswith("autoplay:")), None), 900, driver)
    lines = stage_lines(page_log(driver))
    print(f"browser: {summary}")
    for line in lines:
        print(f"  {line}")
    if len(lines) != LEVELS:
        raise Failure(f"expected {LEVELS} stage lines, got {len(lines)}")

    png = driver.get_screenshot_as_png()
    if screenshot_dir:
        with open(os.path.join(screenshot_dir, "browser_main_screen_after_3_stages.png"), "wb") as f:
            f.write(png)
    variety = colour_variety(png)
    if variety < 16:
        raise Failure(f"the screenshot looks blank ({variety} distinct colours)")

    stage, gold = read_store(driver)
    print(f"stored before reload: stage {stage}, gold {gold}")
    if stage <= 1:
        raise Failure("the bot's stages left no progress in the store")
    driver.get(url)  # a plain visit, no bot
    first_frame_ms(driver)
    after = read_store(driver)
    print(f"stored after reload: stage {after[0]}, gold {after[1]}")
    if after != (stage, gold):
        raise Failure(f"progress did not survive the reload: {(stage, gold)} before, {after} after")
    missing = missing_page_files(driver, url)
    if missing:
        raise Failure("the page asked for files it does not have:\n  " + "\n  ".join(missing))

    desktop = desktop_stage_lines(desktop_game)
    if desktop != lines:
        raise Failure("the browser's stages differ from the desktop's for seed %d:\n  desktop: %s\n  browser: %s" %
                      (SEED, "\n           ".join(desktop), "\n           ".join(lines)))
    print(f"same {LEVELS} stages as the desktop game for seed {SEED}")


def start_house_ad_server(binary, origin, mode=None):
    args = [binary, "--port", str(HOUSE_AD_PORT), "--allow-origin", origin] + (["--mode", mode] if mode else [])
    server = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    while True:
        line = server.stdout.readline()
        if not line:
            server.wait()
            raise Failure(f"the house-ad server did not start (is port {HOUSE_AD_PORT} taken?): {''.join(lines)}")
        lines.append(line)
        if line.startswith("port "):
            return server


def house_ad_stats():
    with urllib.request.urlopen(f"http://127.0.0.1:{HOUSE_AD_PORT}/stats", timeout=10) as reply:
        return json.load(reply)


def run_house_ads(driver, url, server_binary):
    """The browser's HTTP client against a real server: a banner and its limits."""
    origin = url.rstrip("/")
    # mode, what the page's log must show (None: the banner's picture decoded), timeout
    cases = [
        (None, None, 60),
        ("big_text", "failed: reply larger than 1048576 bytes", 60),
        ("huge_image", "refused: 100000x100000 is larger than 2048x2048", 60),
        ("drip", "failed: slower than 100 bytes a second for 4 s", 60),
    ]
    for mode, expected, timeout in cases:
        server = start_house_ad_server(server_binary, origin, mode)
        try:
            driver.get(url)
            first_frame_ms(driver)
            if expected is None:
                wait_for("the banner's picture from the picture worker",
                         lambda: any(size > 8 for size in driver.execute_script("return aaPictureReplies")),
                         timeout, driver)
                stats = wait_for("the banner's impression call", lambda: (lambda s: s if s["impressions"] else None)(
                    house_ad_stats()), timeout, driver)
                print(f"house ads: banner picture decoded in the worker; server saw {stats['adRequests']} ad "
                      f"request(s), impressions {stats['impressions']}")
            else:
                line = wait_for(f"\"{expected}\" ({mode})",
                                lambda: next((l for l in page_log(driver) if expected in l), None), timeout, driver)
                print(f"house ads, {mode}: {line}")
        finally:
            server.terminate()
            server.wait()


def run_worker_failure(driver, url):
    """The picture worker's script missing, then a worker that never answers:
    the page says so once and decodes the pictures itself, so none waits for ever."""
    cases = [("a missing script", "'no-such-picture-worker.js'")]
    # Its wait (8 s of the page drawing) costs some 25 CPU-seconds: on request only.
    if os.environ.get("AA_BROWSER_TEST_SILENT_WORKER") == "1":
        cases.append(("a worker that never answers", "URL.createObjectURL(new Blob(['onmessage = function () {};']))"))
    for what, worker_url in cases:
        script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": f"window.aaPictureWorkerUrl = {worker_url};"})
        try:
            start = time.monotonic()
            driver.get(url)
            first_frame_ms(driver)
            line = wait_for(f"the picture worker's failure to be reported ({what})",
                            lambda: next((l for l in page_log(driver) if "picture worker" in l), None), 60, driver)
            decoded = wait_for("pictures decoded on the page instead",
                               lambda: driver.execute_script("return Module.aaPicturesDecodedOnPage || 0"), 60, driver)
            lines = [l for l in page_log(driver) if "picture worker" in l]
            if len(lines) != 1:
                raise Failure(f"expected one line on the picture worker, got {len(lines)}: {lines}")
            print(f"picture worker, {what}: \"{line}\"; {decoded} picture(s) decoded on the page after "
                  f"{time.monotonic() - start:.1f} s")
        finally:
            driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", script)
    driver.get("about:blank")  # no more frames drawn


def run_bench(driver, url, page):
    loads = []
    for _ in range(5):
        driver.get(url)
        loads.append(first_frame_ms(driver))
        driver.execute_script("indexedDB.deleteDatabase('/persistent')")
    driver.get(f"{url}?autoplay=1&levels={LEVELS}&seed={SEED}")
    first_frame_ms(driver)
    summary = wait_for("the bot to finish", lambda: next((l for l in page_log(driver) if l.startswith("autoplay:")),
                                                          None), 900, driver)
    m = re.search(r"game ([0-9.]+) s in ([0-9.]+) s wall", summary)
    files = ["index.html", "answer-arena.js", "answer-arena.wasm", "answer-arena.data", "picture-worker.js",
             "picture-worker.wasm"]
    sizes = {f: os.path.getsize(os.path.join(page, f)) for f in files}
    packed = {f: len(gzip.compress(open(os.path.join(page, f), "rb").read(), 9)) for f in files}
    print(f"page load to first frame ms: median {statistics.median(loads):.0f} (runs: "
          f"{', '.join(f'{x:.0f}' for x in loads)})")
    if m:
        print(f"autoplay: {float(m.group(1)) / float(m.group(2)):.2f} game seconds per wall second "
              f"({m.group(1)} s in {m.group(2)} s, {LEVELS} stages)")
    print(f".wasm: {sizes['answer-arena.wasm'] / 1e6:.2f} MB ({packed['answer-arena.wasm'] / 1e6:.2f} MB gzip)")
    print(f"download: {sum(sizes.values()) / 1e6:.2f} MB, {sum(packed.values()) / 1e6:.2f} MB gzip -9 "
          f"({', '.join(f'{f} {packed[f] / 1e6:.2f}' for f in files)})")


def main():
    mode, page, desktop_game = sys.argv[1:4]
    house_ad_server = sys.argv[4] if len(sys.argv) > 4 else None
    server, url = start_server(page)
    profile = tempfile.mkdtemp(prefix="aa-browser-")
    driver = None
    try:
        driver = open_browser(profile)
        if mode == "bench":
            run_bench(driver, url, page)
        else:
            run_test(driver, url, desktop_game, os.environ.get("AA_SCREENSHOT_DIR"))
            if not house_ad_server:
                raise Failure("no house-ad server given")
            run_house_ads(driver, url, house_ad_server)
            run_worker_failure(driver, url)
            print("browser test passed")
        return 0
    except Exception as e:  # a failure of any kind shows what the page said
        print(f"browser test FAILED: {e}", file=sys.stderr)
        if driver:
            try:
                print("--- printed by the game ---", file=sys.stderr)
                print("\n".join(page_log(driver)[-200:]), file=sys.stderr)
                print("--- browser console ---", file=sys.stderr)
                for entry in (console_seen + driver.get_log("browser"))[-200:]:
                    print(f"{entry['level']}: {entry['message']}", file=sys.stderr)
            except Exception as log_error:
                print(f"(the page's log could not be read: {log_error})", file=sys.stderr)
        # Again at the end, where a log cut to its last lines still shows it.
        print(f"browser test FAILED: {e}", file=sys.stderr)
        return 1
    finally:
        if driver:
            driver.quit()
        server.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
