#!/usr/bin/env python3
"""Gathers the numbered user texts from the design documents.

Usage:
    gather_texts.py [DOCS_DIR] [--out DIR] [--report FILE] [--by-program DIR]

DOCS_DIR defaults to the folder under ../shared (relative to the repository
root) that holds the design documents (*.md).
Writes the editor's english.txt (and empty tchinese.txt / schinese.txt unless
Chinese texts are found) into --out (default editor/core/texts in the
repository); with the default, each satellite program's own table goes to
its folder (loader/, plcaccess/, ddeprogram/, bridge/).
Each line: decimal number, TAB, text; newline, tab and backslash escaped as
\\n, \\t and \\\\.
"""

import argparse
import collections
import os
import re
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ---------------------------------------------------------------------------
# Programs: which string table a section's texts belong to, by the number of
# the subsystem the section describes (the editor is 1..16 and the services).
PROGRAM_OF_SUBSYSTEM = {
    17: 'loader',      # package loader
    18: 'component',   # PLC access component
    19: 'ddelib',      # DDE library
    20: 'ddeserver',   # DDE server program
    21: 'bridge',      # serial-to-TCP bridges
    22: 'sample',      # sample client (texts stand in its form)
}

# Numbers that denote a text in the editor's table, and in the satellites'.
EDITOR_RANGE = (1000, 8837)
SATELLITE_RANGE = (100, 1999)

KEYWORDS = r'(?:text|texts|caption|captions|tooltip|tool tip|message|messages|title|prompt|heading|heads|label|labels|filter)'

# Words that, standing right before a number, show it is a count, a limit or
# a code rather than a text number.
NOT_TEXT_BEFORE = re.compile(
    r'(?:\bat|\bthan|\bnumber|\bcode|\bcodes|\bof|\bto|\bfunction|\bcount|\bstep|\bsteps|\bsector|\bsectors|'
    r'\baddress|\bcommand|\bbyte|\bbytes|\bline|\bversion|\bport|\berror)\s+$', re.I)

# ---------------------------------------------------------------------------
# Hand review results.

# Candidates that are not texts (number, quoted text).
DENY = {
    (4000, 'V'), (2000, 'Z'),                 # suffix masks
    (8232, 'Over range!'),                    # 8232 is the row limit there
    (4270, 'D'), (4361, 'S'),                 # prefix / undo letter near a text number
    (8799, '40'), (4815, '25'),               # PLC error codes near a text number
    (8390, 'Sun'),                            # range list, expanded below
}

# Texts that the documents give in several fragments, with line breaks, or as a
# list; the full stored text.
FULL_TEXTS = {
    1000: '&H409',
    4160: "PLC doesn't receive the command to run program.\n"
          "Maybe time of the Watch Dog isn't enough. \n"
          "Please wait and retry, or contact FAE.",
    4700: "No response from PLC! \nPlease check PLC power, connector or Station Number!",
    6078: "Do you want to upgrade PLC system program? \nIf yes, keeps connection and power, "
          "then presses 'Y'.\nIf no, presses 'N'  to leave.",
    6260: "Used Too many Component Nickname!\nThe Max Value of ItemCounts of CNN is 2730.\n"
          "The CNNs Can't be handled after following component\n",
    8405: 'Warnings:\n'
          '1. The Mass Replacement function is very powerful. It can affecta large area immediately '
          'and may not be able to be fully Undo.( Especially when the assigned area overlaps with '
          'some currently used components.) So please be careful before you proceed and do some '
          'double-check to confirm.\n'
          '2. For the successfully replaced componets, all their comments and remarks will be '
          'processed in the way appointed by the "CMT Handling" option.\n'
          '3. Changing the number of a component may change its nature as well. (E.g. TimeBase of '
          'Timer, 16Bit/32Bit of Counter and Hold Area\u2026)',
    8564: 'T and C need K or D value. Such as "T0 K1".',
    8750: 'Bmp Edit used size is more this setup. \nDo you give up Bmp Edit?',
    8751: 'Communication Table List used size is more this setup. \n'
          'Do you give up Communication Table List?',
    1246: 'Note\nMonitor, Disable Input Coils.\nWhen Exit monitor, Enable Input and Output Coils. \n'
          'F1 for Help.',
    4193: ' ',
    6000: 'Only one of [ I000 , I001 ] can be used!',
    6005: 'Only one of [ I500 , I501 ] can be used!',
    6006: 'Only one of [ I601 .. I699 ] can be used!',
    8384: 'Sun', 8385: 'Mon', 8386: 'Tue', 8387: 'Wed', 8388: 'Thu', 8389: 'Fri', 8390: 'Sat',
}

