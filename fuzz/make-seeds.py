#!/usr/bin/env python3
"""Writes the small seed corpus under fuzz/corpus/ (run from anywhere)."""
import os
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("cp1252"))


def lines(values):
    return "".join(v + "\r\n" for v in values)


def download_bytes(days):
    # Settings block: rectangular tank 120x100x200 cm, start slot 0, then readings.
    settings = [0] * 50
    settings[5] = 1
    settings[6], settings[7] = 0, 120
    settings[8], settings[9] = 0, 100
    settings[10], settings[11] = 0, 200
    values = [str(v) for v in settings] + [""] * 600
    for day in range(days):
        values += [str(40 + day % 50), str(day % 256), str((day * 7) % 256)]
    return values


def crc_xmodem(data):
    crc = 0
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


def reply(start, end, data, whole=True):
    length = len(data) + (15 if whole else 0)
    head = bytes([0x53, 0x49, length >> 8, length & 0xFF, 1, 0, 0, 0, 0,
                  start >> 8, start & 0xFF, end >> 8, end & 0xFF]) + data
    crc = crc_xmodem(head)
    return head + bytes([crc >> 8, crc & 0xFF])


# Download files: compressed as the program writes them, plus one already inflated.
put("CompressedLines", "b-short", zlib.compress(lines(download_bytes(20)).encode(), 9))
put("CompressedLines", "b-odd-entries", zlib.compress(lines(["0", "x", "", "300", "-1"] * 12).encode(), 9))
put("CompressedLines", "plain-text", lines(download_bytes(5)))

# A-file text: header, marker, then address/value lines split across lines.
dump = ["Tolvik monitor", "Version 2.1", "DUMP:"]
row = ""
for address, value in enumerate(download_bytes(4)[:80]):
    row += "%04d,%s," % (address, value or "0")
    if address % 6 == 5:
        dump.append(row)
        row = ""
dump.append(row)
put("DumpText", "a-file", lines(dump))
put("DumpText", "split-values", "hdr\r\nDUMP:\r\n0000,1,0001,\r\n2,0002,3\r0003,4,\n")

# Replies: first byte picks the expected start / 20, second the chunking.
put("ReplyFraming", "whole", bytes([0, 3]) + reply(0, 32, bytes(range(32))))
put("ReplyFraming", "data-only", bytes([1, 9]) + reply(20, 52, bytes(range(32)), whole=False))
put("ReplyFraming", "two-and-part", bytes([0, 1]) + reply(0, 16, bytes(16)) + reply(0, 16, bytes(16))[:9])

# INI texts: a hand-edited config.ini and brand.dat's lines.
put("IniText", "config.ini", "[Port]\r\nPort = COM4\r\nBaud=9600\r\n\r\n[Outlook]\r\nCity=Oslo\r\n")
put("IniText", "brand.dat", "[general]\r\nwebsite=https://example.org\r\ncaption=Zelmo\r\nnews=\r\n")
put("IniText", "odd", "key before=1\r\n[ a ]\r\n=no key\r\nno equals\r\n[A]\r\nk= v \r\n")

# Download file names.
put("DownloadFileName", "b-file", "b202412310459.dat")
put("DownloadFileName", "a-file-path", "C:\\Data\\Tolvik\\A200902281200.dat")
put("DownloadFileName", "bad-date", "/home/u/data/b202302301261.dat")

# Outdoor temperature files.
put("OutdoorCsv", "kept", "date,mean\r\n2024-01-01,-3.5\r\n2024-01-02,0.25\r\n")
put("OutdoorCsv", "semicolons", "Datum;Mittel\n2024-02-01;4,5\n\n2024-02-01\t5,5\nbad line\n")
