#!/usr/bin/env python3
"""Writes a ZIP archive whose member names are drawn at random from the characters that shells,
patterns and option parsers treat specially, with non-ASCII letters, long parts, and twins that
differ only in case or only where a pattern character stands.

    hostile_names.py ARCHIVE SEED COUNT [bytes]

Member i holds the text "member i of SEED\n", so every member's bytes are its own. The names are
written in member order, one per line, nowhere else: `unzip -Z1` is the reference for them.
Names hold no control characters and no "^" (the listing's caret form of a control character
has tests of its own), and no part that is empty, "." or "..". Every fortieth name is long: parts
of up to 255 bytes, close to 1000 bytes whole.

With "bytes", every fifth name (index 4, 9, 14, ...) is raw bytes written into the headers as they are, without the
flag that marks a name as UTF-8: code page 437 letters from an archive made on DOS (even indexes),
or bytes that are no valid UTF-8 from one made on Unix (odd indexes).
"""
import random
import sys
import zipfile

HARD = list(" '\"$`;|&<>*?[]\\{}~#%")
LETTERS = list("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.+=,@!()")
FOREIGN = ["ä", "Ö", "ß", "é", "ñ", "Ω", "ж", "日本", "ファイル", "ğ", "ø", "€", "😀"]
# Each would leave a file behind if a shell ever ran what the name spells.
COMMANDS = ["$(touch CANARY)", "`touch CANARY`", ";touch CANARY", "|touch CANARY",
            "&touch CANARY", "$(touch $KELVO_CANARY)", "`touch $KELVO_CANARY`",
            ";touch $KELVO_CANARY;"]
# A pattern character and a letter it would match, for the twin that differs only there.
WILDCARDS = [("*", "x"), ("?", "q"), ("[ab]", "a"), ("[!z]", "y")]


def piece(rng):
    roll = rng.random()
    if roll < 0.45:
        return rng.choice(HARD)
    if roll < 0.8:
        return rng.choice(LETTERS)
    if roll < 0.95:
        return rng.choice(FOREIGN)
    return rng.choice(COMMANDS)


def part(rng, longest, long=False):
    """One part of a name: not empty, not "." or "..", at most `longest` bytes of UTF-8."""
    text = ""
    if rng.random() < 0.2:
        text += rng.choice(["-", ".", "--", "-x ", ".."])
    length = 400 if long else rng.choice([1, 3, 8, 16, 30])
    for _ in range(length):
        text += piece(rng)
    if rng.random() < 0.2:
        text += rng.choice([" ", ".", "  ", ". .", " ."])
    while len(text.encode()) > longest:
        text = text[:-1]
    if text.strip(".") == "" or "/" in text:
        text = "p" + text[: max(0, len(text) - 1)]
    return text


def name(rng, long=False):
    parts = []
    depth = 3 if long else rng.choice([0, 0, 0, 0, 1, 1, 2, 3])
    for _ in range(depth):
        # A folder part ends in "~d", a file's never does: no file ever has a folder's name.
        parts.append(part(rng, 240 if long else 253, long) + "~d")
    last = part(rng, 255, long)
    if last.lower().endswith("~d"):
        last = last[:-1] + "f"
    parts.append(last)
    whole = "/".join(parts)
    # The whole name stays within 1000 bytes.
    return whole if len(whole.encode()) <= 1000 else parts[-1]


def twins(rng, first):
    """Names that differ from `first` only in case, or only where a pattern character stands."""
    found = []
    swapped = first.swapcase()
    if swapped != first and len(swapped.encode()) == len(first.encode()):
        found.append(swapped)
    for wildcard, letter in WILDCARDS:
        if wildcard in first.rsplit("/", 1)[-1]:
            head, _, tail = first.rpartition("/")
            found.append((head + "/" if head else "") + tail.replace(wildcard, letter, 1))
            break
    return found


def names(seed, count):
    rng = random.Random(seed)
    chosen = []
    seen = set()
    while len(chosen) < count:
        first = name(rng, long=len(chosen) % 40 == 0)
        group = [first] + (twins(rng, first) if rng.random() < 0.5 else [])
        if rng.random() < 0.1:
            group.append(rng.choice(WILDCARDS)[0].join(["p", "q"]))
        for candidate in group:
            if candidate not in seen and len(chosen) < count:
                seen.add(candidate)
                chosen.append(candidate)
    return chosen


DOS, UNIX = 0, 3


class RawNameInfo(zipfile.ZipInfo):
    """A member whose name goes into both headers as these bytes (zipfile would encode it)."""

    def __init__(self, raw, system):
        super().__init__(raw.decode("latin-1"), date_time=(2024, 3, 5, 14, 7, 0))
        self.raw = raw
        self.create_system = system

    def _encodeFilenameFlags(self):
        return self.raw, self.flag_bits & ~0x800


def raw_name(rng, index):
    ascii_hard = [c.encode() for c in HARD if c != "\\"] + [b"a", b"Z", b"7", b"-", b"."]
    if index % 2 == 0:
        high = [bytes([b]) for b in range(0x80, 0xFF)]  # code page 437 letters and signs
        system = DOS
    else:
        # No 0xff: unzip leaves it out of the name of the file it writes.
        high = [b"\xfe", b"\xc3", b"\x80", b"\xe2\x82", b"\xed\xa0\x80", b"\xc0\xaf"]
        system = UNIX
    text = b"r%d" % index
    for _ in range(rng.choice([2, 6, 12])):
        text += rng.choice(high) if rng.random() < 0.5 else rng.choice(ascii_hard)
    return text, system


def main():
    archive, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with_bytes = len(sys.argv) > 4 and sys.argv[4] == "bytes"
    rng = random.Random(seed + 1)
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
        for index, member in enumerate(names(seed, count)):
            if with_bytes and index % 5 == 4:
                info = RawNameInfo(*raw_name(rng, index))
            else:
                info = zipfile.ZipInfo(member, date_time=(2024, 3, 5, 14, 7, 0))
            info.external_attr = 0o644 << 16
            out.writestr(info, "member %d of %d\n" % (index, seed))


if __name__ == "__main__":
    main()