# Where two places quote different texts for one number and the owner rule
# alone does not decide: the text kept.
CHOSEN = {}

# ---------------------------------------------------------------------------

HEAD_RE = re.compile(r'^#\s+\S+\s+(\d+)\.(\d+)\s*:\s*(.*)$')


# The two bridges keep separate tables; their sections by number.
PROGRAM_OF_SECTION = {(21, 102): 'tamblin', (21, 103): 'wexcombe'}

# Order in which programs fill english.txt: the editor first, then numbers
# that only a satellite program uses.
PROGRAM_ORDER = ['editor', 'loader', 'ddeserver', 'bridge', 'tamblin', 'wexcombe', 'component', 'ddelib', 'sample']


def section_program(major, minor=None):
    return PROGRAM_OF_SECTION.get((major, minor)) or PROGRAM_OF_SUBSYSTEM.get(major, 'editor')


def read_docs(docs):
    names = sorted(n for n in os.listdir(docs) if n.endswith('.md'))
    for name in names:
        with open(os.path.join(docs, name), encoding='utf-8') as f:
            yield name, f.read().split('\n')


class Cand:
    __slots__ = ('num', 'text', 'file', 'line', 'section', 'major', 'minor', 'rule')

    def __init__(self, num, text, file, line, section, major, minor, rule):
        self.num, self.text, self.file, self.line = num, text, file, line
        self.section, self.major, self.minor, self.rule = section, major, minor, rule

    @property
    def program(self):
        return section_program(self.major, self.minor)

    @property
    def is_service(self):
        return self.major == 0

    def where(self):
        return '%s:%d (%s)' % (self.file, self.line, self.section)


def in_range(num, program):
    lo, hi = EDITOR_RANGE if program == 'editor' else SATELLITE_RANGE
    return lo <= num <= hi


NUMBER_HEADS = ('text number', 'number', 'text')
TEXT_HEADS = ('english text', 'words', 'caption', 'entry', 'text')


def table_cells(line):
    cells, cur, quoted = [], '', False
    for ch in line.strip():
        if ch == '"':
            quoted = not quoted
        if ch == '|' and not quoted:
            cells.append(cur.strip())
            cur = ''
        else:
            cur += ch
    cells.append(cur.strip())
    return cells[1:-1]


def table_text(header, cells):
    """(number, text) of a table row that pairs a text number with its words."""
    heads = [h.strip().lower() for h in header]
    if len(heads) != len(cells):
        return None
    num_col = None
    for name in NUMBER_HEADS:
        for i, h in enumerate(heads):
            if h == name and re.fullmatch(r'\d{3,5}', cells[i]):
                num_col = i
                break
        if num_col is not None:
            break
    if num_col is None:
        return None
    for name in TEXT_HEADS:
        for i, h in enumerate(heads):
            if i != num_col and h == name:
                m = re.match(r'^"([^"]*)"', cells[i])
                if m:
                    return int(cells[num_col]), m.group(1)
                return None
    return None


