#!/usr/bin/python3
"""Writes the binary seeds of the gallery data file and database fuzz targets: a gallery
data file and a gallery database holding one small picture, both as the program writes
them. Run from the repository's root: fuzz/make-seeds.py"""
import os
import sqlite3

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/"


def picture_text(data):
    """The settings document's text form of binary data: 6 bits a character."""
    acc, bits, text = 0, 0, []
    for byte in data:
        acc, bits = (acc << 8) | byte, bits + 8
        while bits >= 6:
            bits -= 6
            text.append(ALPHABET[acc >> bits])
            acc &= (1 << bits) - 1
    if bits:
        text.append(ALPHABET[acc << (6 - bits)])
    return "".join(text)


def new_database(path, copy_of=None):
    """A database file of small pages at path, empty or a copy of another."""
    if os.path.exists(path):
        os.remove(path)
    if copy_of:
        open(path, "wb").write(open(copy_of, "rb").read())
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=512")
    return db


picture = open("fuzz/corpus/jpeg/progressive.jpg", "rb").read()
settings = "\r\n[Gallery]\r\nLastPage=2\r\nTitle1=Lake\r\n\r\n[Pic1]\r\nTitle1=Shore\r\n" \
           "Description1=\"one line\",two\r\n"

with open("fuzz/corpus/gallerydata/two-pictures.gdf", "w", newline="") as gdf:
    gdf.write("[General]\r\nLastPage=2\r\n[Gallery]\r\nTitle1=Lake\r\n"
              "[Pic1]\r\nTitle1=Shore\r\nPic=" + picture_text(picture) + "\r\n"
              "[Pic13]\r\nThumb=xyz\r\nPic=" + picture_text(picture[:200]) + "\r\n")

db = new_database("fuzz/corpus/database/one-gallery.db")
db.execute("CREATE TABLE PROJECT(Id VARCHAR(20) PRIMARY KEY, Name VARCHAR(50), Settings BLOB)")
db.execute("CREATE TABLE PICS(ProjectId VARCHAR(20), Num INTEGER, Format VARCHAR(4), "
           "Thumb BLOB, Pic BLOB, Exif BLOB, PRIMARY KEY(ProjectId,Num))")
db.execute("CREATE TABLE CUTPICS(CutId INTEGER PRIMARY KEY, ProjectId VARCHAR(20), Num INTEGER, "
           "Thumb BLOB, Pic BLOB, Title1 TEXT, Title2 TEXT, Description1 TEXT, "
           "Description2 TEXT)")
db.execute("INSERT INTO PROJECT VALUES('45000.5', 'Lake', ?)", (settings.encode(),))
db.execute("INSERT INTO PICS(ProjectId, Num, Format, Thumb, Pic) VALUES('45000.5', 1, 'jpg', "
           "?, ?)", (picture[:40], picture[:300]))
db.execute("INSERT INTO CUTPICS(ProjectId, Num, Thumb, Pic, Title1) VALUES('45000.5', 2, ?, ?, "
           "'Cut')", (picture[:20], picture[:60]))
db.commit()
db.execute("VACUUM")
db.close()

# Another program's table of the same name, and a file of a newer format that can be
# read but not written.
db = new_database("fuzz/corpus/database/foreign-table.db")
db.execute("CREATE TABLE CUTPICS(CutId INTEGER PRIMARY KEY, Title TEXT)")
db.execute("INSERT INTO CUTPICS VALUES(1, 'not ours')")
db.commit()
db.close()
newer = bytearray(open("fuzz/corpus/database/one-gallery.db", "rb").read())
newer[18:20] = b"\x03\x03"
open("fuzz/corpus/database/newer-format.db", "wb").write(newer)

# A schema that spells the kind of a table in capitals, which the engine reads as a table.
db = new_database("fuzz/corpus/database/schema-spelling.db",
                  copy_of="fuzz/corpus/database/one-gallery.db")
db.execute("PRAGMA writable_schema = ON")
db.execute("UPDATE sqlite_master SET type = 'Table' WHERE name = 'PROJECT'")
db.commit()
db.close()
