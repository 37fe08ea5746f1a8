#!/usr/bin/env python3
"""The layer check of the build (ctest: layer_check).

Reads the library graph that CMake writes at configure time
(cmake/LayerGraph.cmake) and the sources of the tree, and fails on
  - a cycle between targets,
  - a link of a library against the layer order below,
  - a library that is not in the order (add it where it belongs),
  - a model library (a name without _ui) that reaches Qt Widgets,
  - the simulated PLC (tools/plcsim, its tests included) reaching an editor
    library (the link protocol and its hex unit live in protocol/),
  - an include from a library's source of a header that belongs to a higher
    library, a source under editor/, platform/ or protocol/ that no library
    lists, and a satellite's source including a header of editor/,
  - a library of the stack or a satellite that compiles a source of a
    tests/ folder or includes a header from one (test doubles and test
    helpers live in the test-support libraries, SUPPORT below),
  - with --build: a symbol that a built library of the stack uses and only
    higher libraries define (an upward call that no include shows, e.g.
    through a declaration the Editor context brings along).

The order is the one of docs/ARCHITECTURE.md. Libraries of a later subsystem
take their place in it when their folder is added.
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
from collections import defaultdict

# Model libraries, bottom to top. No Qt Widgets.
MODEL_ORDER = [
    "platform", "platform_serial", "platform_events", "platform_com", "platform_dde",
    "core_hex", "comm_protocol", "protocol_serial",
    "editor_core", "editor_instructions", "editor_translate", "editor_files",
    "editor_ladderview", "editor_editing", "editor_mainwindow", "editor_comm",
    "editor_entry",
    # Later subsystems, in their order of building.
    "editor_monitor", "editor_plcsettings", "editor_memory", "editor_crossref",
    "editor_sfc", "editor_print", "editor_chart",
]

# Window libraries sit above every model library, in the same folder order,
# with the main window (which creates the others) on top.
UI_ORDER = [
    "platform_ui",
    # The toolbar pictures' drawings (Qt Gui), which the build draws into
    # editor_core_ui (editor/core/CMakeLists.txt).
    "editor_core_pictures",
    "editor_core_ui", "editor_instructions_ui", "editor_translate_ui", "editor_files_ui",
    "editor_ladderview_ui", "editor_editing_ui", "editor_comm_ui", "editor_entry_ui",
    "editor_monitor_ui", "editor_plcsettings_ui", "editor_memory_ui", "editor_crossref_ui",
    "editor_sfc_ui", "editor_print_ui", "editor_chart_ui",
    "editor_mainwindow_ui",
]

ORDER = MODEL_ORDER + UI_ORDER
RANK = {name: i for i, name in enumerate(ORDER)}

# Libraries outside the stack: helpers of tests and benchmarks and the
# simulated PLC. No library of the stack may link them.
SUPPORT = {"ladder_picture", "plcsim_core", "plcsim_fixture", "tcp_link_port", "bench_run", "bench_main",
           "bench_qcore_main", "bench_case", "platform_test_doubles", "print_recording_target"}

# What the simulated PLC may reach of the editor's folders: nothing (the link
# protocol it speaks is protocol/).
PLCSIM_ALLOWED = set()

# Satellite libraries outside the editor stack (like the simulated PLC): no
# library of the stack may link them, and each may reach only these.
SATELLITES = {
    "halvard": {"comm_protocol", "protocol_serial", "core_hex", "platform", "platform_serial", "platform_com"},
    "pellow": {"platform", "platform_dde"},
    "carrowby_core": {"comm_protocol", "protocol_serial", "core_hex", "platform", "platform_serial"},
    "bridge_core": {"comm_protocol", "core_hex", "platform", "platform_serial"},
    "bridge_ui": {"bridge_core", "comm_protocol", "core_hex", "platform", "platform_serial", "platform_events",
                  "platform_ui"},
    "quillet_ui": {"platform", "platform_com", "platform_ui"},
    "dunmark_model": {"pellow", "platform_com", "core_hex", "platform", "platform_dde"},
    "dunmark_ui": {"dunmark_model", "pellow", "platform_com", "core_hex", "platform", "platform_dde",
                   "platform_serial", "platform_ui"},
}

WIDGETS = "Qt6::Widgets"
CONTEXT_HEADER = "editor/core/editor.h"
# The one file that constructs the context and so sees every state header.
CONTEXT_SOURCE = "editor/core/editor.cpp"
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}


def clean_link(item):
    m = re.fullmatch(r"\$<LINK_ONLY:(.*)>", item)
    if m:
        item = m.group(1)
    if item.startswith("$<"):
        return None
    return item


def read_graph(path):
    targets = {}  # name -> (type, source dir)
    sources = defaultdict(list)
    links = defaultdict(set)
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if parts[0] == "target":
                targets[parts[1]] = (parts[2], parts[3])
            elif parts[0] == "source":
                sources[parts[1]].append(parts[2])
            elif parts[0] == "link":
                item = clean_link(parts[2])
                if item:
                    links[parts[1]].add(item)
    return targets, sources, links


def closure(start, links, targets):
    seen = set()
    stack = [start]
    while stack:
        t = stack.pop()
        for d in links.get(t, ()):
            if d not in seen:
                seen.add(d)
                if d in targets:
                    stack.append(d)
    return seen


def find_cycles(targets, links):
    """Strongly connected components of more than one target (or a self link)."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    result = []
    counter = [0]

    def visit(v):
        # Iterative Tarjan, so a deep graph cannot exhaust the recursion limit.
        work = [(v, iter(sorted(d for d in links.get(v, ()) if d in targets)))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            node, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(d for d in links.get(w, ()) if d in targets))))
                    advanced = True
                    break
                if w in on_stack:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    comp.append(w)
                    if w == node:
                        break
                if len(comp) > 1 or node in links.get(node, ()):
                    result.append(sorted(comp))

    for v in sorted(targets):
        if v not in index:
            visit(v)
    return result