def gather(docs):
    cands = []
    for name, lines in read_docs(docs):
        section, major, minor = 'Overview', -1, -1
        header = None
        for ln, line in enumerate(lines, 1):
            if line.startswith('|'):
                if header is None:
                    header = table_cells(line)
                elif not re.match(r'^\|[\s|:-]+\|\s*$', line):
                    got = table_text(header, table_cells(line))
                    if got and in_range(got[0], section_program(major, minor)):
                        cands.append(Cand(got[0], got[1], name, ln, section, major, minor, 'T'))
            else:
                header = None
            m = HEAD_RE.match(line)
            if m:
                major, minor = int(m.group(1)), int(m.group(2))
                section = line.lstrip('# ').strip()
            elif line.startswith('# '):
                section, major, minor = line[2:].strip(), -1, -1
            segs = line.split('"')
            prog = section_program(major, minor)
            for k in range(1, len(segs) - 1, 2):
                text, pre, post = segs[k], segs[k - 1], segs[k + 1]
                # number directly before the quoted text
                m = (re.search(r'(?<![\w.\-+/~$&\u2212])(\d{3,5})\s*(?:,\s*|\bis\s+|:\s*|\(\s*|=\s*)?$', pre)
                     or re.search(r'(?<![\w.\-+/~$&\u2212])\((\d{3,5})\)\s*$', pre))
                if m:
                    num = int(m.group(1))
                    before = pre[:m.start()]
                    sep = pre[m.end(1):]
                    strong = re.search(KEYWORDS + r'\s*$', before, re.I)
                    if 'is' in sep:
                        ok = bool(strong)
                    elif ',' in sep:
                        # "text N, ..." also introduces appended fragments
                        ok = bool(strong) and len(text.strip()) > 4 and text[:1] not in ' ('
                    else:
                        ok = not NOT_TEXT_BEFORE.search(before)
                    if ok and in_range(num, prog):
                        cands.append(Cand(num, text, name, ln, section, major, minor, 'A'))
                # text followed by "(text N" or "(N)"
                m = re.match(r'^\s*\(\s*(text\s+|texts\s+)?(\d{3,5})\b(.*)$', post)
                if m:
                    num, rest = int(m.group(2)), m.group(3)
                    keyword = bool(m.group(1))
                    last = (k + 1 == len(segs) - 1)
                    if not rest.strip() and not last:
                        pass                                  # the number's own text follows
                    elif re.match(r'^\s*,\s*not\b', rest):
                        pass
                    elif not re.search(r'[A-Za-z]', text):
                        pass
                    elif not keyword and not (re.match(r'^\s*[),]', rest) and len(text) > 2
                                              and line.lstrip().startswith('|')):
                        pass
                    elif in_range(num, prog):
                        cands.append(Cand(num, text, name, ln, section, major, minor, 'B'))
                # text followed by ", text N" or " is text N"
                m = re.match(r'^\s*(?:,|is|=)\s*text\s+(\d{3,5})\b(.*)$', post)
                if m:
                    num, rest = int(m.group(1)), m.group(2)
                    last = (k + 1 == len(segs) - 1)
                    if (re.match(r'^\s*[),;.]', rest) or (last and not rest.strip())) and re.search(r'[A-Za-z]', text) and in_range(num, prog):
                        cands.append(Cand(num, text, name, ln, section, major, minor, 'C'))
            cands.extend(expand_ranges(line, name, ln, section, major, minor))
    cands = [c for c in cands if (c.num, c.text) not in DENY]
    return cands


RANGE_RE = re.compile(r'(\d{4})\.\.(\d{4}) ((?:"[^"]*"(?:, | \.\. ))*"[^"]*")')
# Z0..Z7 and V0..V7 index-register names alternate: Zk at 6580+2k, Vk at 6581+2k.
INDEX_REGISTER_LINE = re.compile(r'6580 "Z0 IndexRegister", 6581 "V0 IndexRegister", \.\. 6594')


