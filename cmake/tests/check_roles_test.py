#!/usr/bin/env python3
"""Worked examples of the role check on a small tree of its own."""

import os
import sys
import tempfile

from checktree import run_check, write_tree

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
                           '  virtual void Close() = 0;\n'                  # only on the answering object: fault
                           '  virtual void Reset() = 0;\n'                  # through ed.roles: called
                           '  virtual void ShowToolbar(bool monitor) = 0;\n'  # only forwarded by its implementer: fault
                           '  virtual void Tick() = 0;\n'                   # through a member of the role's type: called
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
                                  '  void Close() override {}\n'
                                  '  void Reset() override {}\n'
                                  '  void ShowToolbar(bool) override {}\n'
                                  '  void Tick() override {}\n'
                                  '};\n',
    # The main window answers the role through an answers object that
    # forwards to the window's method of the same name: the file names the
    # role, yet main_ is the window, so this is no call through the role.
    'editor/mainwindow/monitoranswers.cpp': '#include "editor/comm/roles.h"\n'
                                            'class Window { public: void ShowToolbar(bool monitor); };\n'
                                            'class Forward : public PortDialog {\n'
                                            ' public:\n'
                                            '  explicit Forward(Window& main) : main_(main) {}\n'
                                            '  void ShowToolbar(bool monitor) override { main_.ShowToolbar(monitor); }\n'
                                            '  void Tick() override { this->ShowToolbar(true); }\n'
                                            ' private:\n'
                                            '  Window& main_;\n'
                                            '};\n',
    'editor/comm/ticker.h': '#include "editor/comm/roles.h"\n'
                            'class Ticker {\n'
                            '  void Run();\n'
                            '  PortDialog* dialog_ = nullptr;\n'
                            '};\n',
    'editor/comm/ticker.cpp': '#include "editor/comm/ticker.h"\n'
                              'void Ticker::Run() { if (dialog_) dialog_->Tick(); }\n',
    'editor/mainwindow/owner.cpp': '#include "editor/mainwindow/answer.h"\n'
                                   'void Own(Answer& a) { a.Close(); }\n',
    'editor/core/rolewiring.h': 'struct RoleInterfaces {\n  PortDialog* portDialog = nullptr;\n};\n',
    'editor/ladderview/reset.cpp': 'void R(Editor& ed) { if (ed.roles.portDialog) ed.roles.portDialog->Reset(); }\n',
    'editor/comm/tests/fake.cpp': '#include "editor/comm/roles.h"\n'
                                  'struct Fake : public Orphan { void Lost() override {} };\n'
                                  'void T(PortDialog& d) { d.Refresh(); }\n',
}

EXPECTED = [
    'editor/comm/roles.h: PortDialog::Close',
    'editor/comm/roles.h: PortDialog::Count',
    'editor/comm/roles.h: PortDialog::Refresh',
    'editor/comm/roles.h: PortDialog::ShowToolbar',
    'editor/comm/roles.h: role Orphan',
]


def main():
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, FILES)
        status, lines = run_check(CHECK, root)
        found = sorted(line.split(' is called')[0].split(' has no')[0] for line in lines if line.startswith('editor/'))
        # Once the role keeps only what the program calls, the same tree passes.
        header = FILES['editor/comm/roles.h'].split('// A role nobody')[0]
        for dead in ('  virtual void Refresh() = 0;\n', '  virtual int Count() const = 0;\n',
                     '  virtual void Close() = 0;\n', '  virtual void ShowToolbar(bool monitor) = 0;\n'):
            header = header.replace(dead, '')
        write_tree(root, {'editor/comm/roles.h': header})
        clean_status, clean_lines = run_check(CHECK, root)
    if status != 1 or found != sorted(EXPECTED) or clean_status != 0:
        print('found:', found, 'expected:', sorted(EXPECTED), 'clean run:', clean_status, clean_lines)
        return 1
    print('check_roles_test: passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
