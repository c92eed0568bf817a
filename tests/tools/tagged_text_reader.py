#!/usr/bin/env python3
"""A reader of the tagged text form, apart from the program's own: it splits a file into
its fields (a tag and a value, the value one token or a block of fields) and checks scene
files against the frame the program writes.

    tagged_text_reader.py --scene FILE_OR_FOLDER...   check each scene file ('*.3dc')
    tagged_text_reader.py --dump FILE                 print the fields, one per line
"""

import os
import sys

BLANKS = b" \t\r\n"
HEX = b"0123456789ABCDEF"


class TaggedTextError(Exception):
    pass


class Token:
    """kind: 'word', 'string', 'begin', 'end' or 'binary'; text: bytes."""

    def __init__(self, kind, text=b""):
        self.kind = kind
        self.text = text


def tokens(data):
    i, n = 0, len(data)
    while True:
        while i < n and data[i] in BLANKS:
            i += 1
        if i == n:
            return
        c = data[i]
        if c == ord("#"):
            while i < n and data[i] not in b"\r\n":
                i += 1
            continue
        if c == ord("{"):
            yield Token("begin")
            i += 1
        elif c == ord("}"):
            yield Token("end")
            i += 1
        elif c == ord('"'):
            i += 1
            text = bytearray()
            while True:
                if i == n:
                    raise TaggedTextError("the data ends inside a string")
                b = data[i]
                if b in (ord("\\"), 1):
                    if i + 1 == n:
                        raise TaggedTextError("the data ends inside a string")
                    text.append(data[i + 1])
                    i += 2
                    continue
                i += 1
                if b == ord('"'):
                    break
                text.append(b)
            yield Token("string", bytes(text[:255]))
        elif c == ord("$"):
            i += 1
            digits = 0
            length = 0
            while digits < 8:
                if i == n:
                    raise TaggedTextError("the data ends in a binary block's length")
                b = data[i]
                if b == ord("$"):
                    break
                i += 1
                if b in HEX:
                    length = length * 16 + HEX.index(b)
                    digits += 1
            if digits == 8:
                i += 1 + length  # the separator byte and the data
                end = data.find(b"$", i)
                if end < 0:
                    raise TaggedTextError("a binary block has no closing '$'")
                i = end + 1
            else:
                # A '$' before the eighth digit ends the header: an empty block.
                end = data.find(b"$", i + 1)
                if end < 0:
                    raise TaggedTextError("a binary block has no closing '$'")
                i = end + 1
            yield Token("binary")
        else:
            start = i
            while i < n and data[i] not in BLANKS + b'"#{}':
                i += 1
            if i == n:
                raise TaggedTextError("the data ends inside a word")
            yield Token("word", data[start:i][:255])


def tag_of(text):
    """A token's tag as four bytes: "'" stands for NUL, missing bytes are blanks."""
    code = bytes(0 if b == ord("'") else b for b in text[:4])
    return code.ljust(4, b" ").decode("latin-1")


class Field:
    def __init__(self, tag, value):
        self.tag = tag  # four characters
        self.value = value  # bytes of one token, or a list of Fields

    @property
    def is_block(self):
        return isinstance(self.value, list)

    def fields(self, tag):
        return [f for f in self.value if f.tag == tag] if self.is_block else []


def parse(data):
    """The top level of a file as a list of fields."""
    stream = iter(tokens(data))
    top = []
    stack = [top]
    for token in stream:
        if token.kind == "end":
            if len(stack) == 1:
                raise TaggedTextError("a '}' closes no block")
            stack.pop()
            continue
        if token.kind not in ("word", "string"):
            raise TaggedTextError("a field must start with a tag")
        tag = tag_of(token.text)
        value = next(stream, None)
        if value is None:
            raise TaggedTextError("the tag %r has no value" % tag)
        if value.kind == "begin":
            block = []
            stack[-1].append(Field(tag, block))
            stack.append(block)
        elif value.kind == "end":
            raise TaggedTextError("the tag %r has no value" % tag)
        else:
            stack[-1].append(Field(tag, value.text))
    if len(stack) != 1:
        raise TaggedTextError("a block is not closed")
    return top


# The frame of a scene file: tags in the order they must come; '?' marks those that may
# be left out.
HEADER_V4 = ["asci", "vs  ", "sf  ", "prvw", "comm", "RSet?", "CamL"]
HEADER_V3 = ["asci", "vs  ", "sf  ", "prvw", "sizh", "sizv", "reso", "ambR?", "ambG?", "ambB?",
             "ambb?", "comm", "RSet?", "CamL"]
