#!/usr/bin/env python3
"""Checks the shape rules that docs/DESIGN.md states of the source tree.

- Each area's CMakeLists.txt names exactly the areas whose headers it includes or whose QML
  module it imports (DEPS or PRIVATE_DEPS of vurn_area), and never an area above it in VURN_AREA_ORDER.
- QML asks for a route, never for a page file: no QML string names a .qml file or a qrc path.
- A page is resolved by the area that owns it: no C++ or QML of an area names a qrc:/Vurn/<Module>/
  path of another area's module (an area names its own pages' paths in its own resolver).
- Busy is the base's: nothing outside the ViewModel base calls beginTask().
- View models resume through Lifetime: no view model guards itself with a QPointer.
- A view model waits for its load through the base: none declares a loading() of its own (which
  would hide the base's loading(channel)), and none waits in a loop on loading().

Prints every breach with its place and exits 1 when there is one.
"""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
src = root / "src"
problems = []

# --- areas and their named dependencies ------------------------------------------------------
order_text = (root / "CMakeLists.txt").read_text()
order_match = re.search(r"set\(VURN_AREA_ORDER([^)]*)\)", order_text)
order = order_match.group(1).split() if order_match else []
areas = {p.parent.name for p in src.glob("*/CMakeLists.txt")}

named = {}
uri_area = {}
for area in areas:
    uri = re.search(r"URI\s+([\w.]+)", (src / area / "CMakeLists.txt").read_text())
    if uri:
        uri_area[uri.group(1)] = area
for area in areas:
    text = (src / area / "CMakeLists.txt").read_text()
    call = re.search(r"vurn_area\((.*?)\)\s*$", text, re.S | re.M)
    names = set(re.findall(r"\bvurn_(\w+)", call.group(1) if call else ""))
    named[area] = {n for n in names if n in areas and n != area}

header_area = {}
for area in areas:
    for header in (src / area).rglob("*.h"):
        header_area.setdefault(header.name, area)

for area in sorted(areas):
    used = {}
    for source in sorted((src / area).rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m:
                continue
            owner = header_area.get(Path(m.group(1)).name)
            if owner and owner != area:
                used.setdefault(owner, f"{source.relative_to(root)}:{number}")
    # A QML import of another area's module uses it as much as an include does.
    for qml in sorted((src / area).rglob("*.qml")):
        for number, line in enumerate(qml.read_text(errors="replace").splitlines(), 1):
            m = re.match(r"\s*import\s+([\w.]+)", line)
            owner = uri_area.get(m.group(1)) if m else None
            if owner and owner != area:
                used.setdefault(owner, f"{qml.relative_to(root)}:{number}")
    for other, where in sorted(used.items()):
        if other not in named[area]:
            problems.append(f"{where}: area '{area}' includes a header of '{other}' without naming vurn_{other}")
        if order and area in order and other in order and order.index(other) > order.index(area):
            problems.append(f"{where}: area '{area}' includes '{other}', which comes after it in VURN_AREA_ORDER")
    for other in sorted(named[area] - set(used)):
        problems.append(f"src/{area}/CMakeLists.txt: names vurn_{other} but includes none of its headers")

# --- screens ----------------------------------------------------------------------------------
page_name = re.compile(r'"[^"\n]*(qrc:/|\.qml")')
for qml in sorted(src.rglob("*.qml")):
    for number, line in enumerate(qml.read_text(errors="replace").splitlines(), 1):
        stripped = line.strip()
        if stripped.startswith("import ") or stripped.startswith("//"):
            continue
        if re.search(r'"[^"]*\.qml"|"qrc:/Vurn/[^"]*"', line):
            problems.append(f"{qml.relative_to(root)}:{number}: QML names a page file instead of asking for a route")

# An area names only its own module's pages; another area's page is asked for by its route.
module_area = {uri.split(".", 1)[1]: area for uri, area in uri_area.items() if uri.startswith("Vurn.")}
module_path = re.compile(r"qrc:/Vurn/(\w+)/")
for area in sorted(areas):
    for source in sorted((src / area).rglob("*")):
        if source.suffix not in (".h", ".cpp", ".qml"):
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            for m in module_path.finditer(line):
                owner = module_area.get(m.group(1))
                if owner != area:
                    problems.append(f"{source.relative_to(root)}:{number}: area '{area}' names a page of "
                                    f"'{owner or m.group(1)}' ({m.group(0)}) instead of opening its route")

base = {src / "ui" / "viewModel.h", src / "ui" / "viewModel.cpp"}
for source in sorted(src.rglob("*")):
    if source.suffix not in (".h", ".cpp") or source in base:
        continue
    text = source.read_text(errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        if re.search(r"\bbeginTask\s*\(", line):
            problems.append(f"{source.relative_to(root)}:{number}: busy counted by hand (beginTask)")

for header in sorted(src.rglob("*.h")):
    text = header.read_text(errors="replace")
    if not re.search(r":\s*public\s+ViewModel\b", text):
        continue
    pair = [header, header.with_suffix(".cpp")]
    for source in pair:
        if not source.exists():
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            # A pointer to an object the view model does not own is fine; a guard of itself is not.
            if re.search(r"\bQPointer\s*<[^>]*>\s*\w+\s*(\(\s*this\s*\)|\{\s*this\s*\}|=\s*this\b)", line):
                problems.append(f"{source.relative_to(root)}:{number}: a view model's file guards with QPointer instead of Lifetime")
            if source.suffix == ".h" and re.search(r"\bloading\s*\(\s*\)\s*const\b", line):
                problems.append(f"{source.relative_to(root)}:{number}: a view model's own loading() hides the base's")
            if re.search(r"\bwhile\s*\(\s*!?\s*loading\s*\(", line):
                problems.append(f"{source.relative_to(root)}:{number}: a view model waits for its load by hand")

for problem in problems:
    print(problem)
print(f"{len(problems)} breach(es) of the shape rules" if problems else "the shape rules hold")
sys.exit(1 if problems else 0)