def expand_ranges(line, name, ln, section, major, minor):
    """Texts given for a run of numbers: `N..M "a", "b", ...` (one text each)
    or `N..M "Y0 x" .. "Y3 x"` (the digit counts up)."""
    out = []
    prog = section_program(major, minor)
    for m in RANGE_RE.finditer(line):
        first, last = int(m.group(1)), int(m.group(2))
        count = last - first + 1
        quoted = re.findall(r'"([^"]*)"', m.group(3))
        texts = []
        if ' .. ' in m.group(3) and len(quoted) == 2:
            a, b = quoted
            da, db = re.search(r'\d+', a), re.search(r'\d+', b)
            if da and db and a[:da.start()] == b[:db.start()] and a[da.end():] == b[db.end():]:
                start = int(da.group())
                if int(db.group()) - start + 1 == count:
                    texts = [a[:da.start()] + str(start + i) + a[da.end():] for i in range(count)]
        elif len(quoted) == count:
            texts = quoted
        for i, t in enumerate(texts):
            if in_range(first + i, prog):
                out.append(Cand(first + i, t, name, ln, section, major, minor, 'R'))
    if INDEX_REGISTER_LINE.search(line):
        for k in range(8):
            out.append(Cand(6580 + 2 * k, 'Z%d IndexRegister' % k, name, ln, section, major, minor, 'R'))
            out.append(Cand(6581 + 2 * k, 'V%d IndexRegister' % k, name, ln, section, major, minor, 'R'))
    return out


