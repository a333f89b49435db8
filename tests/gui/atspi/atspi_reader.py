#!/usr/bin/python3
"""What a screen reader reads of a running program, through the accessibility bus (AT-SPI).

  atspi_reader.py tree PID    one line per object of the program's accessible tree, depth first:
                              depth, role, name, states, the names of its labels (labelled-by),
                              the name of its top-level window, the text of an object with
                              a text interface that is no edit (a report page) or a table's
                              column headers (its cells are not listed), and its place on the
                              screen ("x,y,width,height", one object's own), each field
                              tab-separated, with tab, line end and backslash written as \\t, \\n
                              and \\\\.
  atspi_reader.py ready       "ready" once the accessibility bus and its registry answer (a
                              program that joins before the registry runs is never listed).
  atspi_reader.py events PID  "ready" once its listeners are registered, then one line per event
                              of the program as it comes: the event's type, the source's role and
                              name, the event's text (a name, a description, a message), its
                              detail, and for a table cell its row in the table. A line "sync" on
                              its standard input is answered "synced" once every event the
                              program sent before it answered a call of the reader's is listed.

The tests read these lines (tests/gui/ScreenReaderTest.cpp); the script decides nothing.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def clean(text):
    if text is None:
        return ""
    return str(text).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.GError:
            continue
    return None


def states(obj):
    names = []
    state = obj.get_state_set()
    for s in (Atspi.StateType.FOCUSABLE, Atspi.StateType.FOCUSED, Atspi.StateType.SHOWING,
              Atspi.StateType.VISIBLE, Atspi.StateType.ENABLED, Atspi.StateType.EDITABLE,
              Atspi.StateType.ACTIVE, Atspi.StateType.SELECTED, Atspi.StateType.CHECKED):
        if state.contains(s):
            names.append(Atspi.StateType(s).value_nick)
    return ",".join(names)


def labels(obj):
    out = []
    for rel in obj.get_relation_set() or []:
        if rel.get_relation_type() != Atspi.RelationType.LABELLED_BY:
            continue
        for i in range(rel.get_n_targets()):
            target = rel.get_target(i)
            out.append(target.get_name() if target is not None else "")
    return " | ".join(out)


def page_text(obj, role):
    if role in ("text", "password text", "entry", "spin button", "combo box"):
        return ""
    if "Text" not in obj.get_interfaces():
        return ""
    count = Atspi.Text.get_character_count(obj)
    return Atspi.Text.get_text(obj, 0, count) if count > 0 else ""


def place(obj):
    if "Component" not in obj.get_interfaces():
        return ""
    r = Atspi.Component.get_extents(obj, Atspi.CoordType.SCREEN)
    return "%d,%d,%d,%d" % (r.x, r.y, r.width, r.height)


def columns(obj):
    """A table's column headers, in order."""
    return " | ".join(Atspi.Table.get_column_description(obj, i) or ""
                      for i in range(Atspi.Table.get_n_columns(obj)))


def row_of(obj, role):
    """The row of a table cell in its table ("" for anything else)."""
    if role != "table cell":
        return ""
    parent = obj.get_parent()
    if parent is None or "Table" not in parent.get_interfaces():
        return ""
    return str(Atspi.Table.get_row_at_index(parent, obj.get_index_in_parent()))


def tree(pid):
    app = application(pid)
    if app is None:
        desktop = Atspi.get_desktop(0)
        seen = []
        for i in range(desktop.get_child_count()):
            other = desktop.get_child_at_index(i)
            try:
                seen.append("%s (%d)" % (other.get_name(), other.get_process_id()))
            except (GLib.GError, AttributeError) as e:
                seen.append(str(e))
        print("no application of process %d on the accessibility bus; it holds: %s"
              % (pid, ", ".join(seen) or "none"), file=sys.stderr)
        return 2

    def walk(obj, depth, window):
        try:
            role = obj.get_role_name()
            name = obj.get_name()
            if depth == 1:
                window = name
            table = role == "table" and "Table" in obj.get_interfaces()
            text = columns(obj) if table else page_text(obj, role)
            line = [str(depth), role, name, states(obj), labels(obj), window, text, place(obj)]
            print("\t".join(clean(f) for f in line))
            # A table's cells are many and say nothing of its naming: its headers stand for them.
            for i in range(0 if table else obj.get_child_count()):
                child = obj.get_child_at_index(i)
                if child is not None:
                    walk(child, depth + 1, window)
        except GLib.GError as e:
            print("\t".join([str(depth), "gone", clean(str(e)), "", "", window, "", ""]))

    walk(app, 0, "")
    sys.stdout.flush()
    return 0


EVENTS = (
    "object:state-changed:showing",
    "object:state-changed:focused",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:announcement",
    "object:text-changed:insert",
    "object:active-descendant-changed",
    "object:selection-changed",
    "window:activate",
    "focus:",
)


def events(pid):
    def heard(event):
        try:
            source = event.source
            if source is None or source.get_process_id() != pid:
                return
            data = event.any_data
            if isinstance(data, Atspi.Accessible):
                data = data.get_name()
            detail = ""
            if event.type.startswith("object:state-changed"):
                detail = str(event.detail1)
            role = source.get_role_name()
            line = [event.type, role, source.get_name(), clean(data), detail, row_of(source, role)]
            print("\t".join(clean(f) for f in line), flush=True)
        except GLib.GError as e:
            # The source went before the event was read (a grid's cell after its rows were read
            # again): said, so that a test sees the event was sent.
            print("\t".join([event.type, "gone", clean(str(e)), "", "", ""]), flush=True)

    def synced():
        print("synced", flush=True)
        return False

    def command(channel, condition):
        line = channel.readline()
        if not line:
            Atspi.event_quit()
            return False
        if line.strip() == "sync":
            # A call the program answers from its event loop, after what it did before: the
            # events it sent before the answer come first, and are listed before "synced".
            app = application(pid)
            try:
                app.clear_cache()
                app.get_attributes()
            except (GLib.GError, AttributeError):
                pass
            GLib.idle_add(synced)
        return True

    listener = Atspi.EventListener.new(heard)
    for name in EVENTS:
        listener.register(name)
    stdin = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(stdin, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP,
                      command)
    print("ready", flush=True)
    Atspi.event_main()
    return 0


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "ready":
        Atspi.get_desktop(0).get_child_count()
        print("ready", flush=True)
        return 0
    if len(sys.argv) != 3 or sys.argv[1] not in ("tree", "events"):
        print(__doc__, file=sys.stderr)
        return 2
    pid = int(sys.argv[2])
    return tree(pid) if sys.argv[1] == "tree" else events(pid)


if __name__ == "__main__":
    sys.exit(main())
