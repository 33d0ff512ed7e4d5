#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/ (run from anywhere)."""
import json
import os
import sqlite3
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def frame(payload):
    head = b"VKSV" + struct.pack("<HI", 1, len(payload)) + payload
    return head + struct.pack("<I", zlib.crc32(head) & 0xFFFFFFFF)


def string(text):
    raw = text.encode("utf-8")
    return struct.pack("<I", len(raw)) + raw


def int_field(name, value):
    return string(name) + b"\x01" + struct.pack("<i", value)


# Level files.
put("level_file", "list.json", json.dumps({"levels": [
    {"levelId": 0, "topic": "Fruits", "words": ["APPLE", "MANGO", "PEACH"]},
    {"levelId": 1, "topic": "Meyve", "words": ["ELMA", "ÜZÜM", "İNCİR"]}]}))
put("level_file", "falling.json", json.dumps({"levelId": 0, "topic": "Mobilya", "words": ["SEHPA", "KOLTUK"],
    "board": {"letters": [{"wordId": 0, "letterId": 0, "letter": "S", "row": 0, "col": 0},
                          {"wordId": 1, "letterId": 0, "letter": "K", "row": 1, "col": 0}]}}))
put("level_file", "empty_word.json", json.dumps({"levels": [{"levelId": 0, "topic": "x", "words": ["", "AB"]}]}))

# Player record: the old binary file and the stored JSON.
ints = [("coins", 240), ("gems", 0), ("currentLevelId", 12), ("currentLevelEnglishId", 3),
        ("currentDailyPuzzleId", 1), ("currentBonusLevelId", 0)]
rest = [("foundExtraLetterCount", 5), ("extraHintCount", 3), ("extraShuffleCount", 2), ("extraRevealCount", 1),
        ("wordCount", 40), ("brainRank", 1), ("tickets", 5), ("points", 900)]
fields = b"".join(int_field(n, v) for n, v in ints)
fields += string("availableThemeIds") + b"\x02" + struct.pack("<I", 2) + struct.pack("<ii", 0, 3)
fields += b"".join(int_field(n, v) for n, v in rest)
put("player_record", "player.save", frame(string("Player") + struct.pack("<I", 15) + fields))
put("player_record", "player.json", json.dumps(dict(ints + [("availableThemeIds", [0, 3])] + rest),
                                               separators=(",", ":")))
put("player_record", "negative.json", '{"coins":-5,"currentLevelId":-1,"tickets":-2}')

# Extra words.
words = ["KALEM", "ŞEKER", "AB"]
payload = string("DictionaryExtraWords") + struct.pack("<I", 1) + string("wordList") + b"\x03"
payload += struct.pack("<I", len(words)) + b"".join(string(w) for w in words)
put("extra_words", "words.save", frame(payload))
put("extra_words", "empty.save", frame(string("DictionaryExtraWords") + struct.pack("<I", 0)))

# Promotional links.
for i, link in enumerate(["vokarinpromo://coins/100", "vokarinpromo://powerup/hint/3",
                          "vokarinpromo://powerup/shuffleReveal/2", "vokarinpromo://coins/1073741824"]):
    put("promo_link", "link%d.txt" % i, link)

# Script files.
put("script_file", "steps.txt", "wait 1.5\ntap PlayButton\nframes 30\ndrag 0 0 0 3 0.4\nrelease\nscreenshot /dev/null\n")
put("script_file", "pointer.txt", "# a comment\npress 100 200\nmove 120.5 210\nrelease\nkey back\nprobe 1 2\n")

# Preferences stores: ours, and ours with another table layout.
for name, create in [("store.sqlite3", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY NOT NULL) STRICT"),
                     ("layout.sqlite3", "CREATE TABLE prefs(k, v)")]:
    path = os.path.join(HERE, "corpus", "prefs_store", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute(create)
    db.execute("PRAGMA application_id=%d" % 0x564B524E)
    if "STRICT" in create:
        db.executemany("INSERT INTO prefs VALUES(?, ?)", [("coins", 5), ("AnalyticUserId", "abc"), ("volume", 0.5)])
    db.commit()
    db.execute("PRAGMA journal_mode=DELETE")
    db.close()
