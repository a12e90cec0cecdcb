#!/usr/bin/env python3
"""Writes two small SPSS files whose item names and value labels are Japanese,
for comparing how the Linux and the Windows builds decode them:

  japanese_utf8.sav   as SPSS 16 and later write it: text in UTF-8, said so
                      by the character-encoding record, long names in their
                      own record;
  japanese_cp932.sav  as an older Japanese SPSS wrote it: text in code page
                      932, named only by the character code of the machine
                      record, names in the 8-byte name fields.

The file layout is written here from the published description of the SPSS
system file (uncompressed cases), not through ReadStat, so the program's
reader is checked against files it did not write. Beside them goes
expected.json: each item's name and category names as the program must
report them, in UTF-8.

  tests/cross/make_japanese_sav.py OUTPUT_FOLDER
"""
import json
import random
import struct
import sys
from pathlib import Path

SYSMIS = -1.7976931348623157e308  # -DBL_MAX
F8_0 = (5 << 16) | (8 << 8)  # print and write format F8.0

# Kanji and kana only: code page 932 and the Shift_JIS of glibc's iconv map
# these alike (they differ on the wave dash, the yen sign, the full-width
# minus and the vendor extensions, none of which are here).
ITEMS = [
    ("満足度", {1: "不満", 2: "普通", 3: "満足"}),
    ("価格感", {1: "安い", 2: "適正", 3: "高い", 9: "無回答"}),
    ("再購入", {1: "しない", 2: "たぶん", 3: "する"}),
]
USER_MISSING = {"価格感": 9.0}
CASES = 120


def check_same_in_both_maps(text):
    if text.encode("cp932").decode("shift_jis") != text:
        sys.exit(f"{text!r}: code page 932 and Shift_JIS map it differently")


def answers():
    """Three items from one latent trait (correlation about 0.5), with a few
    system-missing answers and the user-missing code 9."""
    rng = random.Random(20270102)
    rows = []
    for case in range(CASES):
        trait = rng.gauss(0.0, 1.0)
        row = []
        for k in range(len(ITEMS)):
            z = 0.7 * trait + 0.7 * rng.gauss(0.0, 1.0)
            row.append(1.0 if z < -0.5 else 2.0 if z < 0.5 else 3.0)
        if case % 17 == 5:
            row[1] = 9.0
        if case % 23 == 7:
            row[2] = SYSMIS
        rows.append(row)
    return rows


def padded(raw, width):
    if len(raw) > width:
        sys.exit(f"{raw!r} is longer than {width} bytes")
    return raw + b" " * (width - len(raw))


def int32s(*values):
    return struct.pack("<" + "i" * len(values), *values)


def info_record(subtype, size, payload):
    return int32s(7, subtype, size, len(payload) // size) + payload


def system_file(encoding, character_code, long_names):
    rows = answers()
    out = bytearray()
    out += b"$FL2"
    out += padded(b"@(#) SPSS DATA FILE polychoric-bayes test fixture", 60)
    out += int32s(2, len(ITEMS), 0, 0, len(rows))
    out += struct.pack("<d", 100.0)
    out += b"01 Jan 26" + b"00:00:00" + padded(b"", 64) + b"\0\0\0"

    names = [name.encode(encoding) for name, _ in ITEMS]
    short = [f"Q{k + 1}".encode() if long_names else names[k] for k in range(len(ITEMS))]
    for k, (name, _) in enumerate(ITEMS):
        missing = [USER_MISSING[name]] if name in USER_MISSING else []
        out += int32s(2, 0, 0, len(missing), F8_0, F8_0) + padded(short[k], 8)
        out += struct.pack("<" + "d" * len(missing), *missing)

    for k, (_, labels) in enumerate(ITEMS):
        out += int32s(3, len(labels))
        for value, label in labels.items():
            raw = label.encode(encoding)
            entry = bytes([len(raw)]) + raw
            entry += b" " * (-len(entry) % 8)
            out += struct.pack("<d", float(value)) + entry
        out += int32s(4, 1, k + 1)

    # Release 16.0.0, IEEE doubles, little-endian, the file's character code.
    out += info_record(3, 4, int32s(16, 0, 0, -1, 1, 1, 2, character_code))
    out += info_record(4, 8, struct.pack("<ddd", SYSMIS, 1.7976931348623157e308,
                                         -1.7976931348623155e308))
    if long_names:
        pairs = b"\t".join(s + b"=" + n for s, n in zip(short, names))
        out += info_record(13, 1, pairs)
        out += info_record(20, 1, encoding.upper().encode())
    out += int32s(999, 0)
    for row in rows:
        out += struct.pack("<" + "d" * len(row), *row)
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, labels in ITEMS:
        for text in [name, *labels.values()]:
            check_same_in_both_maps(text)
    (folder / "japanese_utf8.sav").write_bytes(system_file("utf-8", 65001, long_names=True))
    (folder / "japanese_cp932.sav").write_bytes(system_file("cp932", 932, long_names=False))
    expected = [
        {"name": name,
         "categories": [label for value, label in labels.items()
                        if float(value) != USER_MISSING.get(name)]}
        for name, labels in ITEMS
    ]
    (folder / "expected.json").write_text(json.dumps(expected, ensure_ascii=False, indent=1) + "\n",
                                          encoding="utf-8")


if __name__ == "__main__":
    main()
