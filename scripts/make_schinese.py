#!/usr/bin/env python3
"""Regenerates every program's Simplified Chinese text table from its
Traditional Chinese one.

Every Traditional table of the tree gets its Simplified twin beside it:
tchinese.txt -> schinese.txt (a program with one table), <name>_tc.txt ->
<name>_sc.txt (a program with several tables, e.g. bridge/texts). Only the
text after the TAB of each "number TAB text" line is converted (OpenCC,
Taiwan to mainland phrasing); numbers, escapes and blanks stay as they are.
A short list of reviewed corrections then fixes terms where OpenCC's phrase
table picks a word a mainland automation engineer would not use.

Usage: scripts/make_schinese.py [--check]   (run from anywhere in the tree)
  --check  only report tables whose schinese file is out of date (exit 1).
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIG = "tw2sp.json"
SKIP_DIRS = {".git", "build", "node_modules"}

# Reviewed corrections applied after OpenCC (Taiwan word -> mainland word),
# in order. OpenCC converts characters and common phrases; these are the
# automation and user-interface terms it leaves in Taiwan usage or turns
# into a word of another field. Taiwan reads 列 as a row and 行 as a column,
# the mainland the other way round: see swap_rows.
# Words holding 列 that keep it (they do not mean a row).
ROW_KEEP = ["排列", "并列", "系列", "队列", "序列", "列出", "下列", "列表", "数列", "行列", "陈列", "列举"]

CORRECTIONS = [
    ("组件", "元件"), ("另存新档", "另存为"), ("预览打印", "打印预览"),
    ("说明(&H)", "帮助(&H)"), ("取得说明", "获取帮助"), ("取得", "获取"),
    ("添加(&N)", "新建(&N)"), ("结束(&X)", "退出(&X)"),
    ("寻找", "查找"), ("取代", "替换"), ("拷贝", "复制"), ("覆写", "覆盖"),
    ("搬移", "移动"), ("注解", "注释"), ("侦测", "检测"), ("检查码", "校验和"),
    ("逾时", "超时"), ("旗标", "标志"), ("比特", "位"), ("记忆卡匣", "存储卡"),
    ("即时时钟", "实时时钟"), ("接点", "触点"), ("助忆符", "助记符"),
    ("格线", "网格线"), ("同位检查", "奇偶校验"), ("磁区", "扇区"),
    ("忙线中", "占线"), ("参照", "引用"), ("交互引用", "交叉引用"),
    ("缺省", "默认"), ("数字系统", "数制"), ("进位]", "进制]"),
    ("建构", "构建"), ("机种", "机型"), ("目前", "当前"),
    ("激活", "启用"), ("停用", "禁用"), ("快速键", "快捷键"),
    ("上升缘", "上升沿"), ("下降缘", "下降沿"), ("回传", "返回"), ("重叠显示", "层叠"), ("运行此命令", "执行此命令"),
    ("共运行", "共执行"), ("通信运行", "通信执行"), ("目的档", "目标文件"),
    (" 档", " 文件"), ("档案", "文件"),
    ("工具列", "工具栏"), ("标签列", "标签栏"), ("清单", "列表"),
]


def swap_rows(text, column_text):
    """Turns Taiwan's row and column words into the mainland's: a 列 that is
    not part of a longer word becomes 行; in a text about columns (see
    COLUMN_TEXTS) 行 becomes 列 instead."""
    if column_text:
        return re.sub("(?<![运执进银流])行", "列", text)
    for i, word in enumerate(ROW_KEEP):
        text = text.replace(word, chr(1 + i))
    text = text.replace("列", "行")
    for i, word in enumerate(ROW_KEEP):
        text = text.replace(chr(1 + i), word)
    return text


# Texts that speak of columns (行 in Taiwan), per table and number.
COLUMN_TEXTS = {
    "editor/core/texts/schinese.txt": {1117, 8600, 8619, 8659, 8660, 8762},
}

# Whole texts replaced in one table (path relative to the tree -> number ->
# text), for words whose mainland form depends on the place they stand.
OVERRIDES = {
    "editor/core/texts/schinese.txt": {
        1000: "&H804",  # the interface language id of Simplified Chinese
        1144: "常规",
        1201: "新建",
        4011: "传送",  # the class of move instructions
    },
}


def tables():
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name == "tchinese.txt":
                yield os.path.join(folder, name), os.path.join(folder, "schinese.txt")
            elif name.endswith("_tc.txt"):
                yield os.path.join(folder, name), os.path.join(folder, name[: -len("_tc.txt")] + "_sc.txt")


def convert_lines(lines, overrides, columns):
    # One OpenCC run per table: texts joined by newlines (a text never holds
    # a raw line break: those are written as \n escapes).
    heads, bodies = [], []
    for line in lines:
        number, tab, text = line.partition("\t")
        heads.append(number + tab)
        bodies.append(text)
    out = subprocess.run(["opencc", "-c", CONFIG], input="\n".join(bodies) + "\n",
                         capture_output=True, text=True, check=True).stdout
    converted = out.split("\n")[: len(bodies)]
    if len(converted) != len(bodies):
        sys.exit("opencc changed the number of lines")
    result = []
    for head, text in zip(heads, converted):
        for wrong, right in CORRECTIONS:
            text = text.replace(wrong, right)
        number = int(head.rstrip("\t")) if head.rstrip("\t").isdigit() else None
        text = swap_rows(text, number in columns)
        if number in overrides:
            text = overrides[number]
        result.append(head + text)
    return result


def main():
    check = "--check" in sys.argv[1:]
    stale = 0
    for src, dst in tables():
        with open(src, encoding="utf-8", newline="") as f:
            raw = f.read()
        lines = [l[:-1] if l.endswith("\r") else l for l in raw.split("\n") if l.strip("\r") != ""]
        rel = os.path.relpath(dst, ROOT)
        text = "\n".join(convert_lines(lines, OVERRIDES.get(rel, {}), COLUMN_TEXTS.get(rel, set()))) + ("\n" if lines else "")
        old = open(dst, encoding="utf-8", newline="").read() if os.path.exists(dst) else None
        if old == text:
            continue
        stale += 1
        if check:
            print(f"out of date: {rel}")
        else:
            with open(dst, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            print(f"wrote {rel} ({len(lines)} texts)")
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
