#!/usr/bin/env python3
"""The text-name check of the build (ctest: text_names).

User texts are fetched by number (GetResText and StringTableText in the
editor, ResText in Dunmark, BridgeText in the bridges, LoaderText in
Carrowby, CbText in Halvard) and through the small wrappers written around
them (a function or lambda whose integer parameter goes straight into a
fetch; a wrapper defined in a .cpp serves that file, one declared in a
header every file that includes it). Outside tests, no such call may name
its text by a bare number that the program's text table holds: it uses the
name from the program's name header (editor/core/textids.h,
ddeprogram/textids.h, bridge/textids.h, loader/loadertexts.h,
plcaccess/cblink.h). Tables that map keys to text numbers (menus,
captions, tooltips) are data and keep their numbers.
"""

import argparse
import os
import re
import sys

# Fetch functions: name -> (program, header, number argument, arity).
FETCHERS = {
    'GetResText': ('editor', 'editor/core/restext.h', 0, 1),
    'StringTableText': ('editor', 'editor/core/restext.h', 0, 1),
    'ResText': ('dunmark', 'ddeprogram/ddetexts.h', 0, 1),
    'BridgeText': ('bridge', 'bridge/bridgecore.h', 1, 2),
    'LoaderText': ('carrowby', 'loader/loadertexts.h', 0, 1),
    'CbText': ('halvard', 'plcaccess/cblink.h', 0, 1),
}

# Each program's text tables (every number any of them holds).
TABLES = {
    'editor': ['editor/core/texts/english.txt'],
    'dunmark': ['ddeprogram/texts/english.txt'],
    'bridge': ['bridge/texts/common.txt', 'bridge/texts/tamblin.txt', 'bridge/texts/wexcombe.txt'],
    'carrowby': ['loader/texts/english.txt'],
    'halvard': ['plcaccess/texts/english.txt'],
}

# Comments, raw strings, strings and character literals (a quote after a
# digit is a digit separator). The look-ahead lets the scan skip every
# other character at once.
TOKENS = re.compile(r'(?=[/"\'])(?://[^\n]*|/\*.*?\*/|(?<=R)"([^(\s]*)\(.*?\)\1"|"[^"\\\n]*(?:\\.[^"\\\n]*)*"|'
                    r"(?<![0-9'])'[^'\\\n]*(?:\\.[^'\\\n]*)*')", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
KEYWORDS = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'decltype', 'static_assert', 'alignof',
            'noexcept'}
INT_PARAM = re.compile(r'^\s*(?:const\s+)?(?:int|int16_t|int32_t|int64_t|short|long|qint16|qint32|unsigned|uint16_t)'
                       r'\s+(\w+)\s*(?:=\s*.+)?$', re.S)
# A name and its opening parenthesis, where an integer type comes before the
# next closing one (a definition with an integer parameter can only be such).
FUNCTION = re.compile(r'(?:(?<=[\s*&>:])|^)(~?\w+)\s*\((?=[^)]*(?:int|short|long|unsigned))', re.M)
INT_NAME = re.compile(r'(?<!\w)(?=[ilqsu])(?:int|int16_t|int32_t|int64_t|short|long|qint16|qint32|unsigned|uint16_t)\s+(\w+)')
LAMBDA = re.compile(r'\b(\w+)\s*=\s*\[[^\]\[]*\]\s*\(')
FUNCTION_BODY = re.compile(r'\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?(?:->\s*[\w:<>*& ]+?\s*)?(?::[^{;]*)?\{')
LAMBDA_BODY = re.compile(r'\s*(?:mutable\s*)?(?:->\s*[\w:<>*& ]+?\s*)?\{')


def strip_code(text):
    """The text with comments and literals blanked, offsets and lines kept."""
    def blank(m):
        t = m.group(0)
        inner = t if t[0] == '/' else t[1:-1]
        inner = re.sub(r'[^\n]', ' ', inner) if '\n' in inner else ' ' * len(inner)
        return inner if t[0] == '/' else t[0] + inner + t[-1]
    return TOKENS.sub(blank, text)


