#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/. Run again after changing a seed here.

profile_reader_fuzz inputs: section, LF, key, LF, then the file's bytes.
full_load_fuzz inputs: one layout byte, then the list file, INFO_SEPARATOR, then the info file
(no separator: no info file at all).
text_search_fuzz inputs: the keyword, LF, then the name. A layout byte of 0x80 + n puts the end of the list
reader's first block after the list's first n bytes; below 0x80 the list is the whole file.
Every other seed here ends that block just before the list's first LF, so its first line end
is split across two blocks.
check_fuzz inputs: the list file, NEXT_FILE, the info file, NEXT_FILE, the settings file (a
file whose part is missing is not there).
"""
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
INFO_SEPARATOR = b"\0--info--\0"
NEXT_FILE = b"\0--next--\0"


def utf16le(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


PROFILE_SEEDS = {
    "heading-with-tags": b"BigRace64(U)[!]\nMICROCODE\n"
    b"[BigRace64(U)[!]]\r\nMICROCODE=PLYEX 1.23\r\npl=3\r\nRS=80%\r\n",
    "utf8-bom": b"Game\npl\n\xef\xbb\xbf[Game]\r\npl=5\r\n",
    "utf16le": b"Game\nCOMMENT\n" + utf16le("[Game]\r\nCOMMENT=caf\u00e9 \u20ac ok\r\n"),
    "quotes": b"q\nk\n[q]\nk=\" spaced \"\nk2='x\"\nk3='\nk4=\"\"\n",
    "cr-only": b"S\nRS\n[S]\rRS=80%\r[T]\rRS=10%",
    "nul-bytes": b"S\x00x\nk\n[S\x00x]\nk=v\x00w\n",
    "blanks-and-comments": b" s \n\tK \n; [s]\n[ s ]\n ;K=no\n K \t= yes \x0b\n",
    "heading-without-bracket": b"abc\nk\n[abc\nk=1\n[abc]x\nk=2\n[abc] ]\nk=3\n",
    "repeated-sections": b"dup\nk\n[dup]\nj=1\n[dup]\nk=2\n[DUP]\nk=3\n",
    "long-value": b"L\nk\n[L]\nk=" + b"x" * 900 + b"\n",
    "lines-without-equals": b"s\nk\nk=before any heading\n[s]\nk\n=v\nk==x\n",
    "letter-case": b"bigrace\nmicrocode\n[BIGRACE]\nMicroCode=PLYEX\n",
    "eight-bit": b"\xe9t\xe9\nk\n[\xc9T\xc9]\nk=upper\n[\xe9t\xe9]\nk=\xff\xfe\x80\n",
    "empty-file": b"s\nk\n",
    "vertical-tab": b"s\nk\n\x0b[s]\x0b\n\x0bk\x0b=\x0b'v'\x0b\n",
    "no-line-end": b"s\nk\n[s]\nk=last",
}

LIST_CRLF = b"Big Race 64 (U) [!]\r\nsuper_kart_3 (E)\r\nHYPER GOLF 12 (J)\r\n"
INFO_CRLF = (
    b"[superkart3(E)]\r\nMICROCODE=PLYEX2 2.05\r\npl=4\r\nRS=95%\r\nCOMMENT=fine\r\n\r\n"
    b"[BigRace64(U)[!]]\r\nMICROCODE=PLYEX 1.23\r\npl=3\r\nRS=80%\r\nCOMMENT=intro slow\r\n"
)

LOAD_SEEDS = {
    "crlf": LIST_CRLF + INFO_SEPARATOR + INFO_CRLF,
    "cr-only": LIST_CRLF.replace(b"\r\n", b"\r") + INFO_SEPARATOR + INFO_CRLF.replace(b"\r\n", b"\r"),
    "lf-and-mixed": b"a\nb\r\nc\rd" + INFO_SEPARATOR + b"[a]\npl=1\r[b]\r\npl=2\n[c]\rpl=3",
    "empty-and-blank-lines": b"\r\n\r\n   \r\n_ _\r\n\n\nx\r\n" + INFO_SEPARATOR
    + b"[]\npl=empty name\n[x]\npl=5\n",
    "nul-bytes": b"a\x00b\r\n\x00\r\n" + INFO_SEPARATOR + b"[a\x00b]\nRS=1%\n[\x00]\nRS=2%\n",
    "utf8-bom": b"\xef\xbb\xbfFirst\r\nSecond\r\n" + INFO_SEPARATOR
    + b"\xef\xbb\xbf[First]\r\npl=1\r\n[Second]\r\npl=2\r\n",
    "utf16le-info": b"Caf\xe9 Racer\r\n" + INFO_SEPARATOR
    + utf16le("[Caf\u00e9Racer]\r\nCOMMENT=\u00e9t\u00e9 \u201cok\u201d\r\n"),
    "no-info-file": LIST_CRLF,
    "missing-sections": b"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n" + INFO_SEPARATOR
    + b"[two]\r\npl=2\r\n[four]\r\npl=4\r\n",
    "duplicate-names": b"Same (U)\r\nsame (u)\r\nSame_(U)\r\n" + INFO_SEPARATOR
    + b"[Same(U)]\r\nMICROCODE=a\r\n[same(u)]\r\nMICROCODE=b\r\n",
    "long-line": b"L" * 2000 + b"\r\nshort\r\n" + INFO_SEPARATOR + b"[" + b"L" * 2000 + b"]\r\npl=0\r\n",
    "eight-bit": b"\xe9\xe8\xff (E)\r\n\x80\x81\r\n" + INFO_SEPARATOR
    + b"[\xe9\xe8\xff(E)]\r\nCOMMENT='quoted \xff'\r\n",
    "stray-crs": b"a\r\r\nb\r\r\r\nc\n\r" + INFO_SEPARATOR + b"[a]\r\r\npl=1\r\r\n",
    "empty-info-file": b"a\r\nb" + INFO_SEPARATOR,
}

TEXT_SEARCH_SEEDS = {
    "utf8-name-lower-keyword": "cr\u00e8me\nCr\u00e8me Derby (E)".encode("utf-8"),
    "windows-1252-name": "\u00e9toile\n".encode("utf-8") + b"\xc9TOILE (F)",
    "greek-sigmas": "\u03c3\u03bf\u03c6\u03bf\u03c2\n\u03a3\u039f\u03a6\u039f\u03a3 Quest".encode("utf-8"),
    "cyrillic": "\u0416\u0443\u043a\n\u0416\u0423\u041a Rally".encode("utf-8"),
    "beyond-the-basic-plane": "\U00010428\n\U00010400 Tales".encode("utf-8"),
    "kelvin-sign": "\u212aart\nKart".encode("utf-8"),
    "sharp-s": "STRASSE\nStra\u00dfe".encode("utf-8"),
    "invalid-utf8-name": "\u00c3\u00a9\n".encode("utf-8") + b"Caf\xc3(\xc3\xa9",
    "overlong-and-surrogate": b"\xc0\xaf\n\xed\xa0\x80\xe0\x80\xaf\xf4\x90\x80\x80",
    "cut-sequences": b"a\xe2\x82\nb\xf0\x90\x90",
    "byte-order-mark": "\u00e9toile\n".encode("utf-8") + b"\xef\xbb\xbf" + "\u00c9toile".encode("utf-8"),
    "windows-1252-keyword": b"caf\xe9\nCAF\xc9 Racer",
    "ascii-with-blanks": b"  r_k \n  super_kart  ",
    "nul-bytes": b"x\x00S\nx\x00super",
    "keyword-only": b"race",
}


SETTINGS = b"[SETTINGS]\r\nclversion=1.0\r\nfirstime=0\r\n"
CHECK_SEEDS = {
    "clean": LIST_CRLF + NEXT_FILE + INFO_CRLF + NEXT_FILE + SETTINGS,
    "names-and-sections": b"Same (U)\r\nSame_(U)\r\nSame (U)\r\nNone\r\n _ \r\n\tTab\r\n"
    + NEXT_FILE + b"[Same(U)]\r\nMICROCODE=a\r\npl=7\r\n[Tab]\r\npl=\r\n[Other]\r\npl=1\r\n"
    + NEXT_FILE + SETTINGS,
    "repeats-and-cut": b"a\r\n" + NEXT_FILE + b"[a]\r\npl=1\r\nPL=2\r\nCOMMENT=" + b"c" * 850
    + b"\r\n[A]\r\nRS=1\r\n" + NEXT_FILE + b"[SETTINGS]\r\nclversion=" + b"v" * 800 + b"\r\n",
    "windows-readings": b"T (U) [!]\nU\n" + NEXT_FILE + b"\xef\xbb\xbf[T(U)[!]]\r\npl=5\r\n[U]\r\n"
    + NEXT_FILE + b"[SETTINGS]\r\nfirstime=yes\r\n",
    "encodings-and-controls": b"Caf\xc3\xa9\r\nCaf\xe9\r\nNu\x00l\r\n" + NEXT_FILE
    + b"[Caf\xc3\xa9]\r\nCOMMENT=\x7f\r\n[Caf\xe9]\r\npl=0\r\n",
    "utf16le-info": b"Caf\xe9\r\n" + NEXT_FILE + utf16le("[Caf\u00e9]\r\npl=9\r\npl=1\r\n")
    + NEXT_FILE + utf16le("[SETTINGS]\r\nclversion=\r\n"),
    "list-only": b"a\rb\r\n\nc",
}


def with_layout(number, data):
    lf = data.split(INFO_SEPARATOR)[0].find(b"\n")
    split = number % 2 == 0 and 0 <= lf < 0x80
    return bytes([0x80 + lf if split else 0]) + data


def write(target, seeds):
    folder = HERE / "corpus" / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    write("profile_reader_fuzz", PROFILE_SEEDS)
    write("text_search_fuzz", TEXT_SEARCH_SEEDS)
    write("full_load_fuzz", {
        name: with_layout(number, data) for number, (name, data) in enumerate(LOAD_SEEDS.items())
    })
    write("check_fuzz", CHECK_SEEDS)
