#!/usr/bin/env python3
"""Reads the dead-code pass of a build configured with -DKELVO_LINK_PASS=ON
(cmake/LinkPass.cmake, run by scripts/linkpass).

Each program and shared library of the pass was linked with its libraries
whole and with the linker's section collection on; beside it lies
<file>.gc, the linker's list of the sections it removed. A function of the
tree is dead when every program and library that links it removed it: it is
in some list and in no linked file's symbol table. The variants of one
function (the constructors and destructors the compiler emits twice) count
as one function, alive when one of them is.

Functions of Qt, the standard library and the compiler are not the tree's
and are left out by name. Prints the dead functions, one a line, sorted;
exit status 1 when there is one.
"""

import argparse
import os
import re
import subprocess
import sys

# The programs and libraries of the pass, as its build lists them
# (cmake/LinkPass.cmake writes one path a line).
OUTPUTS_FILE = "linkpass_outputs.txt"

REMOVED = re.compile(r"removing unused section '(\.text\.[^']+)' in file '([^']+)'")
TEXT_PREFIXES = (".text.unlikely.", ".text.startup.", ".text.hot.", ".text.exit.", ".text.")
FOREIGN_SCOPE = re.compile(
    r"^(std|__gnu_cxx|__cxxabiv1|__cxx11|Qt\w*|Q[A-Z]\w*|q[A-Z_]\w*|qt_\w*|qHash\w*|"
    r"testing|benchmark|_\w*|q\w+)$")
SKIPPED_PREFIXES = ("non-virtual thunk to ", "virtual thunk to ", "typeinfo ", "vtable ",
                    "construction vtable ", "VTT ", "guard variable ", "TLS ")


def section_symbol(section):
    # A section of a group (an inline function) is named with its group:
    # ".text._Z3fooi[_Z3fooi]".
    section = section.split("[", 1)[0]
    for prefix in TEXT_PREFIXES:
        if section.startswith(prefix):
            return section[len(prefix):]
    return None


def demangle(names):
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                         check=True).stdout.split("\n")
    return dict(zip(names, out))


