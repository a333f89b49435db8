#!/usr/bin/python3
"""The desktop's screen reader (orca) as the desktop tests run it, saying into its log.

  orca_logged.py LOG PREFS    runs orca on the accessibility bus of the environment, with its
                              preferences in the folder PREFS, without a speech server (nothing
                              is sounded) and without braille or the echo of the keys typed; its
                              debug log goes to LOG a line at a time, so that a test reads each
                              utterance ("SPEECH OUTPUT: '...'") as soon as it is said.

orca opens its debug file block-buffered and refuses to start beside another orca of the same
user; here each reader serves a bus of its own test, so another test's reader is no concern of
it. The tests read the log (tests/gui/harness/ScreenReader.h); the script decides nothing.
"""

import importlib.machinery
import importlib.util
import sys


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    log, prefs = sys.argv[1], sys.argv[2]

    loader = importlib.machinery.SourceFileLoader("orca_start", "/usr/bin/orca")
    spec = importlib.util.spec_from_loader("orca_start", loader)
    start = importlib.util.module_from_spec(spec)
    loader.exec_module(start)

    from orca import debug, speech

    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")

    def no_speech_server():
        debug.println(debug.LEVEL_INFO, "SPEECH: Not available", True)

    # What it would say is logged, never sounded.
    speech.init = no_speech_server
    start.otherOrcas = lambda: []
    start.setProcessName = lambda name: False

    sys.argv = ["orca", "--user-prefs", prefs, "--disable", "braille,key-echo"]
    return start.main()


if __name__ == "__main__":
    sys.exit(main())
