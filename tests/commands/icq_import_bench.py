#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The work of orbivex-icq --import into an empty observations file, written
as a plain Python script: the ICQ lines of an archive parsed into the
320-byte records of the observations file, the lines given twice taken
once, the records sorted newest first and written beside the file, which
they replace in one step. On the archives of the benchmark it writes the
same bytes as the command; it leaves out the notes the command gives.

Run by icq_import_bench.sh beside the command, by hand, never by the build:
    /usr/bin/python3 icq_import_bench.py ARCHIVE.icq Vds.dat
"""

import calendar
import os
import re
import struct
import sys

TEMPLATE_START = b"IIIYYYYMnL"
CONTROL_BYTE = re.compile(rb"[\x00-\x1f\x7f]")
MAGNITUDE = re.compile(rb"[-+0-9.]+")
DESIGNATION_REST = re.compile(rb"[0-9A-Z]*")
# The record's fields in their order: each text a length byte and its
# characters, padded with zero bytes ("33p" for a text of 32); the date as
# three 16-bit integers, the time of day a 6-byte real.
RECORD = struct.Struct("<33p13phhh6s2p2p3p3p3p6p6p6p7p5p5p5p5p51p51p51p51p")
# The columns no field holds, by their first and last column and their name
# in the remark that keeps them.
KEPT = ((23, 25, b"23"), (26, 26, b"26"), (55, 55, b"55"), (58, 58, b"58"), (64, 64, b"64"), (69, 75, b"69-75"))


def is_digits(text):
    return text.isdigit()


def is_capital(c):
    return b"A" <= c <= b"Z"


def is_small(c):
    return b"a" <= c <= b"z"


def is_mark(c):
    return c not in b" .-" and not c.isdigit()


def designation_of(line):
    """Columns 1-11 as the record's designation: b"12P", b"C/1995 O1", b"73P-C"."""
    number = line[0:3].strip(b" ")
    tenth, eleventh = line[9:10], line[10:11]
    fragment = b""
    provisional = line[3:10]
    if is_small(tenth) and is_small(eleventh):
        fragment = (tenth + eleventh).upper()
        provisional = provisional[:-1]
    elif is_small(eleventh) or is_capital(eleventh):
        fragment = eleventh.upper()
    elif eleventh != b" ":
        return None
    elif is_small(tenth):
        fragment = tenth.upper()
        provisional = provisional[:-1]
    provisional = provisional.rstrip(b" ")
    dash_fragment = b"-" + fragment if fragment else b""
    if is_digits(number):
        return None if provisional else number + b"P" + dash_fragment
    if number not in (b"", b"P"):
        return None
    if (len(provisional) < 6 or not is_digits(provisional[:4]) or not is_capital(provisional[4:5])
            or not DESIGNATION_REST.fullmatch(provisional, 5)):
        return None
    return (b"C" if number == b"" else b"P") + b"/" + provisional[:4] + b" " + provisional[4:] + dash_fragment


