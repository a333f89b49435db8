#!/usr/bin/python3
"""The desktop's screen reader (orca) as the desktop tests run it, saying into its log.

  orca_logged.py LOG PREFS    runs orca on the accessibility bus of the environment, with its
                              preferences in the folder PREFS, without a speech server (nothing
                              is sounded) and without braille or the echo of the keys typed; its
                              debug log goes to LOG a line at a time, so that a test reads each
                              utterance ("SPEECH OUTPUT: '...'") as soon as it is said.
                              A line "sync PID N" on its standard input is answered in the log
                              with "SYNC: N" once orca has dealt with every event the program of
                              process PID sent before it answered a call of orca's: what orca
                              says of them is logged before that line.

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
    # Only what it says, its answers and its warnings: at this level orca writes a line for every
    # event it queues and keeps, and under a flood of events the writing alone holds it up.
    println = debug.println

    def said_only(level, text="", timestamp=False):
        if level > debug.LEVEL_INFO or text.startswith(("SPEECH OUTPUT", "SYNC:", "ORCA:")):
            println(level, text, timestamp)

    debug.println = said_only

    def no_speech_server():
        debug.println(debug.LEVEL_INFO, "SPEECH: Not available", True)

    # What it would say is logged, never sounded.
    speech.init = no_speech_server
    start.otherOrcas = lambda: []
    start.setProcessName = lambda name: False

    answer_syncs(debug)
    sys.argv = ["orca", "--user-prefs", prefs, "--disable", "braille,key-echo"]
    return start.main()


def answer_syncs(debug):
    from gi.repository import GLib

    from atspi_reader import application

    def synced(n):
        debug.println(debug.LEVEL_INFO, "SYNC: %s" % n, True)
        return False

    def command(channel, condition):
        line = channel.readline()
        if not line:
            return False
        words = line.split()
        if len(words) == 3 and words[0] == "sync":
            # The program answers after the events it sent before: they are read in first, and
            # the low priority waits until orca has dealt with every event it has in hand.
            app = application(int(words[1]))
            try:
                app.clear_cache()
                app.get_attributes()
            except (GLib.GError, AttributeError):
                pass
            GLib.idle_add(synced, words[2], priority=GLib.PRIORITY_LOW)
        return True

    channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP,
                      command)


if __name__ == "__main__":
    sys.exit(main())
