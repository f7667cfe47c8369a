"""C++ source text as the tree checks under scripts/ read it: whole statements, without
comments, with the string literals the compiler joins read as one. A module, not a command:
scripts/check-theme and scripts/check-font-size-px import it."""

import re

# Every form a C++ file of ours may take, sources and headers (scripts/format reads the same).
HEADER_SUFFIXES = (".h", ".hpp", ".hh", ".hxx", ".ipp", ".inl")
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".c") + HEADER_SUFFIXES
# A comment, a string literal (with its prefix, raw or not) or a character literal.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?R"([^(\s]*)\(.*?\)\1"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"'
                   r"|'(?:\\.|[^'\\\n])*'", re.S)
STRING_BODY = re.compile(r'^(?:u8|u|U|L)?(?:R"[^(]*\((.*)\)[^)]*"|"(.*)")$', re.S)
# A preprocessor line with its continuation lines.
DIRECTIVE = re.compile(r"^[ \t]*#[ \t]*(\w*)(?:[^\n]*\\\n)*[^\n]*", re.M)


class Literal:
    """The text of a string literal, or of literals joined, and where each piece stands."""

    def __init__(self, text, offset):
        self.text = text
        self.pieces = [(0, offset)]

    def add(self, text, offset):
        self.pieces.append((len(self.text), offset))
        self.text += text

    def offset(self, index=0):
        """Where the character at index of the text stands in the source."""
        start, offset = max(piece for piece in self.pieces if piece[0] <= index)
        return offset + index - start


def blanked(text):
    """Spaces for every character of text, its line breaks kept."""
    return re.sub(r"[^\n]", " ", text)


def read_code(text):
    """(code, skeleton, strings) of a C++ source: code is the text with its comments and its
    preprocessor lines blanked, but for the body of a #define, which is read like code;
    skeleton is code with the contents of its string literals blanked too, and of its
    character literals but a letter's; strings are the string literals as Literal, those that
    follow each other joined into one as the compiler joins them. Offsets and lines stay
    those of text."""
    code = []
    skeleton = []
    strings = []
    last = 0
    joining = None
    for token in TOKEN.finditer(text):
        gap = text[last:token.start()]
        code.append(gap)
        skeleton.append(gap)
        last = token.end()
        literal = token.group(0)
        if literal.startswith(("//", "/*")):
            code.append(blanked(literal))
            skeleton.append(blanked(literal))
            if gap.strip():
                joining = None
            continue
        code.append(literal)
        body = STRING_BODY.match(literal)
        if not body:
            # A character literal stays when it is a letter (a number's format, 'f').
            skeleton.append(literal if re.fullmatch(r"'\w'", literal) else "'" + blanked(literal[1:-1]) + "'")
            joining = None
            continue
        quote = literal.index('"')
        skeleton.append(literal[:quote + 1] + blanked(literal[quote + 1:-1]) + literal[-1])
        content = body.group(1) if body.group(1) is not None else body.group(2)
        start = token.start() + (body.start(1) if body.group(1) is not None else body.start(2))
        if joining is not None and not gap.strip():
            strings[joining].add(content, start)
        else:
            strings.append(Literal(content, start))
            joining = len(strings) - 1
    code.append(text[last:])
    skeleton.append(text[last:])

    def directive(match):
        if match.group(1) == "define":
            return re.sub(r"#[ \t]*define", lambda keyword: blanked(keyword.group(0)), match.group(0), count=1)
        return blanked(match.group(0))

    return DIRECTIVE.sub(directive, "".join(code)), DIRECTIVE.sub(directive, "".join(skeleton)), strings


def line_at(text, offset):
    """The number of the line that holds offset (the first is 1)."""
    return text.count("\n", 0, offset) + 1


def call_arguments(text, start):
    """The text between the parenthesis (or brace) that opens at start and the one that closes it."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] in "({":
            depth += 1
        elif text[index] in ")}":
            depth -= 1
            if depth == 0:
                return text[start + 1:index]
    return text[start + 1:]


def split_arguments(arguments):
    """The top-level arguments of a call, split at its commas."""
    parts, depth, current = [], 0, ""
    for character in arguments:
        if character in "([{":
            depth += 1
        elif character in ")]}":
            depth -= 1
        if character == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += character
    parts.append(current)
    return parts
