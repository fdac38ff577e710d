#!/usr/bin/env python3
"""Writes a ZIP64 archive whose first member is 4.5 GiB of zero bytes, stored, without writing
those bytes: the data is skipped with a seek, so the archive file is sparse and takes almost no
disk. A small member follows it, so its header lies beyond 4 GiB too.

usage: zip64_archive.py ARCHIVE
"""
import struct
import sys
import zlib

HUGE_NAME = b"huge.bin"
HUGE_LENGTH = 4 * 2**30 + 2**29  # 4.5 GiB
HUGE_CRC = 0xE90177C6  # CRC-32 of HUGE_LENGTH zero bytes
AFTER_NAME = b"after.txt"
AFTER_DATA = b"after the big one\n"
DOS_TIME = (14 << 11) | (7 << 5)  # 14:07:00
DOS_DATE = ((2024 - 1980) << 9) | (3 << 5) | 5  # 2024-03-05
VERSION = 45  # ZIP64
MADE_BY = (3 << 8) | VERSION  # Unix
UNIX_FILE = 0o100644 << 16
FULL = 0xFFFFFFFF


def local_header(name, crc, size32, extra):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, VERSION, 0, 0, DOS_TIME, DOS_DATE, crc,
                       size32, size32, len(name), len(extra)) + name + extra


def central_header(name, crc, size32, offset32, extra):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, MADE_BY, VERSION, 0, 0, DOS_TIME,
                       DOS_DATE, crc, size32, size32, len(name), len(extra), 0, 0, 0, UNIX_FILE,
                       offset32) + name + extra


def main():
    huge_sizes = struct.pack("<HHQQ", 0x0001, 16, HUGE_LENGTH, HUGE_LENGTH)
    after_crc = zlib.crc32(AFTER_DATA)
    with open(sys.argv[1], "wb") as out:
        out.write(local_header(HUGE_NAME, HUGE_CRC, FULL, huge_sizes))
        out.seek(HUGE_LENGTH, 1)  # the zero bytes: a hole in the file
        after_offset = out.tell()
        out.write(local_header(AFTER_NAME, after_crc, len(AFTER_DATA), b""))
        out.write(AFTER_DATA)
        directory = out.tell()
        out.write(central_header(HUGE_NAME, HUGE_CRC, FULL, 0, huge_sizes))
        out.write(central_header(AFTER_NAME, after_crc, len(AFTER_DATA), FULL,
                                 struct.pack("<HHQ", 0x0001, 8, after_offset)))
        directory_size = out.tell() - directory
        end64 = out.tell()
        out.write(struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, MADE_BY, VERSION, 0, 0, 2, 2,
                              directory_size, directory))
        out.write(struct.pack("<IIQI", 0x07064B50, 0, end64, 1))
        out.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 2, 2, directory_size, FULL, 0))


if __name__ == "__main__":
    main()