def closing_brace(code, start):
    depth = 0
    for j in range(start, len(code)):
        if code[j] == '{':
            depth += 1
        elif code[j] == '}':
            depth -= 1
            if depth == 0:
                return j
    return len(code) - 1


def split_args(code, start):
    """code[start] is '('; gives the index of its ')' and the (start, end) of each argument."""
    depth = 0
    args = []
    a = start + 1
    for j in range(start, len(code)):
        c = code[j]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                if code[a:j].strip() or args:
                    args.append((a, j))
                return j, args
        elif c == ',' and depth == 1:
            args.append((a, j))
            a = j + 1
    return len(code) - 1, args


def params_of(code, open_paren):
    """The index of ')' and, per parameter, its name when it is an integer and whether it has a default."""
    end, args = split_args(code, open_paren)
    params = []
    for a, b in args:
        m = INT_PARAM.match(code[a:b])
        params.append((m.group(1) if m else None, '=' in code[a:b]))
    return end, params


def definitions(code):
    """Functions and named lambdas with an integer parameter: (name, params, body start, body end)."""
    for m in FUNCTION.finditer(code):
        name = m.group(1)
        if name in KEYWORDS:
            continue
        op = m.end() - 1
        end, params = params_of(code, op)
        if not any(p for p, _ in params):
            continue
        body = FUNCTION_BODY.match(code, end + 1)
        if not body:
            continue
        # A return type or a qualification before the name, not an expression.
        before = code[max(0, m.start() - 80):m.start()]
        if not re.search(r'[\w>&*:]\s*$', before) or re.search(r'\b(return|new|else|case|throw)\s*$', before):
            continue
        yield name, params, body.end() - 1, closing_brace(code, body.end() - 1)
    for m in LAMBDA.finditer(code):
        end, params = params_of(code, m.end() - 1)
        if not any(p for p, _ in params):
            continue
        body = LAMBDA_BODY.match(code, end + 1)
        if body:
            yield m.group(1), params, body.end() - 1, closing_brace(code, body.end() - 1)


def calls(code, name):
    """Each call of the name: (start, [(argument start, end)])."""
    # The name leads the pattern so the scan looks for it as a plain string;
    # a name that is the tail of a longer one is passed over here.
    for m in re.finditer(re.escape(name) + r'\s*\(', code):
        s = m.start()
        if s and (code[s - 1].isalnum() or code[s - 1] in '_~'):
            continue
        yield s, split_args(code, m.end() - 1)[1]


def load(root):
    texts = {}
    for d, dirs, names in os.walk(root):
        dirs[:] = [x for x in dirs if not x.startswith(('build', '.'))]
        for f in names:
            if f.endswith(('.h', '.cpp')):
                path = os.path.relpath(os.path.join(d, f), root)
                with open(os.path.join(root, path), encoding='utf-8', errors='surrogateescape') as fh:
                    texts[path] = fh.read()
    return texts


def include_closure(root, texts):
    """Per file, every file it includes, directly or not (and itself)."""
    direct = {}
    for path, text in texts.items():
        direct[path] = []
        for inc in INCLUDE.findall(text):
            for cand in (inc, os.path.normpath(os.path.join(os.path.dirname(path), inc))):
                if cand in texts:
                    direct[path].append(cand)
                    break
    closure = {}

    def close(path):
        if path not in closure:
            closure[path] = {path}
            for q in direct[path]:
                closure[path] |= close(q)
        return closure[path]
    for path in texts:
        close(path)
    return closure


def fetch_arguments(code, fetcher, memo):
    """The number argument of each call of a fetcher in the code: (call start, argument start, end)."""
    fn, ai, lo, hi = fetcher[:4]
    key = (id(code), fn, ai, lo, hi)
    if key not in memo:
        memo[key] = [(start, args[ai][0], args[ai][1]) for start, args in calls(code, fn)
                     if lo <= len(args) <= hi and ai < len(args)]
    return memo[key]


