#!/usr/bin/env python3
"""Writes Picturon's help documents and donation texts as a word processor writes rich
text, from the plain sources in tools/help:

    tools/make-help.py        (writes resources/Help and resources/Texts)

Source lines:
    # Title                    the document's title, large and centred
    = Topic                    a topic heading (blue, bold, underlined) of the outline
    == Topic                   a heading one level deeper
    @contents                  the list of all topics, as plain text
    - item                     a bulleted paragraph
    anything else              running text; a blank line ends a paragraph
Inside running text: **bold**, and [[text|address]] for a link.

Each help document N gets N.rtf and its topic outline N.ini (one topic a line, a tab
for each level, UTF-8, CR LF), which the help page reads.
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "tools" / "help"

HEADER = (r"{\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang%(lang)d"
          r"{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fnil\fcharset2 Symbol;}}" "\r\n"
          r"{\colortbl ;\red0\green0\blue255;\red128\green0\blue0;\red64\green64\blue64;}" "\r\n"
          r"{\*\generator Picturon make-help;}\viewkind4\uc1 " "\r\n")


def escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                out.append("\\'%02x" % ch.encode("cp1252")[0])
            except UnicodeEncodeError:
                code = ord(ch)
                out.append("\\u%d?" % (code if code < 0x8000 else code - 0x10000))
    return "".join(out)


def inline(text):
    """Running text with **bold** and [[text|address]] links."""
    out = []
    for part in re.split(r"(\*\*.+?\*\*|\[\[.+?\]\])", text):
        if part.startswith("**"):
            out.append(r"{\b " + escape(part[2:-2]) + "}")
        elif part.startswith("[["):
            label, address = part[2:-2].split("|")
            out.append(r'{\field{\*\fldinst{HYPERLINK "%s"}}{\fldrslt{\ul\cf1 %s}}}'
                       % (escape(address), escape(label)))
        else:
            out.append(escape(part))
    return "".join(out)


def paragraphs(lines):
    """(kind, text) for each paragraph of the source."""
    block = []
    for line in lines + [""]:
        stripped = line.strip()
        starts_new = (not stripped or stripped.startswith(("#", "=", "- ", "@")))
        if starts_new and block:
            yield ("text", " ".join(block))
            block = []
        if not stripped:
            continue
        if stripped.startswith("#"):
            yield ("title", stripped[1:].strip())
        elif stripped.startswith("=="):
            yield ("heading2", stripped[2:].strip())
        elif stripped.startswith("="):
            yield ("heading1", stripped[1:].strip())
        elif stripped.startswith("- "):
            yield ("item", stripped[2:].strip())
        elif stripped == "@contents":
            yield ("contents", "")
        else:
            block.append(stripped)


def write_document(source, rtf_path, outline_path, lang):
    parts = list(paragraphs(source.read_text(encoding="utf-8").splitlines()))
    topics = [(1 if kind == "heading2" else 0, text)
              for kind, text in parts if kind in ("heading1", "heading2")]
    body = [HEADER % {"lang": lang}]
    for kind, text in parts:
        if kind == "title":
            body.append(r"\pard\sa240\qc\cf2\b\f0\fs40 %s\cf0\b0\fs20\par" % escape(text))
        elif kind == "heading1":
            body.append(r"\pard\sb360\sa120\cf1\b\ul\fs28 %s\cf0\b0\ulnone\fs20\par" % escape(text))
        elif kind == "heading2":
            body.append(r"\pard\sb240\sa80\cf1\b\ul\fs24 %s\cf0\b0\ulnone\fs20\par" % escape(text))
        elif kind == "item":
            body.append(r"\pard{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}"
                        r"\fi-360\li720\sa60 %s\par" % inline(text))
        elif kind == "contents":
            for level, topic in topics:
                body.append(r"\pard\li%d\sa0\cf3 %s\cf0\par" % (360 + 360 * level, escape(topic)))
        else:
            body.append(r"\pard\sa120 %s\par" % inline(text))
    body.append("}\r\n")
    rtf_path.write_bytes("\r\n".join(body).encode("ascii"))
    if outline_path:
        outline_path.write_bytes("".join("\t" * level + topic + "\r\n"
                                         for level, topic in topics).encode("utf-8"))


def main():
    help_folder = ROOT / "resources" / "Help"
    texts_folder = ROOT / "resources" / "Texts"
    help_folder.mkdir(parents=True, exist_ok=True)
    texts_folder.mkdir(parents=True, exist_ok=True)
    write_document(SOURCES / "Picturon.txt", help_folder / "Picturon.rtf",
                   help_folder / "Picturon.ini", 1033)
    write_document(SOURCES / "Picturon-Deutsch.txt", help_folder / "Picturon-Deutsch.rtf",
                   help_folder / "Picturon-Deutsch.ini", 1031)
    write_document(SOURCES / "Donation.txt", texts_folder / "Donation.rtf", None, 1033)
    write_document(SOURCES / "Spenden.txt", texts_folder / "Spenden.rtf", None, 1031)


if __name__ == "__main__":
    main()