def is_library(targets, name):
    return name in targets and targets[name][0] in LIBRARY_TYPES


def check_links(targets, links, source_root, errors, report):
    libraries = [t for t in targets if is_library(targets, t)]

    for comp in find_cycles(targets, links):
        errors.append("cycle between targets: " + " <-> ".join(comp))

    for lib in sorted(libraries):
        if lib in SATELLITES:
            reach = closure(lib, links, targets)
            bad = sorted(d for d in reach if is_library(targets, d) and d not in SATELLITES[lib])
            if bad:
                errors.append(f"satellite {lib} reaches libraries outside its allowance: {', '.join(bad)}")
            # A satellite's window library (named _ui, like the stack's) may.
            if WIDGETS in reach and not lib.endswith("_ui"):
                errors.append(f"satellite {lib} reaches {WIDGETS}")
            continue
        if lib not in RANK and lib not in SUPPORT:
            errors.append(f"library {lib} is not in the layer order (cmake/check_layers.py, docs/ARCHITECTURE.md)")
            continue
        for dep in sorted(links.get(lib, ())):
            if dep in SUPPORT and lib in RANK:
                errors.append(f"{lib} links the test/tool helper {dep}")
            if dep in SATELLITES and lib in RANK:
                errors.append(f"{lib} links the satellite {dep}")
            if lib in RANK and dep in RANK and RANK[dep] >= RANK[lib]:
                errors.append(f"{lib} links {dep}, which is not below it in the layer order")
            if lib in RANK and is_library(targets, dep) and dep not in RANK and dep not in SUPPORT:
                errors.append(f"{lib} links {dep}, which is not in the layer order")
        if not lib.endswith("_ui"):
            reach = closure(lib, links, targets)
            if WIDGETS in reach:
                path = widget_path(lib, links, targets)
                errors.append(f"model library {lib} reaches {WIDGETS}: " + " -> ".join(path))

    plcsim_dir = os.path.join(source_root, "tools", "plcsim")
    editor_dir = os.path.join(source_root, "editor")
    for t, (ttype, tdir) in sorted(targets.items()):
        if ttype == "IMPORTED" or not is_under(tdir, plcsim_dir):
            continue
        reach = closure(t, links, targets)
        editor_libs = sorted(d for d in reach if d in targets and is_under(targets[d][1], editor_dir))
        bad = [d for d in editor_libs if d not in PLCSIM_ALLOWED]
        if bad:
            errors.append(f"{t} (simulated PLC) reaches editor libraries: {', '.join(bad)}")
        if t == "plcsim":
            report.append("plcsim reaches: " + ", ".join(sorted(d for d in reach if d in targets)))


