#!/usr/bin/env python3
"""Builds small_project.plc byte by byte from the project-file layout.

The project (model KY0, code 20) has four used rows:
  row 0: X0 normally open, coil Y0
  row 1: 16-bit compare ">=" of K4X17 and H1F, coil M0
  row 2: 32-bit compare "D=" of D100V1 and K-1, coil Y1
  row 3: the net comment "Hello comment"
comments X0 (START / Start button / W1), M0 (RUN / Running), D100 (comment
"Count"), the assignment mark of X0, no file registers, English (1033).
"""
import struct
import sys

def i16(v): return struct.pack('<h', v)
def i32(v): return struct.pack('<i', v)
def text(s, w): return s.encode('ascii').ljust(w, b' ')[:w]

def cell(code, up, down, t):
    return i16(code) + i16(up) + i16(down) + text(t, 5)

def empty(): return cell(0, 0, 0, '')

def ocf(code, up, down, operand, instruction):
    return i16(code) + i16(up) + i16(down) + text(operand, 5) + text(instruction, 53)

def line(): return cell(ord('H'), 0, 0, '')

def row(cells, out, fill=True):
    cells = cells + [line() if fill else empty()] * (10 - len(cells))
    b = b''.join(cells) + out
    assert len(b) == 174
    return b

out = b''
# Header: product name, product tag, maker tag, identity, version, rows.
out += b'BRENVISTAK' + text('(Brenvistakorn)', 15) + text('Kelvo Vuvirizos Corp.', 21)
out += text('KVSTOVEL', 8) + text('Tesk005', 7) + i16(4)
assert len(out) == 63
# Row 0.
out += row([cell(ord('A'), 0, 0, 'X0')], ocf(ord('O'), 0, 0, 'Y0', ''))
# Row 1: K4X17 -> "K4X" with 17; H1F -> "H16" with 001F.
out += row([cell(134, 0, 0, '>='), cell(183, 17, 0, 'K4X'), cell(184, 0x1F, 0, 'H16')],
           ocf(ord('O'), 0, 0, 'M0', ''))
# Row 2: D100V1 -> "DV1" with 100; K-1 (32-bit) -> "K32" with FFFF FFFF.
out += row([cell(134, 0, 0, 'D='), cell(183, 100, 0, 'DV1'), cell(184, 0, 0, ''),
            cell(185, -1, -1, 'K32'), cell(186, 0, 0, '')],
           ocf(ord('O'), 0, 0, 'Y1', ''))
# Row 3: comment row (first five characters of the comment in the operand).
out += row([], ocf(ord('U'), 0, 0, 'Hello', 'CMT'), fill=False)
# Component comments: X0 (98-byte record), M0 and D100 (88-byte records).
out += i16(0) + text('START', 16) + text('Start button', 72) + text('W1', 10)
out += i16(1024 + 0) + text('RUN', 16) + text('Running', 72)
out += i16(8192 + 100) + text('', 16) + text('Count', 72)
out += i16(-7968)
# Areas.
out += b'Area_FR' + i16(0)
titles = [''] * 7 + ['%d.' % i for i in range(1, 7)]
out += b'Area_PT' + b''.join(text(t, 32) for t in titles)
out += b'Area_NC' + i16(1) + i16(3) + text('Hello comment', 200)
msu = bytearray(3069)
msu[0] = 1  # X0
out += b'AreaMSU' + bytes(msu)
out += b'AreLCID' + i32(1033)
out += b'PlcType' + i32(20)
assert out[-11:-4] == b'PlcType'

path = sys.argv[1] if len(sys.argv) > 1 else 'small_project.plc'
with open(path, 'wb') as f:
    f.write(out)
print(path, len(out))
