#!/usr/bin/env python3
"""The role check of the build (ctest: role_check).

A role is a small interface that a lower folder of the editor declares in its
roles.h so that it can reach a window or a later subsystem. A role that no
part of the program implements is dead plumbing: its callers' branches can
never run. This check fails when a class declared in an editor/<folder>/roles.h
is derived from by no source of the program (tests and bench programs do not
count: a test fake alone keeps nothing alive), when a method of a role is
called by no source of the program through the role (`->Method(` or
`.Method(`, or `&Role::Method`, in a file that names the role or its
pointer in ed.roles: a call on the object that implements it is no call of
the role), and when a role's comment still says that nothing answers it
because the subsystem is not built.
"""

import argparse
import os
import re
import sys

CLASS_RE = re.compile(r"^class\s+(\w+)\s*(?:final\s*)?\{", re.M)
# A role's body, to its closing brace at the start of a line.
BODY_RE = re.compile(r"^class\s+(\w+)\s*(?:final\s*)?\{(.*?)^\};", re.M | re.S)
# A method the role declares: "virtual <type> Name(".
METHOD_RE = re.compile(r"\bvirtual\s+[^;{}()]*?\b(\w+)\s*\(")
# Comments and string literals are no calls.
NOISE_RE = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"", re.S)
# "not built" also across the break of a comment line.
UNTRUE_RE = re.compile(r"not(?:\s|//)+built", re.I)


def program_sources(root):
    """Every .h and .cpp of the editor and the programs, without tests."""
    for top in ("editor", "app"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d not in ("tests", "bench")]
            for name in files:
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(folder, name)


def role_headers(root):
    editor = os.path.join(root, "editor")
    for folder in sorted(os.listdir(editor)):
        path = os.path.join(editor, folder, "roles.h")
        if os.path.isfile(path):
            yield path


def role_fields(root, roles):
    """The pointers of ed.roles (editor/core/rolewiring.h): field -> role."""
    path = os.path.join(root, "editor", "core", "rolewiring.h")
    if not os.path.isfile(path):
        return {}
    text = open(path, encoding="utf-8", errors="replace").read()
    return {f: r for r, f in re.findall(r"^\s*(\w+)\s*\*\s*(\w+)\s*=\s*nullptr;", text, re.M) if r in roles}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, help="the source tree")
    args = parser.parse_args()
    root = args.source

    roles = {}
    methods = []  # (role, method, header)
    problems = []
    for header in role_headers(root):
        text = open(header, encoding="utf-8", errors="replace").read()
        rel = os.path.relpath(header, root)
        for m in CLASS_RE.finditer(text):
            roles[m.group(1)] = rel
        for m in BODY_RE.finditer(NOISE_RE.sub("", text)):
            for method in METHOD_RE.findall(m.group(2)):
                if method != m.group(1):
                    methods.append((m.group(1), method, rel))
        for m in UNTRUE_RE.finditer(text):
            n = text.count("\n", 0, m.start()) + 1
            problems.append(f"{rel}:{n}: a role comment says that a subsystem is not built")

    implemented = set()
    called = set()  # (role, method)
    if roles:
        base = re.compile(r"(?:public|protected|private)\s+(?:virtual\s+)?(" + "|".join(map(re.escape, roles)) + r")\b")
        names = sorted({method for _, method, _ in methods})
        call = re.compile(r"(?:->|\.)\s*(" + "|".join(map(re.escape, names)) + r")\s*\(") if names else None
        named = re.compile(r"&\s*(\w+)::(" + "|".join(map(re.escape, names)) + r")\b") if names else None
        roles_of = {}
        for role, method, _ in methods:
            roles_of.setdefault(method, set()).add(role)
        fields = role_fields(root, roles)
        for path in program_sources(root):
            if path.endswith(os.sep + "roles.h"):
                continue
            text = open(path, encoding="utf-8", errors="replace").read()
            implemented.update(base.findall(text))
            if not call:
                continue
            code = NOISE_RE.sub("", text)
            # The roles this file reaches: named as a type, or by their
            # pointer in ed.roles.
            reached = {r for r in roles if re.search(r"\b" + re.escape(r) + r"\b", code)}
            reached |= {r for f, r in fields.items() if re.search(r"\broles\s*\.\s*" + re.escape(f) + r"\b", code)}
            for method in call.findall(code):
                called.update((r, method) for r in roles_of[method] & reached)
            for role, method in named.findall(code):
                if role in roles:
                    called.add((role, method))

    for name in sorted(set(roles) - implemented):
        problems.append(f"{roles[name]}: role {name} has no implementer in the program (only tests derive from it, "
                        "or nothing does): remove it and its callers' dead branches, or implement it")

    for role, method, header in methods:
        if role in implemented and (role, method) not in called:
            problems.append(f"{header}: {role}::{method} is called by no source of the program (only tests or "
                            "nothing): remove it from the role, or call it")

    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"{len(roles)} roles, each implemented in the program, {len(methods)} role methods, each called")
    return 0


if __name__ == "__main__":
    sys.exit(main())
