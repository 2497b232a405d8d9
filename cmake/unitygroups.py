#!/usr/bin/env python3
"""Sorts a target's sources into units that compile together (cmake/Tarvelo.cmake).

Usage: unitygroups.py BATCH --target NAME SOURCE... [--target NAME SOURCE...]...
Prints "TARGET<tab>UNIT<tab>SOURCE" for each source that shares a unit; a
source left out compiles by itself.

Two sources share a unit only when nothing one of them declares outside a
class or function body (constants, helpers, classes of its own, aliases) has
the name of something the other declares there, so no file's own helper
collides with or silently overloads another's; only when both open the same
namespaces with `using namespace`, which would otherwise reach into the next
file; and never when one defines a macro. The names are read conservatively:
a name read where none was declared only makes the units smaller.
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {
    "const", "constexpr", "consteval", "constinit", "static", "inline", "extern", "thread_local",
    "unsigned", "signed", "volatile", "typename", "template", "virtual", "explicit", "mutable",
    "auto", "void", "bool", "char", "int", "long", "short", "double", "float", "noexcept",
    "override", "final", "return", "decltype", "struct", "class", "enum", "union",
}


TOKENS = re.compile(r"""
    (?P<directive>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<line>//[^\n]*)
  | (?P<block>/\*.*?\*/)
  | (?P<raw>\b(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>"(?:[^"\\\n]|\\.)*")
  | (?P<char>(?<![\w'])'(?:[^'\\\n]|\\.)*')
""", re.M | re.S | re.X)


def strip(text):
    """The text without comments, string and character literals or preprocessor lines."""
    def keep(m):
        if m.group("raw") or m.group("string"):
            return '""'
        if m.group("char"):
            return "''"
        return " "
    return TOKENS.sub(keep, text)


def declared_name(statement):
    """The name a namespace-scope declaration introduces, or None."""
    s = statement.strip()
    if not s:
        return None
    # template <...> heads
    while s.startswith("template"):
        depth, j = 0, len("template")
        while j < len(s):
            if s[j] == "<":
                depth += 1
            elif s[j] == ">":
                depth -= 1
                if depth == 0:
                    j += 1
                    break
            j += 1
        s = s[j:].strip()
    m = re.match(r"(?:using\s+)?namespace\s+(\w+)\s*=", s)
    if m:
        return m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", s)
    if m:
        return m.group(1)
    if s.startswith("using "):
        return None  # a using-declaration: see scan()
    m = re.match(r"(?:typedef\s.*\W)(\w+)\s*$", s)
    if m:
        return m.group(1)
    m = re.match(r"(?:\w+\s+)*(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)", s)
    if m and m.group(1) not in KEYWORDS:
        return m.group(1)
    # The last name before the first of ( = [ { ; at this level.
    depth = 0
    end = len(s)
    for j, ch in enumerate(s):
        if ch == "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif depth == 0 and ch in "(=[{;:" and not (ch == ":" and (s[j:j + 2] == "::" or s[j - 1:j + 1] == "::")):
            end = j
            break
    head = s[:end].rstrip()
    if "operator" in head:
        return "operator"
    m = re.search(r"(::\s*)?(~?\w+)\s*$", head)
    if not m:
        return None
    if m.group(1):
        return None  # a member or a qualified name: defined where it was declared
    name = m.group(2)
    if name in KEYWORDS or re.fullmatch(r"[A-Z_][A-Z0-9_]*", name) and "(" in s[end:end + 1]:
        return None if name in KEYWORDS else None  # a macro's use (registration, meta-object)
    return name


def scan(path):
    """(names, using-directives, defines a macro, (namespace, name) pairs, headers,
    names of its own in an anonymous or the global namespace) of a source."""
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    macro = re.search(r"^\s*#\s*(define|undef)\b", raw, re.M) is not None
    text = strip(raw)
    names, usings = set(), set()
    stack = []  # the names of the namespaces open ("" for an anonymous one)
    scoped = set()  # (namespace, name) of what is declared
    local = set()  # names declared in an anonymous namespace or the global one
    statement = []
    i, n = 0, len(text)
    special = re.compile(r"[{};]")
    while i < n:
        m = special.search(text, i)
        if not m:
            break
        statement.append(text[i:m.start()])
        i = m.start()
        c = text[i]
        at_namespace_scope = True
        if c == "{":
            head = "".join(statement)
            ns = re.search(r'(?:^|\W)(?:namespace(?:\s+([\w:]+))?|(extern)\s+"")\s*$', head.strip())
            is_ns = ns is not None
            if at_namespace_scope and not is_ns:
                name = declared_name(head)
                if name:
                    names.add(name)
                    scoped.add(("::".join(x for x in stack if x), name))
                    if not stack or "" in stack:
                        local.add(name)
                # skip the body up to its matching brace, then to the end of the declaration
                depth, j = 1, i + 1
                braces = re.compile(r"[{}]")
                while depth:
                    b = braces.search(text, j)
                    if not b:
                        j = n
                        break
                    depth += 1 if b.group() == "{" else -1
                    j = b.end()
                if re.match(r"\s*enum\s+(?!class\b|struct\b)", head):
                    # an unscoped enumeration's values are names of the scope
                    names.update(re.findall(r"(?:^|,)\s*(\w+)", text[i + 1:j - 1]))
                statement = []
                i = j
                continue
            stack.append("" if ns.group(2) else (ns.group(1) or ""))
            statement = []
        elif c == "}":
            if stack:
                stack.pop()
            statement = []
        elif c == ";":
            if at_namespace_scope:
                s = "".join(statement).strip()
                m = re.fullmatch(r"using\s+namespace\s+([\w:]+)", s)
                d = re.fullmatch(r"using\s+(?:typename\s+)?[\w:]*::\s*(\w+)", s)
                if m:
                    usings.add(m.group(1))
                elif d:
                    # brings a name declared elsewhere in, as a header does
                    scoped.add(("", d.group(1)))
                else:
                    name = declared_name(s)
                    if name:
                        names.add(name)
                        scoped.add(("::".join(x for x in stack if x), name))
                        if not stack or "" in stack:
                            local.add(name)
            statement = []
        i += 1
    includes = re.findall(r'^\s*#\s*include\s+"([^"]+\.h)"', raw, re.M)
    return names, frozenset(usings), macro, scoped, includes, local


HEADERS = {}


def header_names(root, header, seen):
    """(namespace, name) declared by a project header and the headers it includes."""
    path = os.path.join(root, header)
    if header in seen or not os.path.isfile(path):
        return set()
    seen.add(header)
    if header not in HEADERS:
        _, _, _, scoped, includes, _ = scan(path)
        HEADERS[header] = (scoped, includes)
    scoped, includes = HEADERS[header]
    found = set(scoped)
    for inc in includes:
        found |= header_names(root, inc, seen)
    return found


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    batch = int(sys.argv[1])
    target, units, count = None, {}, 0
    args = iter(sys.argv[2:])
    for arg in args:
        if arg == "--target":
            target, units, count = next(args), {}, 0
            continue
        names, usings, macro, scoped, includes, local = scan(arg)
        if macro:
            continue
        # What the file's headers declare where the file's own names would
        # meet it: in the global namespace or one the file opens.
        seen = set()
        visible = {name for ns, name in scoped if ns == "" and name not in names}
        for inc in includes:
            for ns, name in header_names(root, inc, seen):
                if ns == "" or ns in usings:
                    visible.add(name)
        batches = units.setdefault(usings, [])
        for b in batches:
            if b[1] < batch and not (b[0] & names) and not (b[3] & local) and not (b[4] & visible):
                break
        else:
            b = [set(), 0, count, set(), set()]
            count += 1
            batches.append(b)
        b[0] |= names
        b[3] |= visible
        b[4] |= local
        b[1] += 1
        print(f"{target}\t{b[2]}\t{arg}")


if __name__ == "__main__":
    main()
