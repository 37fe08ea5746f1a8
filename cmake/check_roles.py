#!/usr/bin/env python3
"""The role check of the build (ctest: role_check).

A role is a small interface that a lower folder of the editor declares in its
roles.h so that it can reach a window or a later subsystem. A role that no
part of the program implements is dead plumbing: its callers' branches can
never run. This check fails when a class declared in an editor/<folder>/roles.h
is derived from by no source of the program (tests and bench programs do not
count: a test fake alone keeps nothing alive), when a method of a role is
called by no source of the program through the role, and when a role's
comment still says that nothing answers it because the subsystem is not built.

A call through the role is `->Method(` or `.Method(` in a file that names the
role (itself or in the header of the same name beside it) or its pointer in
ed.roles, on an object that may be the role: its pointer in ed.roles, or a
name declared there as the role, or as nothing the file shows. A call on an
object declared as another class (the implementer, or the window an
implementer forwards to: `main_.ShowToolbar(monitor)` inside `ShowToolbar`)
or on `this` is a call of that object, not of the role. `&Role::Method`
names the role's own method and counts. Each file is read once.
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
# A declaration of a name: "Type* name", "Type& name", "Type name",
# "std::unique_ptr<Type> name", "QPointer<Type> name" (the type's last word).
DECL_RE = re.compile(r"\b(\w+)\s*(?:>\s*)?(?:const\s*)?[*&]*\s*(?:const\s+)?\b(\w+)\s*(?=[;,)={\[])")
# Words that stand before a name without declaring it.
NOT_TYPES = {"return", "else", "case", "delete", "new", "throw", "goto", "const", "co_return", "sizeof",
             "operator", "typename", "class", "struct", "using", "namespace", "public", "private", "protected"}


def program_sources(root):
    """Every .h and .cpp of the editor and the programs, without tests."""
    for top in ("editor", "app"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d not in ("tests", "bench")]
            for name in sorted(files):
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


def read_code(path, cache):
    """A source without its comments and string literals, read once."""
    if path not in cache:
        try:
            cache[path] = NOISE_RE.sub("", open(path, encoding="utf-8", errors="replace").read())
        except OSError:
            cache[path] = ""
    return cache[path]


def declared_types(code):
    """name -> the set of type words the code declares it with."""
    types = {}
    for m in DECL_RE.finditer(code):
        kind, name = m.group(1), m.group(2)
        if kind not in NOT_TYPES and not kind.isdigit():
            types.setdefault(name, set()).add(kind)
    return types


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
        alternatives = "|".join(map(re.escape, sorted(roles)))
        base = re.compile(r"(?:public|protected|private)\s+(?:virtual\s+)?(" + alternatives + r")\b")
        role_word = re.compile(r"\b(" + alternatives + r")\b")
        fields = role_fields(root, roles)
        field_word = re.compile(r"\broles\s*\.\s*(" + "|".join(map(re.escape, sorted(fields))) + r")\b") \
            if fields else None
        names = sorted({method for _, method, _ in methods})
        # A call: the operator and the method; then the word before the
        # operator (and whether "roles." or a call's "()" stands before it).
        call = re.compile(r"(?:->|\.)\s*(" + "|".join(map(re.escape, names)) + r")\s*\(") if names else None
        receiver_re = re.compile(r"(roles\s*\.\s*)?(\w+)\s*(\(\s*\))?\s*$")
        named = re.compile(r"&\s*(\w+)::(" + "|".join(map(re.escape, names)) + r")\b") if names else None
        roles_of = {}
        for role, method, _ in methods:
            roles_of.setdefault(method, set()).add(role)
        cache = {}
        for path in program_sources(root):
            if path.endswith(os.sep + "roles.h"):
                continue
            code = read_code(path, cache)
            implemented.update(base.findall(code))
            if not call:
                continue
            # The roles this file reaches: named as a type (here or in the
            # header of the same name beside it), or by their pointer in
            # ed.roles.
            companion = os.path.splitext(path)[0] + ".h"
            both = code + "\n" + (read_code(companion, cache) if companion != path else "")
            reached = set(role_word.findall(both))
            if field_word:
                reached |= {fields[f] for f in field_word.findall(code)}
            if not reached:
                continue
            types = declared_types(both)
            for m in call.finditer(code):
                method = m.group(1)
                r = receiver_re.search(code, max(0, m.start() - 80), m.start())
                if not r:
                    continue
                through_roles, receiver, called_result = r.groups()
                candidates = roles_of[method] & reached
                if through_roles:
                    candidates &= {fields.get(receiver)}
                elif receiver == "this":
                    candidates = set()
                elif not called_result and receiver in types:
                    # Declared in the file: the role itself, or an auto taken
                    # from a role's pointer, calls the role; anything else is
                    # the object, not the role.
                    kinds = set(types[receiver])
                    if "auto" in kinds and _auto_from_role(code, receiver, fields):
                        kinds |= set(fields.values())
                    candidates &= kinds
                called.update((r, method) for r in candidates)
            for role, method in named.findall(code):
                if role in roles:
                    called.add((role, method))

    for name in sorted(set(roles) - implemented):
        problems.append(f"{roles[name]}: role {name} has no implementer in the program (only tests derive from it, "
                        "or nothing does): remove it and its callers' dead branches, or implement it")

    for role, method, header in methods:
        if role in implemented and (role, method) not in called:
            problems.append(f"{header}: {role}::{method} is called by no source of the program through the role "
                            "(only tests, the object that implements it, or nothing): remove it from the role, "
                            "or call it")

    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"{len(roles)} roles, each implemented in the program, {len(methods)} role methods, each called")
    return 0


def _auto_from_role(code, name, fields):
    """Whether an auto name is taken from a pointer of ed.roles."""
    return bool(re.search(r"\bauto\s*[*&]*\s*" + re.escape(name) + r"\s*=\s*[\w.]*roles\s*\.\s*(?:"
                          + "|".join(map(re.escape, fields)) + r")\b", code)) if fields else False


if __name__ == "__main__":
    sys.exit(main())
