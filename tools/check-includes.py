#!/usr/bin/env python3
"""Checks that each folder of the program includes only what it may.

A folder says what its files may include in a file named INCLUDES, one rule a line:
"+prefix" allows and "-prefix" forbids every include that starts with the prefix (a folder
ending in "/", a file, or the start of a name). A folder's rules are its own file's and those of
every folder above it, so a new folder is held by its parent's rules from its first file. Of the
rules that match an include, the longest decides; on a tie the deeper folder's rule wins.

An include of the project's own code (its first folder is a top folder of the tree) that no rule
allows is refused; files of the same folder are always allowed. An include from outside the
project (the C++ library, Qt, libcdio...) is allowed unless a rule forbids it.

A folder with an INCLUDES file is a room. Two rooms whose own files allow each other (each has
a "+" rule reaching into the other) are refused: rooms include one way, so a cycle between them
cannot be allowed in the first place.

Usage: check-includes.py [ROOT]. Prints one line per refused include; exits 1 if there is any.
"""
import os
import re
import sys

RULES_FILE = "INCLUDES"
CHECKED = ("app", "player", "platform")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def read_rules(folder, depth):
    path = os.path.join(folder, RULES_FILE)
    if not os.path.isfile(path):
        return []
    rules = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and line[0] in "+-":
                rules.append((line[1:], line[0] == "+", depth))
    return rules


def rules_for(root, folder):
    rules, path, depth = [], root, 0
    rules += read_rules(path, depth)
    for part in folder.split("/"):
        path, depth = os.path.join(path, part), depth + 1
        rules += read_rules(path, depth)
    return rules


def allowed(include, folder, rules, project_tops):
    if os.path.dirname(include) == folder:
        return True
    matching = [r for r in rules if include.startswith(r[0])]
    if matching:
        return max(matching, key=lambda r: (len(r[0]), r[2]))[1]
    return include.split("/")[0] not in project_tops


def rooms_of(root):
    """Every folder with an INCLUDES file, by its path from the root."""
    rooms = []
    for top in CHECKED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            if RULES_FILE in filenames:
                rooms.append(os.path.relpath(dirpath, root))
    return rooms


def room_of(path, rooms):
    """The deepest room that holds `path` (a folder, a file or the start of a name)."""
    holding = [r for r in rooms if path.startswith(r + "/")]
    return max(holding, key=len) if holding else None


def inside(folder, other):
    return folder == other or folder.startswith(other + "/")


def mutual_allowances(root):
    """Pairs of rooms whose own rules allow each other, with one rule of each."""
    rooms = rooms_of(root)
    allows = {}
    for room in rooms:
        for prefix, allow, _ in read_rules(os.path.join(root, room), 0):
            target = room_of(prefix, rooms)
            if allow and target and not inside(room, target) and not inside(target, room):
                allows.setdefault(room, {}).setdefault(target, prefix)
    pairs = []
    for room in sorted(allows):
        for target, prefix in sorted(allows[room].items()):
            if room < target and room in allows.get(target, {}):
                pairs.append((room, prefix, target, allows[target][room]))
    return pairs


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    project_tops = {e for e in os.listdir(root) if os.path.isdir(os.path.join(root, e))}
    refused = 0
    for room, prefix, other, back in mutual_allowances(root):
        print(f"{room}/{RULES_FILE}: allows {prefix} and {other}/{RULES_FILE} allows {back} "
              f"back: two rooms may not include each other")
        refused += 1
    for top in CHECKED:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            folder = os.path.relpath(dirpath, root)
            rules = rules_for(root, folder)
            for name in sorted(filenames):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and not allowed(m.group(1), folder, rules, project_tops):
                            print(f"{path}:{number}: may not include {m.group(1)} "
                                  f"(see the INCLUDES files above {folder}/)")
                            refused += 1
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