def day_hundredths(thousandths):
    tenths = thousandths // 100
    hundredths = min(thousandths // 10 % 10 + (1 if thousandths % 10 >= 5 else 0), 9)
    return max(tenths * 10 + hundredths, 1)


def brightness_of(line):
    """Columns 28-33 as the record stores them, and the magnitude."""
    field = line[27:33]
    fainter, uncertain = field[:1] == b"[", field[-1:] == b":"
    if fainter:
        field = field[1:]
    if uncertain:
        field = field[:-1]
    number = field.strip(b" ")
    if number == b"" and not fainter and not uncertain:
        return b" " * 6, None
    if not MAGNITUDE.fullmatch(number):
        return None, None
    try:
        magnitude = float(number)
    except ValueError:
        return None, None
    return ((b"[" if fainter else b"") + number + (b":" if uncertain else b"")).ljust(6), magnitude


def kept_columns_remark(line, thousandths):
    """The columns no field holds, as b"ICQ 23[743] 26[&] 64[m] 69-75[ICQ 22*]"."""
    kept = bytearray(line)
    if line[24:25] == b" " and int(line[22:24]) == day_hundredths(thousandths):
        kept[22:25] = b"   "
    if line[58:59] != b" ":
        kept[57:58] = b" "
    remark = b""
    for first, last, name in KEPT:
        text = bytes(kept[first - 1:last]).rstrip(b" ")
        if text:
            remark = (remark or b"ICQ") + b" " + name + b"[" + text + b"]"
    return remark


def real48(whole):
    """A whole number of 0 to 999 as a 6-byte real."""
    if whole == 0:
        return bytes(6)
    exponent = whole.bit_length() - 1
    fraction = (whole - (1 << exponent)) << (39 - exponent)
    return bytes([exponent + 129]) + fraction.to_bytes(5, "little")


def text_field(line, first, last, capacity, marked=False):
    """Columns first to last without their blanks, padded to the capacity; None when longer."""
    value = line[first - 1:last].strip(b" ")
    if marked and value and is_mark(value[:1]):
        value = value[:1] + value[1:].strip(b" ")
    return value.ljust(capacity) if len(value) <= capacity else None


def record_of(text):
    """The record of one line and its time for the sort; None for a line that is no observation."""
    if text.strip(b" ") == b"" or text.startswith(TEMPLATE_START) or CONTROL_BYTE.search(text):
        return None
    if len(text) > 80 and text[80:].strip(b" ") and len(text) < 130:
        return None
    line = text[:80].ljust(80)
    designation = designation_of(line)
    if designation is None or len(designation) > 12:
        return None
    year, month, day, hundredths, thousandth = line[11:15], line[16:18], line[19:21], line[22:24], line[24:25]
    if (not (is_digits(year) and is_digits(month) and is_digits(day) and is_digits(hundredths))
            or line[15:16] != b" " or line[18:19] != b" " or line[21:22] != b"."
            or not (thousandth == b" " or is_digits(thousandth))):
        return None
    year, month, day = int(year), int(month), int(day)
    if not (1000 <= year <= 2999 and 1 <= month <= 12 and 1 <= day <= calendar.monthrange(year, month)[1]):
        return None
    thousandths = int(hundredths) * 10 if thousandth == b" " else int(hundredths + thousandth)
    brightness, magnitude = brightness_of(line)
    if brightness is None or (magnitude is not None and not -15 <= magnitude <= 30):
        return None
    fields = (text_field(line, 36, 40, 4), text_field(line, 42, 43, 2), text_field(line, 44, 47, 4),
              text_field(line, 49, 54, 5, True), text_field(line, 56, 57, 2), text_field(line, 58, 63, 5, True),
              text_field(line, 65, 67, 3))
    if None in fields:
        return None
    aperture, focal_ratio, magnification, coma, condensation, tail, position_angle = fields
    record = RECORD.pack(designation.ljust(32), designation.ljust(12), year, month, day, real48(thousandths),
                         line[26:27], line[40:41], condensation, line[33:35], focal_ratio, coma, tail, line[75:80],
                         brightness, aperture, magnification, position_angle, b"", b"", b"", b"",
                         kept_columns_remark(line, thousandths))
    return record, (year, month, day, thousandths), line


def main():
    archive, observations = sys.argv[1], sys.argv[2]
    with open(archive, "rb") as source:
        lines = re.split(rb"\r\n|\r|\n", source.read())
    if lines and lines[-1] == b"":
        lines.pop()
    seen = set()
    records = []
    for text in lines:
        observation = record_of(text)
        if observation is None or observation[2] in seen:
            continue
        seen.add(observation[2])
        records.append(observation)
    # Newest first; reverse keeps the order of equal times, as a stable sort does.
    records.sort(key=lambda observation: observation[1], reverse=True)
    scratch = observations + ".new"
    with open(scratch, "wb") as new:
        new.write(b"".join(observation[0] for observation in records))
        new.flush()
        os.fsync(new.fileno())
    os.replace(scratch, observations)


if __name__ == "__main__":
    main()
