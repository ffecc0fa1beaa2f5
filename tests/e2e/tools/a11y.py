#!/usr/bin/python3
"""Looks at the player as a screen reader does: through the desktop's accessibility bus
(AT-SPI), with Debian's pyatspi (python3-pyatspi, for the system's own Python).

    a11y.py tree        prints the player's accessibility tree, one node a line: role, name,
                        states, and a label's text or a button's actions
    a11y.py check       checks that tree: a frame named by the window's caption holding, in
                        this order, the two display labels each after its title (the title
                        labels it, over the bus's relations), the five picture buttons and the
                        two push buttons, each with its role, name, state, text or action, and
                        nothing else; prints what is wrong and exits 1 otherwise
    a11y.py press NAME  runs the press action of the push button NAME
    a11y.py text NAME   prints the text of the label NAME
    a11y.py watch SECONDS
                        prints, for SECONDS, each text-changed event of a label as
                        "NAME<tab>INSERTED<tab>TEXT": the text the event brought, then the
                        label's text read back at once
"""
import sys
import time

import pyatspi
from gi.repository import GLib

APPLICATION = "rizur-player"
WINDOW = "Duvor Dored"
# The display's labels, each after the title that labels it.
LABELS = [("Track Number:", "Track Number"), ("Track Time:", "Track Time")]
PICTURE_BUTTONS = ["PLAY", "PAWS", "STOP", "PREV", "NEXT"]
PUSH_BUTTONS = ["DOD Entertainment", "Quit"]


def application():
    """The player's application node; waits up to 10 s for it to join the bus."""
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APPLICATION:
                return app
        time.sleep(0.1)
    sys.exit("the player is not on the accessibility bus")


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def states(node):
    return sorted(pyatspi.stateToString(s) for s in node.getState().getStates())


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def describe(node):
    line = "[%s] %r %s" % (node.getRoleName(), node.name, ",".join(states(node)))
    text = text_of(node)
    if text is not None:
        line += " text=%r" % text
    actions = actions_of(node)
    if actions:
        line += " actions=%s" % ",".join(actions)
    return line


def tree(node=None, depth=0):
    node = node or application()
    print("  " * depth + describe(node))
    for child in children(node):
        tree(child, depth + 1)


def window():
    frames = [c for c in children(application()) if c.getRoleName() == "frame" and c.name == WINDOW]
    if len(frames) != 1:
        sys.exit("no single frame named %r" % WINDOW)
    return frames[0]


def find(role, name):
    found = [c for c in children(window()) if c.getRoleName() == role and c.name == name]
    if len(found) != 1:
        sys.exit("no single %s named %r" % (role, name))
    return found[0]


def check():
    problems = []
    nodes = children(window())
    expected = ([("label", n) for pair in LABELS for n in pair] +
                [("push button", n) for n in PICTURE_BUTTONS] +
                [("push button", n) for n in PUSH_BUTTONS])
    got = [(c.getRoleName(), c.name) for c in nodes]
    if got != expected:
        problems.append("the window holds %s, expected %s" % (got, expected))
    for node in nodes:
        s, what = states(node), "%s %r" % (node.getRoleName(), node.name)
        for wanted in ("enabled", "sensitive", "showing", "visible"):
            if wanted not in s:
                problems.append("%s is not %s" % (what, wanted))
        if node.name in PUSH_BUTTONS:
            if "focusable" not in s:
                problems.append("%s cannot take the focus" % what)
        elif "focusable" in s or "focused" in s:
            problems.append("%s takes the focus: %s" % (what, s))
        if node.getRoleName() == "push button" and "Press" not in actions_of(node):
            problems.append("%s has no press action" % what)
        if node.getRoleName() == "label" and text_of(node) is None:
            problems.append("%s has no text" % what)
        if node.childCount:
            problems.append("%s has children" % what)
        extent = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if extent.width <= 0 or extent.height <= 0:
            problems.append("%s has no area" % what)
    named = {c.name: c for c in nodes}
    for title, value in LABELS:
        if title not in named or value not in named:
            continue
        for node, kind, other in ((named[value], pyatspi.RELATION_LABELLED_BY, title),
                                  (named[title], pyatspi.RELATION_LABEL_FOR, value)):
            related = related_names(node, kind)
            if related != [other]:
                problems.append("%r is %s %s, expected %r" % (node.name, kind, related, other))
    if problems:
        sys.exit("\n".join(problems))


def related_names(node, kind):
    """The names of the nodes that `node` has the relation `kind` to."""
    return [r.getTarget(i).name for r in node.getRelationSet() if r.getRelationType() == kind
            for i in range(r.getNTargets())]


def press(name):
    button = find("push button", name)
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            if not action.doAction(i):
                sys.exit("the press of %r was refused" % name)
            return
    sys.exit("%r has no press action" % name)


def watch(seconds):
    application()  # the player is there before listening starts

    def on_text(event):
        source = event.source
        if source is None or source.getRoleName() != "label":
            return
        print("%s\t%s\t%s" % (source.name, event.any_data, text_of(source)), flush=True)

    pyatspi.Registry.registerEventListener(on_text, "object:text-changed:insert")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "tree" and len(argv) == 2:
        tree()
    elif command == "check" and len(argv) == 2:
        check()
    elif command == "press" and len(argv) == 3:
        press(argv[2])
    elif command == "text" and len(argv) == 3:
        print(text_of(find("label", argv[2])))
    elif command == "watch" and len(argv) == 3:
        watch(float(argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
