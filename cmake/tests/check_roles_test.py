#!/usr/bin/env python3
"""Worked examples of the role check on a small tree of its own."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'check_roles.py')

FILES = {
    'editor/comm/roles.h': '#pragma once\n'
                           '// The port dialog.\n'
                           'class PortDialog {\n'
                           ' public:\n'
                           '  virtual ~PortDialog() = default;\n'
                           '  virtual bool AskPort(int& port) = 0;\n'       # called through a pointer
                           '  virtual void ShowHelp() = 0;\n'               # named as a member pointer
                           '  virtual void Refresh() = 0;\n'                # called by a test only: fault
                           '  virtual int Count() const = 0;\n'             # only in a comment: fault
                           '};\n'
                           '// A role nobody derives from.\n'
                           'class Orphan {\n'
                           ' public:\n'
                           '  virtual ~Orphan() = default;\n'
                           '  virtual void Lost() = 0;\n'
                           '};\n',
    'editor/comm/use.cpp': '#include "editor/comm/roles.h"\n'
                           'bool A(PortDialog* d, int& p) { return d && d->AskPort(p); }\n'
                           'auto B = &PortDialog::ShowHelp;\n'
                           '// d->Count() would tell.\n'
                           'const char* C = "d.Count()";\n'
                           'void Refresh() {}\n'
                           'void D() { Refresh(); }\n',                     # a free function: no call of the role
    'editor/mainwindow/answer.h': '#include "editor/comm/roles.h"\n'
                                  'class Answer : public PortDialog {\n'
                                  '  bool AskPort(int&) override { return true; }\n'
                                  '  void ShowHelp() override {}\n'
                                  '  void Refresh() override {}\n'
                                  '  int Count() const override { return 0; }\n'
                                  '};\n',
    'editor/comm/tests/fake.cpp': '#include "editor/comm/roles.h"\n'
                                  'struct Fake : public Orphan { void Lost() override {} };\n'
                                  'void T(PortDialog& d) { d.Refresh(); }\n',
}

EXPECTED = [
    'editor/comm/roles.h: PortDialog::Count',
    'editor/comm/roles.h: PortDialog::Refresh',
    'editor/comm/roles.h: role Orphan',
]


def main():
    with tempfile.TemporaryDirectory() as root:
        for path, text in FILES.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, '--source', root], capture_output=True, text=True)
        found = sorted(line.split(' is called')[0].split(' has no')[0] for line in run.stdout.splitlines()
                       if line.startswith('editor/'))
        ok = run.returncode == 1 and found == sorted(EXPECTED)
        # Once the role keeps only what the program calls, the same tree passes.
        with open(os.path.join(root, 'editor/comm/roles.h'), 'w', encoding='utf-8') as f:
            f.write(FILES['editor/comm/roles.h'].split('// A role nobody')[0]
                    .replace('  virtual void Refresh() = 0;\n', '').replace('  virtual int Count() const = 0;\n', ''))
        clean = subprocess.run([sys.executable, CHECK, '--source', root], capture_output=True, text=True)
        ok = ok and clean.returncode == 0
    if not ok:
        print('found:', found, 'expected:', sorted(EXPECTED), 'clean run:', clean.returncode, clean.stdout)
        return 1
    print('check_roles_test: passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