def widget_path(start, links, targets):
    prev = {start: None}
    queue = [start]
    while queue:
        t = queue.pop(0)
        if t == WIDGETS:
            path = []
            while t is not None:
                path.append(t)
                t = prev[t]
            return list(reversed(path))
        for d in sorted(links.get(t, ())):
            if d not in prev:
                prev[d] = t
                if d in targets or d == WIDGETS:
                    queue.append(d)
    return [start, "...", WIDGETS]


def is_under(path, folder):
    path = os.path.normpath(path)
    folder = os.path.normpath(folder)
    return path == folder or path.startswith(folder + os.sep)


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def check_includes(targets, sources, source_root, errors):
    owner = {}
    for t, files in sources.items():
        if t not in RANK:
            continue
        tdir = targets[t][1]
        for s in files:
            if not s.endswith((".h", ".cpp")):
                continue
            path = os.path.normpath(s if os.path.isabs(s) else os.path.join(tdir, s))
            rel = os.path.relpath(path, source_root)
            if rel in owner and owner[rel] != t:
                errors.append(f"{rel} is listed by both {owner[rel]} and {t}")
            owner[rel] = t

    # Every source of the editor, the platform and the protocol is compiled by
    # one library (tests and benchmarks aside). A header no library lists
    # belongs to its folder's model library.
    for top in ("editor", "platform", "protocol"):
        for d, subdirs, files in os.walk(os.path.join(source_root, top)):
            subdirs[:] = [s for s in subdirs if s not in ("tests", "bench")]
            for f in files:
                rel = os.path.relpath(os.path.join(d, f), source_root)
                if rel in owner:
                    continue
                if f.endswith(".cpp"):
                    errors.append(f"{rel} belongs to no library (list it in its folder's CMakeLists.txt)")
                elif f.endswith(".h"):
                    parts = rel.split(os.sep)
                    folder_lib = {"platform": "platform", "protocol": "comm_protocol"}.get(
                        parts[0], f"editor_{parts[1]}" if len(parts) > 2 else "")
                    if folder_lib in RANK:
                        owner[rel] = folder_lib

    # The Editor context (its constructor) includes the state struct of every
    # subsystem; any other file includes a state header like any header, so
    # state that a lower layer reads lives in a lower layer's state.
    for rel, lib in sorted(owner.items()):
        if rel in (CONTEXT_HEADER, CONTEXT_SOURCE):
            continue
        path = os.path.join(source_root, rel)
        for n, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(1)
            inc_lib = owner.get(os.path.normpath(inc))
            if inc_lib is None or inc_lib == lib:
                continue
            if RANK[inc_lib] > RANK[lib]:
                errors.append(f"{rel}:{n} ({lib}) includes {inc} of {inc_lib}, a higher layer")


def code_files(targets, sources, names):
    """(library, path) of each header and source the libraries list."""
    for t in sorted(names):
        if t not in targets:
            continue
        tdir = targets[t][1]
        for s in sources.get(t, ()):
            if s.endswith((".h", ".cpp")):
                yield t, os.path.normpath(s if os.path.isabs(s) else os.path.join(tdir, s))


def includes_of(path):
    """(line number, included path) of each quoted include of a file."""
    for n, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
        m = INCLUDE.match(line)
        if m:
            yield n, m.group(1)


def check_satellite_includes(targets, sources, errors):
    """A satellite speaks the link protocol of protocol/, never the editor's headers."""
    for t, path in code_files(targets, sources, SATELLITES):
        for n, inc in includes_of(path):
            if inc.startswith("editor/"):
                errors.append(f"{path}:{n} (satellite {t}) includes {inc} of the editor")


def check_test_support(targets, sources, errors):
    """The programs' libraries hold only what the programs run."""
    for t, path in code_files(targets, sources, set(RANK) | set(SATELLITES)):
        if "tests" in path.split(os.sep):
            errors.append(f"{t} compiles {path}, a source of a tests/ folder")
            continue
        for n, inc in includes_of(path):
            if "tests" in inc.split("/"):
                errors.append(f"{path}:{n} ({t}) includes {inc}, a test helper")


