#!/usr/bin/env python3
"""Plays a video file to its end in headless Chromium and prints what the
page saw: "ended <duration> <width>x<height> <frames>", or what went wrong.
Usage: browser_plays.py FILE"""
import json
import os
import subprocess
import sys
import tempfile

PAGE = """<!DOCTYPE html><video id="v" muted src="%s"></video><script>
window.result = new Promise(done => {
  const v = document.getElementById('v');
  v.addEventListener('error', () => done('error ' + (v.error && v.error.code)));
  v.addEventListener('ended', () => done('ended ' + v.duration.toFixed(2) + ' ' + v.videoWidth + 'x' +
      v.videoHeight + ' ' + v.getVideoPlaybackQuality().totalVideoFrames));
  v.play().catch(e => done('play refused ' + e));
});
</script>"""


# The page's answer once it has one, or why there is none, within 60 s.
WAIT = """(async () => {
  const later = ms => new Promise(r => setTimeout(r, ms));
  for (let i = 0; i < 300 && !window.result; ++i) await later(100);
  if (!window.result) return 'the page did not load';
  return Promise.race([window.result, later(30000).then(() => 'timed out')]);
})()"""


def main():
    video = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "page.html")
        with open(page, "w") as f:
            f.write(PAGE % ("file://" + video))
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        # The DevTools protocol over fds 3 and 4: JSON messages ended by NUL.
        browser = subprocess.Popen(
            ["chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--autoplay-policy=no-user-gesture-required", "--allow-file-access-from-files",
             "--user-data-dir=" + os.path.join(folder, "profile"), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=lambda: (os.dup2(to_browser_r, 3), os.dup2(from_browser_w, 4)))
        os.close(to_browser_r)
        os.close(from_browser_w)
        incoming = b""
        counter = 0

        def call(method, params=None, session=None):
            nonlocal incoming, counter
            counter += 1
            message = {"id": counter, "method": method, "params": params or {}}
            if session:
                message["sessionId"] = session
            os.write(to_browser_w, json.dumps(message).encode() + b"\0")
            while True:
                while b"\0" not in incoming:
                    chunk = os.read(from_browser_r, 65536)
                    if not chunk:
                        raise SystemExit("the browser ended")
                    incoming += chunk
                raw, incoming = incoming.split(b"\0", 1)
                answer = json.loads(raw)
                if answer.get("id") == counter:
                    return answer

        try:
            targets = call("Target.getTargets")["result"]["targetInfos"]
            page_target = next(t for t in targets if t["type"] == "page")
            session = call("Target.attachToTarget", {"targetId": page_target["targetId"], "flatten": True})
            session = session["result"]["sessionId"]
            call("Page.navigate", {"url": "file://" + page}, session)
            answer = call("Runtime.evaluate", {"expression": WAIT, "awaitPromise": True, "returnByValue": True}, session)
            print(answer.get("result", {}).get("result", {}).get("value", answer))
        finally:
            browser.kill()
            browser.wait()


main()