def fetchers_of(code, closure):
    """Every fetch function and wrapper: (name, number argument, least and most arguments, program, scope).
    The scope is the file or header whose includers see it."""
    found = {(name, f[2], f[3], f[3], f[0], f[1]) for name, f in FETCHERS.items()}
    defs = {}
    scopes = {}
    int_names = {}
    arguments = {}
    changed = True
    while changed:
        changed = False
        for path, c in code.items():
            usable = [f for f in found if (f[5] == path or f[5] in closure[path]) and f[0] in c]
            if not usable:
                continue
            if path not in defs:
                # A wrapper hands one of its integer parameters to a fetch: a
                # file where no fetch gets a name declared as an integer has
                # none (the definitions are the costly part of the scan).
                if path not in int_names:
                    int_names[path] = set(INT_NAME.findall(c))
                if not any(c[a:b].strip() in int_names[path] for f in usable
                           for _, a, b in fetch_arguments(c, f, arguments)):
                    continue
                defs[path] = list(definitions(c))
            for name, params, bs, be in defs[path]:
                body = c[bs:be]
                for k, (param, _) in enumerate(params):
                    if not param or param not in body:
                        continue
                    for (fn, ai, lo, hi, program, _) in usable:
                        if fn == name or fn not in body:
                            continue
                        if not any(lo <= len(args) <= hi and ai < len(args) and
                                   body[args[ai][0]:args[ai][1]].strip() == param for _, args in calls(body, fn)):
                            continue
                        if (name, path) not in scopes:
                            scopes[(name, path)] = path
                            if path.endswith('.cpp'):
                                # Declared in a header the file includes: every includer of that header.
                                decl = re.compile(r'[\w>&*]\s+' + re.escape(name) +
                                                  r'\s*\([^;{]*\)\s*(?:const\s*)?(?:override\s*)?;')
                                for h in sorted(closure[path]):
                                    m = decl.search(code[h]) if h.endswith('.h') and name in code[h] else None
                                    if m:
                                        # The declaration holds the defaults.
                                        _, declared = params_of(code[h], code[h].index('(', m.start() + 1))
                                        scopes[(name, path)] = (h, sum(1 for _, d in declared if not d))
                                        break
                        scope = scopes[(name, path)]
                        least = sum(1 for _, has_default in params if not has_default)
                        if isinstance(scope, tuple):
                            scope, least = scope[0], min(least, scope[1])
                        entry = (name, k, least, len(params), program, scope)
                        if entry not in found:
                            found.add(entry)
                            changed = True
    return found


def table_numbers(root, program):
    numbers = set()
    for t in TABLES[program]:
        with open(os.path.join(root, t), encoding='utf-8', errors='replace') as f:
            numbers.update(int(m.group(1)) for m in re.finditer(r'^(\d+)\t', f.read(), re.M))
    return numbers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    root = parser.parse_args().source
    texts = load(root)
    code = {p: strip_code(t) for p, t in texts.items()}
    closure = include_closure(root, texts)
    fetchers = fetchers_of(code, closure)
    numbers = {p: table_numbers(root, p) for p in TABLES}
    faults = []
    for path in sorted(code):
        if '/tests/' in path or path.startswith('tests/'):
            continue
        c = code[path]
        for (fn, ai, lo, hi, program, scope) in fetchers:
            if scope != path and scope not in closure.get(path, ()):
                continue
            if fn not in c:
                continue
            for start, args in calls(c, fn):
                if not (lo <= len(args) <= hi) or ai >= len(args):
                    continue
                arg = c[args[ai][0]:args[ai][1]]
                m = re.fullmatch(r'\s*(\d+)\s*', arg) or re.fullmatch(r'[^?:]*\?\s*(\d+)\s*:\s*(\d+)\s*', arg, re.S)
                if not m:
                    continue
                for n in m.groups():
                    if int(n) in numbers[program]:
                        line = c.count('\n', 0, start) + 1
                        faults.append(f'{path}:{line}: {fn}({n}): name the text (its program\'s name header)')
    for f in faults:
        print(f)
    print(f'text_names: {len(faults)} bare text numbers')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