def escape(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n').replace('\t', '\\t').replace('\r', '')


def unescape_doc(text):
    # the documents write some line breaks as \r\n or \n inside a quoted text
    return text.replace('\\r\\n', '\n').replace('\\n', '\n')


def resolve(cands):
    """Returns {program: {num: (text, [cands])}} and the clash list."""
    by_prog = collections.defaultdict(lambda: collections.defaultdict(list))
    for c in cands:
        by_prog[c.program][c.num].append(c)
    tables, clashes = {}, []
    for prog, nums in by_prog.items():
        table = {}
        for num, cs in nums.items():
            texts = collections.OrderedDict()
            for c in cs:
                texts.setdefault(unescape_doc(c.text), []).append(c)
            if prog == 'editor' and num in FULL_TEXTS:
                kept = FULL_TEXTS[num]
                if len(texts) > 1 or kept not in texts:
                    clashes.append((prog, num, texts, kept, 'full text assembled from its fragments'))
            elif len(texts) == 1:
                kept = next(iter(texts))
            else:
                owners = [t for t, cl in texts.items() if any(not c.is_service and c.major >= 0 for c in cl)]
                if num in CHOSEN:
                    kept, why = CHOSEN[num], 'chosen by hand'
                elif len(owners) == 1:
                    kept, why = owners[0], 'owner section (not a services section)'
                else:
                    # most quotations among owner sections
                    pool = owners or list(texts)
                    kept = max(pool, key=lambda t: len(texts[t]))
                    why = 'UNDECIDED: most quotations'
                clashes.append((prog, num, texts, kept, why))
            table[num] = (kept, cs)
        if prog == 'editor':
            for num, text in FULL_TEXTS.items():
                if num not in table:
                    table[num] = (text, [])
        tables[prog] = table
    return tables, clashes


def write_table(path, table):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        for num in sorted(table):
            f.write('%d\t%s\n' % (num, escape(table[num][0])))


def has_cjk(text):
    return any('\u3000' <= ch <= '\u9fff' or '\uf900' <= ch <= '\ufaff' for ch in text)


def default_docs():
    shared = os.path.join(REPO, '..', 'shared')
    for name in sorted(os.listdir(shared)):
        folder = os.path.join(shared, name)
        if os.path.isdir(folder) and any(n.endswith('.md') for n in os.listdir(folder)):
            return folder
    sys.exit('no design documents found under %s' % shared)


DEFAULT_OUT = os.path.join(REPO, 'editor', 'core', 'texts')
# Where each satellite program's own table lives in the repository.
SATELLITE_TABLES = {
    'loader': 'loader/texts/english.txt',
    'component': 'plcaccess/texts/english.txt',
    'ddeserver': 'ddeprogram/texts/english.txt',
    'bridge': 'bridge/texts/common.txt',
    'tamblin': 'bridge/texts/tamblin.txt',
    'wexcombe': 'bridge/texts/wexcombe.txt',
}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('docs', nargs='?', default=None)
    ap.add_argument('--out', default=DEFAULT_OUT)
    ap.add_argument('--report', help='write the clash list to this file')
    ap.add_argument('--by-program', help='also write one table per program into this folder')
    args = ap.parse_args(argv)

    docs = args.docs or default_docs()
    cands = gather(docs)
    tables, clashes = resolve(cands)

    # Each program has its own string table, and the satellites reuse the
    # editor's numbers: the editor's table holds the editor's texts only,
    # each satellite's lies in its own folder.
    english = dict(tables.get('editor', {}))
    satellite_clash = []
    for prog in sorted(tables, key=PROGRAM_ORDER.index):
        if prog == 'editor':
            continue
        for num, (text, cs) in sorted(tables[prog].items()):
            if num in english and english[num][0] != text:
                satellite_clash.append((num, 'editor', english[num][0], text, prog, english[num][1], cs))

    # Texts the documents name by number without quoting them.
    supplement = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'supplement.txt')
    if os.path.exists(supplement):
        with open(supplement, encoding='utf-8') as f:
            for line in f:
                num, _, text = line.rstrip('\n').partition('\t')
                if num.strip().isdigit() and int(num) not in english:
                    english[int(num)] = (text, [])

    chinese = {k: v for k, v in english.items() if has_cjk(v[0])}
    for k in chinese:
        del english[k]

    os.makedirs(args.out, exist_ok=True)
    write_table(os.path.join(args.out, 'english.txt'), english)
    write_table(os.path.join(args.out, 'tchinese.txt'), {})
    write_table(os.path.join(args.out, 'schinese.txt'), {})
    if args.out == DEFAULT_OUT:
        for prog, rel in SATELLITE_TABLES.items():
            if prog in tables:
                path = os.path.join(REPO, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                write_table(path, tables[prog])

    if args.by_program:
        os.makedirs(args.by_program, exist_ok=True)
        for prog, table in tables.items():
            write_table(os.path.join(args.by_program, prog + '.txt'), table)

    if args.report:
        with open(args.report, 'w', encoding='utf-8') as f:
            f.write('Numbers quoted with different texts within one program\n')
            f.write('=' * 60 + '\n')
            for prog, num, texts, kept, why in sorted(clashes, key=lambda x: (x[0], x[1])):
                f.write('\n%s %d   kept: %r   (%s)\n' % (prog, num, kept, why))
                for t, cl in texts.items():
                    f.write('   %r\n' % t)
                    for c in cl:
                        f.write('        %s\n' % c.where())
            f.write('\n\nNumbers used by two programs with different texts\n')
            f.write('(each satellite program has its own string table; the text of the first\n'
                    ' program in the order %s is kept)\n' % ', '.join(PROGRAM_ORDER))
            f.write('=' * 60 + '\n')
            for num, eprog, et, st, prog, ecs, scs in sorted(satellite_clash, key=lambda x: x[:1]):
                f.write('\n%d   kept %s: %r\n   %s: %r\n' % (num, eprog, et, prog, st))
                if ecs:
                    f.write('        %s at %s\n' % (eprog, ecs[0].where()))
                f.write('        %s at %s\n' % (prog, scs[0].where()))
            if chinese:
                f.write('\n\nTexts with Chinese characters (not in english.txt)\n')
                for num, (t, cs) in sorted(chinese.items()):
                    f.write('%d %r %s\n' % (num, t, cs[0].where() if cs else ''))

    print('english.txt: %d numbers' % len(english))
    for prog in sorted(tables):
        print('  %-10s %d numbers' % (prog, len(tables[prog])))
    print('clashes within a program: %d; editor/satellite overlaps: %d'
          % (len(clashes), len(satellite_clash)))


if __name__ == '__main__':
    main(sys.argv[1:])
