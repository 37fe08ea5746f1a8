#!/usr/bin/env python3
"""Worked examples of the text-name check on a small tree of its own."""

import contextlib
import io
import os
import sys
import tempfile

# The check runs in this interpreter (no second start-up per run).
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import check_textnames  # noqa: E402


class Run:
    def __init__(self, root):
        out = io.StringIO()
        argv = sys.argv
        sys.argv = ['check_textnames.py', '--source', root]
        try:
            with contextlib.redirect_stdout(out):
                self.returncode = check_textnames.main()
        finally:
            sys.argv = argv
        self.stdout = out.getvalue()

FILES = {
    'editor/core/texts/english.txt': '4410\tWork area doesn\'t be created yet.\n8404\tDo nothing\n',
    'ddeprogram/texts/english.txt': '1038\tNot DDE File format!\n',
    'bridge/texts/common.txt': '', 'bridge/texts/tamblin.txt': '', 'bridge/texts/wexcombe.txt': '',
    'loader/texts/english.txt': '', 'plcaccess/texts/english.txt': '',
    'editor/core/restext.h': 'QString GetResText(int number);\n',
    'ddeprogram/ddetexts.h': 'QString ResText(int number);\n',
    # A wrapper declared in a header serves its includers.
    'editor/files/say.h': '#include "editor/core/restext.h"\nvoid Say(int text, int style = 0);\n',
    'editor/files/say.cpp': '#include "editor/files/say.h"\n'
                            'void Say(int text, int style) { ShowMessage(GetResText(text), style); }\n',
    'editor/files/use.cpp': '#include "editor/files/say.h"\n'
                            'void A() { Say(4410); }\n'                         # bare: fault
                            'void B(bool x) { GetResText(x ? 8404 : 4410); }\n'  # both branches: faults
                            'void C() { GetResText(kTextDoNothing); }\n'        # named
                            'void D() { GetResText(9999); }\n'                  # no such text: not this check's
                            'void E(int n) { GetResText(8400 + n); }\n'         # a computed number
                            'void F() { Say(4410 /* a comment */); }\n'         # bare: fault
                            'const char* G = "GetResText(4410)";\n',            # a string
    # A file-local wrapper serves its own file only.
    'editor/files/local.cpp': '#include "editor/core/restext.h"\n'
                              'namespace { QString T(int n) { return GetResText(n); } }\n'
                              'QString H() { return T(8404); }\n',  # fault
    'editor/files/other.cpp': 'int T(int n);\nint I() { return T(8404); }\n',  # another T: no fault
    'editor/files/tests/use_test.cpp': '#include "editor/files/say.h"\nvoid J() { Say(4410); }\n',  # tests: free
    'ddeprogram/dde.cpp': '#include "ddeprogram/ddetexts.h"\nvoid K() { ResText(1038); ResText(4410); }\n',
}

EXPECTED = [
    'ddeprogram/dde.cpp:2: ResText(1038)',
    'editor/files/local.cpp:3: T(8404)',
    'editor/files/use.cpp:2: Say(4410)',
    'editor/files/use.cpp:3: GetResText(8404)',
    'editor/files/use.cpp:3: GetResText(4410)',
    'editor/files/use.cpp:7: Say(4410)',
]


def main():
    with tempfile.TemporaryDirectory() as root:
        for path, text in FILES.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        run = Run(root)
        found = sorted(line.split(': name the text')[0] for line in run.stdout.splitlines() if ': name the text' in line)
        ok = run.returncode == 1 and found == sorted(EXPECTED)
        # Once named, the same tree passes.
        with open(os.path.join(root, 'editor/files/use.cpp'), 'w', encoding='utf-8') as f:
            f.write('#include "editor/files/say.h"\nvoid A() { Say(kTextWorkArea); }\n')
        os.remove(os.path.join(root, 'editor/files/local.cpp'))
        os.remove(os.path.join(root, 'ddeprogram/dde.cpp'))
        clean = Run(root)
        ok = ok and clean.returncode == 0
    if not ok:
        print('found:', found, 'expected:', sorted(EXPECTED), 'clean run:', clean.returncode, clean.stdout)
        return 1
    print('check_textnames_test: passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