BODY_V4 = ["anim?", "nm  ", "sh  ?", "nxtL?", "nxtC?", "nxtG", "nxtO", "ob  ", "tr  ", "CPos?",
           "TABL", "TMgr"]
BODY_V3 = ["anim?", "nm  ", "sh  ?", "nxtL?", "nxtC?", "nxtG", "nxtO", "ob  ", "tr  ", "CPos?",
           "TMgr"]
TOP_V4 = ["3DC ", "wkmg?", "reff", "prvw?", "sc  "]
TOP_V3 = ["3DC ", "wkmg?", "back?", "atmo?", "prvw?", "sc  "]


def check_order(where, fields, layout, problems):
    tags = [f.tag for f in fields]
    at = 0
    for entry in layout:
        tag, optional = entry.rstrip("?").ljust(4), entry.endswith("?")
        if at < len(tags) and tags[at] == tag:
            at += 1
        elif not optional:
            problems.append("%s: %r missing or out of place in %r" % (where, tag, tags))
            return
    if at != len(tags):
        problems.append("%s: unexpected %r in %r" % (where, tags[at], tags))


def check_body(where, body, version, problems):
    check_order(where, body.value, BODY_V4 if version == 4 else BODY_V3, problems)
    for masters in body.fields("ob  "):
        for master in masters.value:
            if not master.is_block:
                problems.append("%s: master %r is no block" % (where, master.tag))
            elif master.tag == "sc  ":
                check_body(where + "/sc", master, version, problems)
            elif not master.fields("nm  "):
                problems.append("%s: master %r has no name" % (where, master.tag))
    for tree in body.fields("tr  "):
        if [f.tag for f in tree.value] != ["gr  "]:
            problems.append("%s: 'tr' holds %r, not one group" % (where, [f.tag for f in tree.value]))
    for positions in body.fields("CPos"):
        for position in positions.value:
            if position.tag != "@@@@" or [f.tag for f in position.value] != ["nm  ", "ma  ", "hp  "]:
                problems.append("%s: named position %r is not nm, ma, hp" % (where, position.tag))


def check_scene(path):
    with open(path, "rb") as f:
        data = f.read()
    problems = []
    if not data.startswith(b"3DC "):
        return ["%s: does not begin with '3DC '" % path]
    try:
        top = parse(data)
    except TaggedTextError as error:
        return ["%s: %s" % (path, error)]
    header = top[0]
    version = 3 if header.fields("sizh") else 4
    check_order(path, top, TOP_V4 if version == 4 else TOP_V3, problems)
    check_order(path + "/3DC", header.value, HEADER_V4 if version == 4 else HEADER_V3, problems)
    for field in header.fields("asci") + header.fields("prvw"):
        if field.value not in (b"0", b"1"):
            problems.append("%s: %r is %r" % (path, field.tag, field.value))
    if header.fields("vs  ") and header.fields("vs  ")[0].value != b"4.1":
        problems.append("%s: version %r" % (path, header.fields("vs  ")[0].value))
    for names in header.fields("CamL"):
        if any(f.tag != "CamN" or f.is_block for f in names.value):
            problems.append("%s: 'CamL' holds more than camera names" % path)
    for body in [f for f in top if f.tag == "sc  "]:
        check_body(path + "/sc", body, version, problems)
    return problems


def scene_files(arguments):
    for argument in arguments:
        if os.path.isdir(argument):
            for name in sorted(os.listdir(argument)):
                if name.endswith(".3dc"):
                    yield os.path.join(argument, name)
        else:
            yield argument


def dump(fields, depth=0):
    for field in fields:
        if field.is_block:
            print("%s%s {" % (" " * depth, field.tag))
            dump(field.value, depth + 1)
            print("%s}" % (" " * depth))
        else:
            print("%s%s %s" % (" " * depth, field.tag, field.value.decode("latin-1")))


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "--dump":
        with open(arguments[1], "rb") as f:
            dump(parse(f.read()))
        return 0
    if len(arguments) < 2 or arguments[0] != "--scene":
        print(__doc__, file=sys.stderr)
        return 2
    files = list(scene_files(arguments[1:]))
    if not files:
        print("no scene files found", file=sys.stderr)
        return 1
    problems = [p for path in files for p in check_scene(path)]
    for problem in problems:
        print(problem)
    print("%d files checked" % len(files))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