def split_top(text, sep):
    """Splits text at sep outside <>, () and []."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(text):
        c = text[i]
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        elif depth == 0 and text.startswith(sep, i):
            parts.append(text[start:i])
            i += len(sep)
            start = i
            continue
        i += 1
    parts.append(text[start:])
    return parts


BUILTIN = {"void", "bool", "char", "short", "int", "long", "unsigned", "signed", "float", "double",
           "auto", "decltype", "wchar_t", "char8_t", "char16_t", "char32_t"}
# What moc and Qt's macros declare in a class of the tree.
MACRO_MEMBERS = re.compile(r"::(tr|trUtf8|qt_check_for_QGADGET_macro|qt_metacast|qt_metacall|qt_static_metacall|"
                           r"metaObject|staticMetaObject)\(")
SPECIAL_MEMBER = re.compile(r"(^|::)(~?)(\w+)(<.*>)?::(~?)\3\(|::operator=\(")


def function_name(demangled):
    """The qualified name of a demangled function and its argument list,
    without the return type a template function's name carries. The argument
    list is the last one: a local class's function is named after the
    function around it, "f(int)::Block::Block()"."""
    text = re.sub(r"(\s*(const|volatile|&|&&|noexcept|\[abi:\w+\]))+$", "", demangled)
    if not text.endswith(")"):
        return demangled, ""
    depth = 0
    for i in range(len(text) - 1, -1, -1):
        c = text[i]
        if c in ")>":
            depth += 1
        elif c in "(<":
            depth -= 1
            if depth == 0 and c == "(":
                head = text[:i]
                break
    else:
        return demangled, ""
    # "ns::C::operator bool", "T ns::operator@<int>": the name ends at
    # "operator", whatever follows it.
    at = head.rfind("operator")
    prefix = head[:at] if at >= 0 else head
    words = split_top(prefix if at >= 0 else prefix.rstrip(), " ")
    name = words[-1] + (head[at:] if at >= 0 else "")
    return name.strip(), text[i:]


def root_of(type_text):
    """The first name of a type or scope: "QString const&" -> "QString"."""
    t = re.sub(r"\b(const|volatile)\b", "", type_text).strip()
    if t.startswith("(anonymous namespace)"):
        return "(anonymous namespace)"
    m = re.match(r"[A-Za-z_]\w*", t)
    return m.group(0) if m else ""


def is_foreign_root(root):
    return not root or root.startswith("decltype") or root in BUILTIN or bool(FOREIGN_SCOPE.match(root))


# Free functions of the C library and Qt that take no type of theirs.
FOREIGN_FREE = {"iscanonical", "issignaling", "begin", "end", "swap", "operator new", "operator new[]",
                "operator delete", "operator delete[]"}
OPERATOR_TOKEN = re.compile(r"operator\s*(<<=|>>=|<=>|<<|>>|<=|>=|->\*|->|<|>|\(\)|\[\])")


def is_ours(demangled, grouped):
    if demangled.startswith(SKIPPED_PREFIXES) or "{lambda(" in demangled or "{unnamed type#" in demangled:
        return False
    # "operator<<" and "operator()" read as names, not as brackets.
    demangled = OPERATOR_TOKEN.sub("operator@", demangled)
    if MACRO_MEMBERS.search(demangled):
        return False
    # The constructors, destructors and assignments the compiler writes for a
    # class (inline, in a group) are not the tree's own functions.
    if grouped and SPECIAL_MEMBER.search(demangled.split("(")[0] + "("):
        return False
    name, args = function_name(demangled)
    parts = split_top(name, "::")
    # The constructors and destructors the compiler writes for a class of a
    # source file or of a function.
    if len(parts) >= 2 and SPECIAL_MEMBER.search("::".join(parts[-2:]) + "(") and (
            "(anonymous namespace)" in name or ")::" in name):
        return False
    scope = root_of(parts[0])
    if len(parts) == 1 and (name in FOREIGN_FREE or scope.startswith("operator")):
        # A free operator is the tree's when one of its operands is.
        if name in FOREIGN_FREE and not name.startswith("operator"):
            return False
        inner = args[1:args.rfind(")")] if args.startswith("(") else args
        return any(not is_foreign_root(root_of(a)) for a in split_top(inner, ","))
    return not is_foreign_root(scope)


def defined_symbols(path):
    out = subprocess.run(["nm", "--defined-only", path], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[1] in "TtWwiu":
            names.add(fields[2])
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, help="the build folder of the pass")
    parser.add_argument("--where", action="store_true",
                        help="also name the programs and libraries that dropped each function")
    parser.add_argument("--seams", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cmake",
                                                        "linkpass", "seams.txt"),
                        help="the functions kept without a caller, with their reasons")
    args = parser.parse_args()
    seams = {}
    with open(args.seams, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, _, reason = line.rstrip("\n").partition(" -- ")
                seams[name.strip()] = reason.strip()

    kept = set()
    removed = {}  # mangled name -> set of outputs that dropped it
    grouped = set()  # names whose sections are in a group (inline, template)
    listed = os.path.join(args.build, OUTPUTS_FILE)
    if not os.path.isfile(listed):
        print(f"linkpass: {listed} is missing: the build was not configured for the pass", file=sys.stderr)
        return 2
    with open(listed, encoding="utf-8") as f:
        outputs = [line.strip() for line in f if line.strip()]
    if not outputs:
        print(f"linkpass: {listed} names no program", file=sys.stderr)
        return 2
    for path in outputs:
        rel = os.path.relpath(path, args.build)
        if not os.path.isfile(path) or not os.path.isfile(path + ".gc"):
            print(f"linkpass: {rel} was not linked by the pass", file=sys.stderr)
            return 2
        kept |= defined_symbols(path)
        with open(path + ".gc", encoding="utf-8", errors="replace") as f:
            for line in f:
                m = REMOVED.search(line)
                if not m or m.group(2).startswith("/"):
                    continue
                symbol = section_symbol(m.group(1))
                if symbol:
                    removed.setdefault(symbol, set()).add(os.path.basename(rel))
                    if "[" in m.group(1):
                        grouped.add(symbol)

    names = demangle(sorted(set(removed) | kept))
    alive = {names[s] for s in kept if s in names}
    dead = {}
    for symbol, where in removed.items():
        d = names.get(symbol, symbol)
        if d in alive or not is_ours(d, symbol in grouped):
            continue
        dead.setdefault(d, set()).update(where)
    # A lambda or local class of a dead function is said with its function.
    owners = set(dead)
    for d in list(dead):
        owner = d.split("::{lambda(")[0].split("::{unnamed type")[0]
        if owner != d and any(o.startswith(owner + "(") or o == owner for o in owners):
            del dead[d]
    kept = sorted(d for d in dead if d in seams)
    for d in kept:
        del dead[d]
    for d in sorted(dead):
        print(d + ("    [" + " ".join(sorted(dead[d])) + "]" if args.where else ""))
    for d in kept:
        print(f"kept: {d} -- {seams[d]}", file=sys.stderr)
    stale = sorted(set(seams) - set(kept))
    for d in stale:
        print(f"linkpass: {d} is listed in {args.seams} but has a caller or is gone", file=sys.stderr)
    print(f"linkpass: {len(dead)} function(s) of the tree without a caller in any program"
          f" ({len(kept)} kept as listed)", file=sys.stderr)
    return 1 if dead or stale else 0


if __name__ == "__main__":
    sys.exit(main())