def archive_symbols(path):
    """(defined, undefined) external symbols of a static library, as mangled
    names (one nm run; names are demangled only for the report)."""
    out = subprocess.run(["nm", "-g", path], capture_output=True, text=True, check=True).stdout
    defined = set()
    undefined = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "TDBRVW":
            defined.add(parts[2])
        elif len(parts) == 2 and parts[0] == "U":
            undefined.add(parts[1])
    return defined, undefined


def demangled(symbols):
    """The readable names of mangled symbols, in the same order."""
    if not symbols:
        return []
    try:
        out = subprocess.run(["c++filt"], input="\n".join(symbols) + "\n", capture_output=True, text=True,
                             check=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return list(symbols)
    return out if len(out) == len(symbols) else list(symbols)


def check_symbols(targets, source_root, build_root, errors, report):
    archives = {}
    for t in ORDER:
        if t not in targets or targets[t][0] != "STATIC_LIBRARY":
            continue
        rel = os.path.relpath(targets[t][1], source_root)
        path = os.path.join(build_root, rel, f"lib{t}.a")
        if os.path.exists(path):
            archives[t] = path
    if not archives:
        report.append("symbol check: no library built yet")
        return
    defined = {}
    undefined = {}
    # nm is the bulk of the check's time: an archive is read only when it
    # changed since the last run (its size and time kept beside the symbols
    # in the build folder), and the changed ones side by side.
    cache_path = os.path.join(build_root, "layer_check_symbols.json")
    try:
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
    except (OSError, ValueError):
        cache = {}

    def stamp(path):
        st = os.stat(path)
        return [st.st_size, st.st_mtime_ns]

    read = {}
    stale = {}
    for t, path in archives.items():
        entry = cache.get(t)
        if entry and entry.get("path") == path and entry.get("stamp") == stamp(path):
            read[t] = (set(entry["defined"]), set(entry["undefined"]))
        else:
            stale[t] = path
    if stale:
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, len(stale))) as pool:
            read.update(zip(stale, pool.map(archive_symbols, stale.values())))
        cache = {t: {"path": archives[t], "stamp": stamp(archives[t]), "defined": sorted(read[t][0]),
                     "undefined": sorted(read[t][1])} for t in archives}
        try:
            with open(cache_path + ".tmp", "w", encoding="utf-8") as f:
                json.dump(cache, f)
            os.replace(cache_path + ".tmp", cache_path)
        except OSError:
            pass
    for t in archives:
        d, u = read[t]
        undefined[t] = u
        for sym in d:
            defined.setdefault(sym, set()).add(t)
    for t in archives:
        upward = defaultdict(list)
        for sym in sorted(undefined[t]):
            owners = defined.get(sym)
            if not owners or t in owners:
                continue
            if all(RANK[o] > RANK[t] for o in owners):
                upward[min(owners, key=lambda o: RANK[o])].append(sym)
        for owner, syms in sorted(upward.items()):
            syms = sorted(demangled(syms))
            shown = "; ".join(syms[:3]) + (f" (+{len(syms) - 3} more)" if len(syms) > 3 else "")
            errors.append(f"{t} calls up into {owner}: {shown}")
    report.append(f"symbol check: {len(archives)} libraries, {len(stale)} read anew")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--graph", required=True, help="layer_graph.txt of the build folder")
    ap.add_argument("--source", required=True, help="the source tree")
    ap.add_argument("--build", help="the build folder: also read the built libraries' symbols")
    args = ap.parse_args()
    source_root = os.path.abspath(args.source)

    targets, sources, links = read_graph(args.graph)
    errors = []
    report = []
    check_links(targets, links, source_root, errors, report)
    check_includes(targets, sources, source_root, errors)
    check_satellite_includes(targets, sources, errors)
    check_test_support(targets, sources, errors)
    if args.build:
        check_symbols(targets, source_root, os.path.abspath(args.build), errors, report)

    present = [t for t in ORDER if t in targets]
    print("layer order of this build (bottom to top):")
    for t in present:
        below = sorted((d for d in links.get(t, ()) if d in RANK), key=lambda d: RANK[d])
        print(f"  {t:24} -> {', '.join(below) if below else '-'}")
    for line in report:
        print(line)
    if errors:
        print(f"\n{len(errors)} layer violation(s):")
        for e in errors:
            print("  " + e)
        return 1
    print("\nno layer violation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
