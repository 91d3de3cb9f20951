#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ (run from anywhere).

Seeds named "ok-..." are input as it really comes (a whole year's download, a
monitor's right answers): tests_fuzz_replay checks that each gets past its target's
checks, so the fuzzer starts from inputs that reach the code behind them."""
import math
import os
import struct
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


MEMORY = 2048  # addresses 0 to 2047 a download reads
READINGS = 650  # day 1, the most recent, lies here; three bytes a day


def year_image(days=365):
    """A monitor's memory after a year: an upright 1270-litre tank, two fuel prices,
    one refill in winter, room temperatures and a level for every day."""
    image = bytearray(MEMORY)
    image[0], image[1] = 1, 2
    struct.pack_into(">HHHH", image, 6, 130, 70, 140, 1270)  # height, width, length, volume
    image[14], image[15], image[16], image[17], image[18] = 1, 0, 0, 1, 1
    image[21] = 1  # the second price is in force
    struct.pack_into(">HH", image, 22, 58, 67)
    image[39], image[40] = 3, 6
    litres, refilled = 980.0, False
    for t in range(days):
        winter = math.sin(math.pi * t / (days - 1))
        litres -= max(0.5, 2.0 + 9.5 * winter + 1.2 * math.sin(t * 1.7))
        if not refilled and litres < 170.0:
            litres, refilled = 1150.0, True
        litres = max(litres, 20.0)
        room_f = round(68.0 - 3.5 * winter + 1.5 * math.cos(t * 2.3))
        level = round((130 - (litres * 130 / 1270 + 8) + 3) * 10)
        address = READINGS + 3 * (days - t - 1)
        image[address] = room_f + 40
        image[address + 1] = ((1 if refilled else 0) << 4) | ((level >> 8) & 0x0F)
        image[address + 2] = level & 0xFF
    return bytes(image)


def days_earlier(image, days):
    """The same monitor's memory Days days before: readings moved towards the oldest end."""
    earlier = bytearray(image)
    for day in range(1, (MEMORY - READINGS) // 3 + 1):
        to = READINGS + 3 * (day - 1)
        source = to + 3 * days
        earlier[to:to + 3] = image[source:source + 3] if source + 2 < MEMORY else bytes(3)
    earlier[21] = (earlier[READINGS + 1] >> 4) & 0x07
    return bytes(earlier)


def byte_file_text(image):
    """A b-file's text: one line an address, the ones after the memory left empty."""
    return lines([str(b) for b in image[:MEMORY - 1]] + [""] * (5000 - (MEMORY - 1))).encode()


YEAR = year_image()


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


# Download files. Mode byte 1: the text inside, which the target compresses; mode 0: the
# file's bytes as stored (a zlib stream, or text already inflated).
WRITTEN, STORED = b"\x01", b"\x00"
put("CompressedLines", "ok-year-text", WRITTEN + byte_file_text(YEAR))
put("CompressedLines", "ok-year-file", STORED + zlib.compress(byte_file_text(YEAR), 9))
put("CompressedLines", "ok-half-year-text", WRITTEN + byte_file_text(days_earlier(YEAR, 180)))
put("CompressedLines", "b-short", STORED + zlib.compress(lines(download_bytes(20)).encode(), 9))
put("CompressedLines", "b-odd-entries", WRITTEN + lines(["0", "x", "", "300", "-1"] * 12).encode())
put("CompressedLines", "plain-text", STORED + lines(download_bytes(5)).encode())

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
year_dump = ["Tolvik monitor", "Version 2.1", "DUMP:"]
for address in range(MEMORY - 1):
    # An address a line; now and then its value starts the next line.
    if address % 5 == 4:
        year_dump += ["%04d," % address, "%d," % YEAR[address]]
    else:
        year_dump.append("%04d,%d," % (address, YEAR[address]))
put("DumpText", "ok-year-dump", lines(year_dump))
put("DumpText", "split-values", "hdr\r\nDUMP:\r\n0000,1,0001,\r\n2,0002,3\r0003,4,\n")

# Replies: first byte the mode (1: checksums put right, lengths counting the whole reply;
# 3: the same, lengths counting the data; 0: as they are), second the expected start / 20,
# third the chunking.
BLOCKS = [(0, 500), (500, 1000), (1000, 1500), (1500, 2000), (2000, 2047)]
download = b"".join(reply(a, b, YEAR[a:b]) for a, b in BLOCKS)
put("ReplyFraming", "ok-download-checked", bytes([1, 0, 3]) + download)
put("ReplyFraming", "ok-download-raw", bytes([0, 0, 5]) + download)
put("ReplyFraming", "ok-block-data-only", bytes([3, 25, 11]) + reply(500, 1000, YEAR[500:1000], whole=False))
put("ReplyFraming", "ok-bad-checksum-put-right", bytes([1, 75, 2]) + reply(1500, 2000, YEAR[1500:2000])[:-1] + b"\0")
put("ReplyFraming", "whole", bytes([0, 0, 3]) + reply(0, 32, bytes(range(32))))
put("ReplyFraming", "data-only", bytes([0, 1, 9]) + reply(20, 52, bytes(range(32)), whole=False))
put("ReplyFraming", "two-and-part", bytes([0, 0, 1]) + reply(0, 16, bytes(16)) + reply(0, 16, bytes(16))[:9])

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

# Port discovery: flags (bit 0: the device list cannot be read), config.ini, captions,
# listed ports, terminal device paths, separated by NUL bytes.
def discovery(flags, config, captions, ports, terminals=()):
    return bytes([flags]) + b"\0".join(
        "".join(x + "\r\n" for x in part).encode("cp1252") for part in (config, captions, ports, terminals))


put("PortDiscovery", "ok-bridge-caption", discovery(0, [], [
    "Communications Port (COM1)", "Silicon Labs CP210x USB to UART Bridge (COM7)"], ["COM1", "COM7"]))
put("PortDiscovery", "ok-forced-number", discovery(
    0, ["[General]", "Port=4", "Baud=4", "Databits=1", "Parity=0", "StopBits=2"], [], ["COM1", "COM4"]))
put("PortDiscovery", "ok-linux-bridge", discovery(0, ["[General]", "Port="], [
    "CP2102 USB to UART Bridge Controller (ttyUSB0)"], ["ttyS0", "ttyUSB0"]))
put("PortDiscovery", "ok-forced-terminal", discovery(
    1, ["[General]", "Port = /dev/pts/3", "Baud=x"], [], ["ttyS0"], ["/dev/pts/3"]))
put("PortDiscovery", "device-list-unreadable", discovery(1, ["[General]", "Port=COM9"], [], ["COM1"]))


# The download: op bytes (op % 8: 0 answer the last request, 1 the same with the length
# counting the data, 2 raw bytes, 3 a damaged answer, 4 time passes, 5 the line lost,
# 6 the Download button again, 7 writes fail or work again); an answer's data follows it.
def answers(image, op=0 + 8 * 5):
    return b"".join(bytes([op]) + image[a:b] for a, b in BLOCKS)


TIME, LOST, RESTART, WRITES = 4, 5, 6, 7
put("Download", "ok-year", answers(YEAR))
put("Download", "ok-year-data-only", answers(YEAR, 1 + 8 * 30))
put("Download", "ok-after-silence-and-damage", bytes([TIME]) + bytes([3 + 8]) + YEAR[0:500] + b"\x01\x07" +
    bytes([TIME]) + answers(YEAR))
put("Download", "ok-line-lost-then-again", bytes([0]) + YEAR[0:500] + bytes([LOST, RESTART]) + answers(YEAR))
put("Download", "garbage-then-silence", bytes([2 + 8 * 20]) + bytes(range(180)) + bytes([TIME] * 4))
put("Download", "writes-fail", bytes([WRITES, RESTART, TIME, WRITES, RESTART]) + answers(YEAR)[:700])


# The history: the number of downloads less 1, then each download (day after 1 January
# 2009 as a word, hour, length as a word, memory bytes), then the choices read after the
# merge (range skip, reserve, window, export fields and layout, export ranges).
def downloads(*parts):
    data = bytes([len(parts) - 1])
    for day, image in parts:
        data += struct.pack(">HBH", day, 14, len(image)) + image
    return data


CHOICES = bytes([3, 25, 30, 0x5F, 0, 2, 2, 20]) + struct.pack(">H", 300)
put("HistoryMerge", "ok-two-downloads", downloads((4000, days_earlier(YEAR, 28)), (4028, YEAR)) + CHOICES)
put("HistoryMerge", "ok-four-downloads-german-tabs", downloads(
    (3800, days_earlier(YEAR, 200)), (3900, days_earlier(YEAR, 100)), (3950, days_earlier(YEAR, 50)),
    (4000, YEAR)) + bytes([9, 10, 60, 0x7F, 1 + 3 + 18, 0, 0, 0]) + struct.pack(">H", 9999))
put("HistoryMerge", "ok-one-download-pipes-by-date", downloads((4028, YEAR)) +
    bytes([0, 0, 7, 0x1F, 2 + 3 * 1 + 9 * 3, 10, 10, 0]) + struct.pack(">H", 1))
put("HistoryMerge", "short-memory", downloads((100, YEAR[:700]), (90, YEAR[:40])) + CHOICES)
