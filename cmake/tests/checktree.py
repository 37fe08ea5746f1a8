"""A small source tree of its own for the worked examples of the build's checks."""

import os
import subprocess
import sys


def write_tree(root, files):
    """Writes each path of files (relative to root) with its text."""
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
            f.write(text)


def run_check(check, root):
    """Runs a check script on the tree; its exit status and output lines."""
    run = subprocess.run([sys.executable, check, '--source', root], capture_output=True, text=True)
    return run.returncode, run.stdout.splitlines()
