#!/usr/bin/env bash
# Measures hostile documents through the host tool's real ways in: preset files, chunk files, the
# factory bank of a bundle, global.pref read as an instance starts (a render, and the editor),
# skins drawn with `editor --png` (the bundle's default skin, a preset's skin, the global skin)
# and the model file read by a render. Each run is timed by /usr/bin/time -v and its standard
# error is searched for sanitizer reports. Prints a table (Markdown) and keeps every case's files
# and messages in the output folder.
#
#   tools/hostile-measure.sh [-b build] [-o folder] [-c cores] [-t seconds] [-k regex] [-l]
#     -b  the build folder whose phaser-host and bundle run (default build/asan)
#     -o  where the cases and their messages go (default <build>/hostile-measure)
#     -c  the cores the runs may use (default 2-6)
#     -t  a run still going after this many seconds is ended (default 120)
#     -k  only the cases whose name matches the regular expression (Python syntax)
#     -l  list the cases and stop
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/asan
out=
cores=2-6
limit=120
keep=
list=0
while getopts "b:o:c:t:k:l" option; do
    case $option in
        b) build=$OPTARG ;;
        o) out=$OPTARG ;;
        c) cores=$OPTARG ;;
        t) limit=$OPTARG ;;
        k) keep=$OPTARG ;;
        l) list=1 ;;
        *) sed -n '2,16p' "$0"; exit 2 ;;
    esac
done
build=$(cd "$build" && pwd)
out=${out:-$build/hostile-measure}
mkdir -p "$out"
export HM_BUILD=$build HM_OUT=$(cd "$out" && pwd) HM_CORES=$cores HM_LIMIT=$limit HM_KEEP=$keep \
    HM_LIST=$list
exec python3 - <<'PYTHON'
import os, re, shutil, struct, subprocess, sys, time, zlib

build = os.environ["HM_BUILD"]
out = os.environ["HM_OUT"]
cores = os.environ["HM_CORES"]
limit = float(os.environ["HM_LIMIT"])
keep = re.compile(os.environ["HM_KEEP"]) if os.environ["HM_KEEP"] else None
tool = os.path.join(build, "tools/host/phaser-host")
bundle = os.path.join(build, "phaser-stereo.aaxplugin")
DATA = "Contents/x86_64-linux/phaser-stereo data"

BOM = b"\xef\xbb\xbf"
NEL = "\u0085"
LSEP = "\u2028"


# ---- TinyXML documents (presets, chunks, banks, settings): made for a root name

def declared(value):
    return '<?xml version="1.0" encoding="' + value + '"?>'


def closed_with_mark(root, deep=100000):
    return b"<" + root + b"></" + root + BOM + b">" + b"<a>" * deep


def documents():
    """(name, function of the root name giving bytes)"""
    d = []
    add = lambda name, make: d.append((name, make))
    deep = 100000
    # A declaration out of its place: after a comment, white space or a PI, '&' and character
    # references in the encoding's value, marks in names and end tags.
    add("declaration out of place: comment, encoding '&UTF-8', r + mark, 100,000 <a>",
        lambda r: b'<!--c--><?xml version="1.0" encoding="&UTF-8"?><r></r' + BOM + b">" +
        b"<a>" * deep)
    for lead, what in ((b"<!--c-->", "comment"), (b" \n\t", "white space"),
                       (b"<?pi x?>", "PI")):
        add("declaration out of place: %s, '&UTF-8', root + mark" % what,
            lambda r, lead=lead: lead + declared("&UTF-8").encode() + closed_with_mark(r))
    add("declaration out of place: comment, '&#x55;TF-8'",
        lambda r: b"<!--c-->" + declared("&#x55;TF-8").encode() + closed_with_mark(r))
    add("declaration out of place: newline, '&#85;TF&#x2D;8'",
        lambda r: b"\n" + declared("&#85;TF&#x2D;8").encode() + closed_with_mark(r))
    add("declaration out of place: comment, 'utf&8'",
        lambda r: b"<!--c-->" + declared("utf&8").encode() + closed_with_mark(r))
    add("declaration out of place: marks inside the root's names",
        lambda r: b"<!--c-->" + declared("&UTF-8").encode() + b"<" + r + BOM + b"></" + r +
        BOM + BOM + b">" + b"<a>" * deep)
    add("declaration out of place: mark, comment, 'latin1'",
        lambda r: BOM + b"<!--c-->" + declared("latin1").encode() + closed_with_mark(r))
    add("declaration out of place: no declaration, mark in the end tag", lambda r: closed_with_mark(r))
    add("declaration out of place: two declarations, UTF-8 then latin1",
        lambda r: declared("UTF-8").encode() + b"<!--c-->" + declared("latin1").encode() +
        closed_with_mark(r))
    add("declaration out of place: 'UTF-16' declared, 8-bit text",
        lambda r: declared("UTF-16").encode() + closed_with_mark(r))
    add("declaration out of place: UTF-16LE with its mark",
        lambda r: ("\ufeff" + declared("UTF-16") + "<" + r.decode() + ">" + "<a>" * deep)
        .encode("utf-16-le"))
    add("declaration out of place: comment, '&UTF-8', Latin-1 bytes (not UTF-8)",
        lambda r: b"<!--c-->" + declared("&UTF-8").encode() + b"<" + r + b">\xe9\xe9</" + r +
        b">")
    add("declaration out of place: NUL after the root, then 100,000 <a>",
        lambda r: b"<" + r + b"></" + r + b">\0" + b"<a>" * deep)
    add("declaration out of place: '<' 4 MB in one comment (backstop: one level per '<')",
        lambda r: b"<" + r + b"><!--" + b"<" * (4 * 1024 * 1024 - 64) + b"--></" + r + b">")
    add("declaration out of place: '<' 1 MB in one comment",
        lambda r: b"<" + r + b"><!--" + b"<" * (1024 * 1024) + b"--></" + r + b">")
    # Depth and nodes at their bounds.
    add("depth 256", lambda r: b"<" + r + b">" + b"<a>" * 255 + b"</a>" * 255 + b"</" + r + b">")
    add("depth 257", lambda r: b"<" + r + b">" + b"<a>" * 256 + b"</a>" * 256 + b"</" + r + b">")
    add("250,000 nodes", lambda r: b"<" + r + b">" + b"<a/>" * 249999 + b"</" + r + b">")
    add("250,001 nodes", lambda r: b"<" + r + b">" + b"<a/>" * 250000 + b"</" + r + b">")
    add("plain 100,000 deep", lambda r: b"<a>" * deep + b"</a>" * deep)
    # One comment near the old and the new text bound.
    add("text bound: 63 MB of one comment",
        lambda r: b"<!--" + b"c" * (63 * 1024 * 1024) + b"-->")
    add("text bound: 4 MB less 1 KB of one comment, then the root",
        lambda r: b"<!--" + b"c" * (4 * 1024 * 1024 - 1024) + b"--><" + r + b"/>")
    add("text bound: 4 MB: 250 attributes of 16 KB names",
        lambda r: b"<" + r + b"><a " + b" ".join(
            (b"k%d" % i).ljust(16000, b"_") + b"='1'" for i in range(250)) + b"/></" + r +
        b">")
    # The earlier hostile documents of the tests (deep nesting hidden behind references,
    # declarations and comments; many or long attributes; many elements; far ';').
    def wrap(inner):
        return lambda r: b"<" + r + b">" + inner + b"</" + r + b">"
    add("old reference in an attribute, deep",
        lambda r: b"<" + r + b"><a v='&#x' w=\"x41;'>" + b"<b>" * deep)
    add("old reference before a comment opener, deep",
        lambda r: b"<" + r + b">&#x<!--x41;" + b"<b>" * deep + b"--></" + r + b">")
    add("old quoted declaration value, deep",
        lambda r: b'<?xml version="><!--"?><' + r + b">" + b"<b>" * deep + b"--></" + r + b">")
    add("old 20,000 attributes",
        wrap(b"<a" + b"".join(b" k%d='1'" % i for i in range(20000)) + b"/>"))
    add("old 1 MB flat", wrap(b"<a/>" * (256 * 1024)))
    add("old 250,000 elements under 200 levels",
        wrap(b"<c>" * 200 + b"<d/>" * 250000 + b"</c>" * 200))
    add("old ';' a megabyte away", wrap(b"<v>&#x" + b"4" * (1 << 20) + b";</v>"))
    add("old 200,000 '&#' and one ';'", wrap(b"<v>" + b"&#" * 200000 + b";</v>"))
    return d


def chunk(text):
    fourcc = (ord("s") << 24) | (ord("k") << 16) | (ord("r") << 8) | ord("v")
    return struct.pack("<ii3iI32s", len(text) + 1, 0, 0, 0, 0, fourcc, b"") + text + b"\0"


# ---- Skins

def rep(part, n):
    return part * n


def hidden_doctype(space, subset, body, version="1.1"):
    return ('<?xml version="%s"?>' % version + space + "<!DOCTYPE" + space + "SKIN" + space +
            "[" + subset + "]>" + space + "<SKIN>" + body + "</SKIN>")


big_entity = '<!ENTITY e "' + "x" * (120 * 1024) + '">'
big_refs = '<TEXT text="' + rep("&e;", 4000) + '"/>'
medium_entity = '<!ENTITY e "' + "x" * (60 * 1024) + '">'
medium_refs = '<TEXT text="' + rep("&e;", 100) + '"/>'


def nested_pe():
    t = '<!ENTITY % p0 "">'
    for i in range(1, 9):
        t += '<!ENTITY %% p%d "%s">' % (i, rep("&#37;p%d;" % (i - 1), 10))
    return t + "%p8;"


def bindings(count, prefixed, sep=" "):
    t = "<SKIN"
    for i in range(count):
        t += sep + 'xmlns:p%d="u%d"' % (i, i)
    t += "><TEXT"
    for i in range(count):
        t += sep + ('p%d:a=""' % i if prefixed else 'a%d=""' % i)
    return t + "/></SKIN>"


def chain(op, count, x="x"):
    return x + (op + x) * count


def variable(formula, ident="a"):
    return '<VARIABLE id="%s" formula="%s"/>' % (ident, formula)


def png(width, height, pattern=True):
    raw = bytearray()
    row = bytes((x * 7) & 255 for x in range(width * 4)) if pattern else bytes(width * 4)
    comp = zlib.compressobj(9)
    body = b""
    parts = []
    for y in range(height):
        parts.append(comp.compress(b"\0" + row))
    parts.append(comp.flush())
    body = b"".join(parts)

    def chunk_(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" + chunk_(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                                               0, 0, 0)) +
            chunk_(b"IDAT", body) + chunk_(b"IEND", b""))


def skins():
    """(name, text or bytes, extra files {name in Skins: bytes})"""
    s = []
    add = lambda name, skin, files=None: s.append((name, skin, files or {}))
    u8 = lambda t: t.encode("utf-8")
    u16 = lambda t: ("\ufeff" + t).encode("utf-16-le")
    u16be = lambda t: t.encode("utf-16-be")  # no mark: told by '<?xml' in its units
    ucs4 = lambda t: ("\ufeff" + t).encode("utf-32-be")
    # A subset hidden behind an XML 1.1 prolog.
    add("a subset behind an XML 1.1 prolog: NEL, 120 KB entity x 4,000", u8(hidden_doctype(NEL, big_entity, big_refs)))
    add("a subset behind an XML 1.1 prolog: LSEP, 120 KB entity x 4,000", u8(hidden_doctype(LSEP, big_entity, big_refs)))
    add("a subset behind an XML 1.1 prolog: UTF-16LE NEL, 120 KB entity x 4,000", u16(hidden_doctype(NEL, big_entity, big_refs)))
    add("a subset behind an XML 1.1 prolog: UTF-16BE no mark NEL, 120 KB x 4,000",
        u16be(hidden_doctype(NEL, big_entity, big_refs)))
    add("a subset behind an XML 1.1 prolog: UCS-4 NEL, 120 KB x 4,000", ucs4(hidden_doctype(NEL, big_entity, big_refs)))
    latin = hidden_doctype(NEL, big_entity, big_refs).replace(
        '<?xml version="1.1"?>', '<?xml version="1.1" encoding="ISO-8859-1"?>')
    add("a subset behind an XML 1.1 prolog: ISO-8859-1 byte 0x85 (NEL), 120 KB x 4,000", latin.encode("latin-1"))
    ebcdic = hidden_doctype(NEL, big_entity, big_refs).replace(
        '<?xml version="1.1"?>', '<?xml version="1.1" encoding="IBM037"?>')
    add("a subset behind an XML 1.1 prolog: EBCDIC IBM037 with NEL, 120 KB x 4,000", ebcdic.encode("cp037"))
    add("a subset behind an XML 1.1 prolog: NEL in every white space of the subset, 120 KB x 4,000",
        u8(hidden_doctype(NEL, big_entity.replace(" ", NEL), big_refs.replace(" ", NEL))))
    add("a subset behind an XML 1.1 prolog: NEL, 60 KB entity x 100", u8(hidden_doctype(NEL, medium_entity, medium_refs)))
    add("a subset behind an XML 1.1 prolog: NEL, nested parameter entities", u8(hidden_doctype(NEL, nested_pe(), "")))
    add("a subset behind an XML 1.1 prolog: LSEP, nested parameter entities, UTF-16", u16(hidden_doctype(LSEP, nested_pe(), "")))
    add("a subset behind an XML 1.1 prolog: ISO-8859-1 0x85, nested parameter entities",
        hidden_doctype(NEL, nested_pe(), "").replace(
            '<?xml version="1.1"?>', '<?xml version="1.1" encoding="ISO-8859-1"?>')
        .encode("latin-1"))
    add("a subset behind an XML 1.1 prolog: XML 1.0 plain, 120 KB x 4,000", u8(hidden_doctype("\n", big_entity, big_refs, "1.0")))
    # One start tag built whole.
    add("one start tag built whole: 20,000 bindings + p0:a..p19999:a", u8(bindings(20000, True)))
    add("one start tag built whole: the same, UTF-16", u16(bindings(20000, True)))
    add("one start tag built whole: the same, XML 1.1 with NEL between attributes",
        u8('<?xml version="1.1"?>' + bindings(20000, True, NEL)))
    add("one start tag built whole: the same, XML 1.1 with LSEP, UTF-16BE no mark",
        u16be('<?xml version="1.1"?>' + bindings(20000, True, LSEP)))
    add("one start tag built whole: the same, EBCDIC IBM037",
        ('<?xml version="1.0" encoding="IBM037"?>' + bindings(20000, True)).encode("cp037"))
    add("one start tag built whole: 20,000 plain attributes", u8(bindings(0, False).replace("<TEXT", "<TEXT" + "".join(
        ' a%d=""' % i for i in range(20000)))))
    add("one start tag built whole: 512 attributes, 64 bindings (at the bounds)", u8(
        "<SKIN" + "".join(' xmlns:p%d="u"' % i for i in range(63)) + "><TEXT" +
        "".join(' a%d=""' % i for i in range(511)) + "/></SKIN>"))
    add("one start tag built whole: 20,000 bindings on 20,000 elements", u8(
        "<SKIN>" + "".join('<TEXT xmlns:p%d="u"/>' % i for i in range(20000)) + "</SKIN>"))
    add("one start tag built whole: entity text holding a 20,000-attribute tag (as &#61;)", u8(
        '<!DOCTYPE SKIN [<!ENTITY t "<TEXT ' + " ".join('a%d&#61;\'\'' % i
                                                         for i in range(20000)) +
        '/>">]><SKIN>&t;</SKIN>'))
    # Formulas: long chains, deep nesting, many formulas.
    add("formulas: two 64 KB x^x^...", u8("<SKIN>" + variable(chain("^", 32000)) +
                                   variable(chain("^", 32000), "b") + "</SKIN>"))
    add("formulas: 64 KB x+x+...", u8("<SKIN>" + variable(chain("+", 32000)) + "</SKIN>"))
    add("formulas: x^... 10,000 (in budget, past depth)", u8("<SKIN>" + variable(chain("^", 10000)) +
                                                    "</SKIN>"))
    add("formulas: (((x))) 20,000 deep", u8("<SKIN>" + variable("(" * 20000 + "x" + ")" * 20000) +
                                   "</SKIN>"))
    add("formulas: ---x 60,000", u8("<SKIN>" + variable("-" * 60000 + "x") + "</SKIN>"))
    add("formulas: sin(sin(...x)) 10,000", u8("<SKIN>" + variable("sin(" * 10000 + "x" + ")" * 10000) +
                                     "</SKIN>"))
    add("formulas: x*x*... 127 deep x 500 formulas", u8(
        "<SKIN>" + "".join(variable(chain("*", 127), "v%d" % i) for i in range(500)) +
        "</SKIN>"))
    add("formulas: x^... 127 deep x 500 formulas", u8(
        "<SKIN>" + "".join(variable(chain("^", 127), "v%d" % i) for i in range(500)) +
        "</SKIN>"))
    # Long messages, pictures named many ways, large pictures.
    name = "n" * (60 * 1024)
    add("messages and pictures: 200 elements named 60 KB + a bad formula", u8(
        "<SKIN>" + rep("<" + name + "/>", 200) + '<VARIABLE id="' + name + '" formula="' + name +
        '+"/></SKIN>'))
    add("messages and pictures: 200 attributes-values of 60 KB in bad formulas", u8(
        "<SKIN>" + "".join('<PARAM_LINK from="dsp.input0" to="x%d.opacity" formula="%s+"/>'
                           % (i, name[:60000]) for i in range(60)) + "</SKIN>"))
    body = ""
    prefix = ""
    for i in range(1100):
        body += '<IMAGE image="' + prefix + 'default/knob.png"/>'
        prefix += "./"
    add("messages and pictures: one picture named 1,100 ways", u8("<SKIN>" + body + "</SKIN>"))
    body = "".join('<IMAGE image="%sdefault/knob.png"/>' % ("default/../" * i)
                   for i in range(1100))
    add("messages and pictures: one picture named 1,100 ways (default/../)", u8("<SKIN>" + body + "</SKIN>"))
    add("messages and pictures: a 48 Mi-pixel picture (8192 x 6144)", u8('<SKIN><IMAGE image="big.png"/></SKIN>'),
        {"big.png": ("png", 8192, 6144)})
    add("messages and pictures: a 64 Mi-pixel picture (8192 x 8192, past the skin's pixels)",
        u8('<SKIN><IMAGE image="big.png"/></SKIN>'), {"big.png": ("png", 8192, 8192)})
    add("messages and pictures: a 64 Mi-pixel strip (65535 x 1024)", u8('<SKIN><IMAGE image="big.png"/></SKIN>'),
        {"big.png": ("png", 65535, 1024)})
    add("messages and pictures: the 48 Mi-pixel picture shown 50 times", u8(
        "<SKIN>" + rep('<IMAGE image="big.png"/>', 50) + "</SKIN>"),
        {"big.png": ("png", 8192, 6144)})
    add("messages and pictures: 1,024 pictures of 48 Ki pixels", u8(
        "<SKIN>" + "".join('<IMAGE image="p%d.png"/>' % i for i in range(1024)) + "</SKIN>"),
        {"p%d.png" % i: ("png", 256, 192) for i in range(1024)})
    # What each frame costs to draw, charged as the skin opens.
    stack = lambda element, count: u8("<SKIN><LAYER_STACK>" + rep(element, count) +
                                      "</LAYER_STACK></SKIN>")
    add("drawing: four 2,048 x 2,048 colour maps, 4 cells a pixel", stack(
        '<SURFACE_COLORMAP_2DPLOT width="2048" height="2048" sample_rate="4"/>', 4))
    add("drawing: a 2,048 x 2,048 colour map, a cell a pixel (within the bound)", stack(
        '<SURFACE_COLORMAP_2DPLOT width="2048" height="2048"/>', 1))
    add("drawing: 300 curve graphs 2,048 wide, 16 points a pixel", stack(
        '<CURVE_GRAPH width="2048" height="64" sample_rate="16"/>', 300))
    add("drawing: 2,000 pictures stretched to 1,024 x 1,024 in a layer stack", stack(
        '<IMAGE image="default/knob.png" stretch="true" width="1024" height="1024"/>', 2000))
    add("drawing: a 1-pixel picture tiled over 2,048 x 2,048 (one fill)", stack(
        '<IMAGE image="one.png" repeat="true" width="2048" height="2048"/>', 1),
        {"one.png": ("png", 1, 1)})
    letters = "".join(chr(c) for c in range(0x41, 0x5b)) * 4
    add("drawing: 1,000 texts at 1,000 to 1,999 pixels in 1-pixel widgets (outlines)", u8(
        "<SKIN><LAYER_STACK>" + "".join('<TEXT value="%s" font_size="%d" width="1" height="1"/>'
                                        % (letters, 1000 + i) for i in range(1000)) +
        "</LAYER_STACK></SKIN>"))
    add("drawing: a 2,048 x 2,048 colour map of a 20-term formula", u8(
        '<SKIN><FORMULA_SURFACE id="s" formula="%s"/><SURFACE_COLORMAP_2DPLOT surface_id="s" '
        'width="2048" height="2048"/></SKIN>' % "+".join(["sin(x*y)"] * 20)))
    # The encoding decided twice: once by a look at the bytes, once by the reader.
    hostile_tag = bindings(20000, True)
    for pad in (511, 512, 513, 4096):
        head = '<?xml version="1.0"'
        tail = ' encoding="IBM037"?>'
        add("encoding decided twice: IBM037 named in a declaration padded to %d bytes" % pad,
            (head + " " * (pad - len(head) - len(tail)) + tail).encode("ascii") +
            hostile_tag.encode("cp037"))
    add("encoding decided twice: UTF-16LE declared in an ASCII file",
        u8('<?xml version="1.0" encoding="UTF-16LE"?>' + hostile_tag))
    add("encoding decided twice: an EBCDIC declaration before a UTF-8 body",
        '<?xml version="1.0" encoding="UTF-8"?>'.encode("cp037") + u8(hostile_tag))
    add("encoding decided twice: IBM037 declared before a UTF-8 body",
        u8('<?xml version="1.0" encoding="IBM037"?>' + hostile_tag))
    # The formula look against the lexer: what ends a string for the lexer, what it drops.
    long_chain = chain("+", 30000, "1")
    add("formula look: a tab in a string before a 30,000-term chain",
        u8("<SKIN>" + variable("'a&#9;" + long_chain + "'") + "</SKIN>"))
    add("formula look: an unknown escape in a string before a chain",
        u8("<SKIN>" + variable("'\\q" + long_chain + "'") + "</SKIN>"))
    add("formula look: a control character in a string before a chain",
        u8('<?xml version="1.1"?><SKIN>' + variable("'a&#1;" + long_chain + "'") + "</SKIN>"))
    add("formula look: a dropped '@' before every minus",
        u8("<SKIN>" + variable(chain("@-", 20000, "1")) + "</SKIN>"))
    add("formula look: 400 formulas past the chain bound",
        u8("<SKIN>" + "".join(variable(chain("+", 200, "1"), "v%d" % i) for i in range(400)) +
           "</SKIN>"))
    # Fonts and masked pictures: work the engine does per distinct font or pair.
    add("fonts: 19,000 TEXTs of distinct sizes", u8(
        "<SKIN>" + "".join('<TEXT text="t" font_size="%d"/>' % (6 + i % 19000)
                           for i in range(19000)) + "</SKIN>"))
    add("fonts: 19,000 TEXTs of distinct unknown faces", u8(
        "<SKIN>" + "".join('<TEXT text="t" font_face="F%d"/>' % i for i in range(19000)) +
        "</SKIN>"))
    # Depth and elements.
    add("depth 256 (COLUMN)", u8("<SKIN>" + "<COLUMN>" * 255 + "</COLUMN>" * 255 + "</SKIN>"))
    add("depth 257 (COLUMN)", u8("<SKIN>" + "<COLUMN>" * 256 + "</COLUMN>" * 256 + "</SKIN>"))
    add("depth 100,000 <a>", u8("<SKIN>" + "<a>" * 100000 + "</a>" * 100000 + "</SKIN>"))
    add("250,000 nodes <a/>", u8("<SKIN>" + "<a/>" * 250000 + "</SKIN>"))
    add("250,000 nodes <COLUMN/>", u8("<SKIN>" + "<COLUMN/>" * 250000 + "</SKIN>"))
    add("19,999 TEXT elements (within the bound)", u8(
        "<SKIN>" + '<TEXT text="t"/>' * 19999 + "</SKIN>"))
    knob = ('<IMAGE_PARAM_KNOB param_id="dsp.input1" image="default/knob_bipolar.png" '
            'positions_count="81" pixel_range="200" images_count="65"/>')
    add("19,999 IMAGE_PARAM_KNOB (within the bound)", u8("<SKIN>" + knob * 19999 + "</SKIN>"))
    add("19,999 PARAM_TEXT (within the bound)", u8(
        "<SKIN>" + '<PARAM_TEXT param_id="dsp.input1"/>' * 19999 + "</SKIN>"))
    add("19,998 TEXT, then a bad formula", u8(
        "<SKIN>" + '<TEXT text="t"/>' * 19998 + variable("1+") + "</SKIN>"))
    add("19,998 IMAGE_PARAM_KNOB, then a bad formula", u8(
        "<SKIN>" + knob * 19998 + variable("1+") + "</SKIN>"))
    # UTF-16 and other encodings of the factory skin itself: loaded.
    factory = open(os.path.join(bundle, DATA, "Skins/default.xml"), encoding="utf-8").read()
    plain = factory.replace('<?xml version="1.0" encoding="UTF-8"?>', '<?xml version="1.0"?>')
    add("factory skin (baseline)", u8(factory))
    add("factory skin UTF-16LE", u16(plain))
    add("factory skin UTF-16BE no mark", u16be(plain))
    add("factory skin UCS-4", ucs4(plain))
    add("factory skin XML 1.1 with NEL line ends", u8(
        plain.replace('<?xml version="1.0"?>', '<?xml version="1.1"?>').replace("\n", NEL)))
    return s


# ---- Runs

wav = None


def tone(path):
    frames = 2000
    data = b"".join(struct.pack("<hh", (i % 200) * 100 - 10000, (i % 200) * 100 - 10000)
                    for i in range(frames))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16) + b"data" +
                struct.pack("<I", len(data)) + data)


def copy_bundle(name):
    """A bundle of the run's own: the libraries linked, the data folder copied."""
    target = os.path.join(out, name)
    if not os.path.isdir(target):
        subprocess.check_call(["cp", "-al", bundle, target])
        data = os.path.join(target, DATA)
        shutil.rmtree(data)
        shutil.copytree(os.path.join(bundle, DATA), data)
    return target


def preferences(config):
    folder = os.path.join(config, "Preferences/Skarvel Audio/phaser-stereo")
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, "global.pref")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


rows = []


def run(case, way, arguments, config, index):
    log = os.path.join(out, "logs", "%03d.err" % index)
    timing = os.path.join(out, "logs", "%03d.time" % index)
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    command = (["taskset", "-c", cores, "timeout", "-s", "KILL", str(int(limit)),
                "/usr/bin/time", "-v", "-o", timing, tool] + arguments)
    if os.path.exists(timing):
        os.unlink(timing)
    started = time.monotonic()
    with open(log, "wb") as err:
        status = subprocess.call(command, stdout=subprocess.DEVNULL, stderr=err, env=env)
    elapsed = time.monotonic() - started
    text = open(log, "rb").read().decode("utf-8", "replace")
    times = open(timing).read() if os.path.exists(timing) else ""
    def field(label):
        m = re.search(re.escape(label) + r": (.*)", times)
        return m.group(1).strip() if m else ""
    wall = field("Elapsed (wall clock) time (h:mm:ss or m:ss)")
    seconds = 0.0
    for part in wall.split(":"):
        seconds = seconds * 60 + float(part or 0)
    if not wall:
        # Ended by the time limit: /usr/bin/time was ended with it.
        seconds = elapsed
    cpu = float(field("User time (seconds)") or 0) + float(field("System time (seconds)") or 0)
    rss = int(field("Maximum resident set size (kbytes)") or 0) / 1024
    sanitizer = bool(re.search(r"Sanitizer|runtime error:", text))
    lines = [l for l in text.splitlines() if l.strip() and not l.startswith("phaser-host: note")]
    said = ""
    for l in lines:
        if re.search(r"refused|error|Error|Could not|cannot|invalid|more than|skin|failed", l):
            said = l
            break
    if not said and lines:
        said = lines[0]
    said = said.replace("|", "/")
    if len(said) > 160:
        said = said[:157] + "..."
    if status in (137, -9) and seconds >= limit - 1:
        verdict = "TIMEOUT"
    elif status >= 128 or status < 0:
        verdict = "CRASH %d" % status
    elif re.search(r"refused|Could not load|invalid|more than|cannot be read|is not .* text", text):
        verdict = "refused (exit %d)" % status
    else:
        verdict = "loaded (exit %d)" % status
    over = seconds > 10 or cpu > 10 or rss > 1024 or sanitizer or verdict.startswith(("CRASH",
                                                                                       "TIME"))
    rows.append((case, way, verdict, said, seconds, cpu, rss, sanitizer, over, log))
    print("| %s | %s | %s | %s | %.1f | %.1f | %.0f | %s |%s" % (
        case, way, verdict, said, seconds, cpu, rss, "YES" if sanitizer else "no",
        " **over**" if over else ""), flush=True)


def main():
    if os.environ["HM_LIST"] != "1" and not os.access(tool, os.X_OK):
        sys.exit("no host tool at " + tool)
    os.makedirs(os.path.join(out, "logs"), exist_ok=True)
    os.makedirs(os.path.join(out, "files"), exist_ok=True)
    tone(os.path.join(out, "in.wav"))
    clean = os.path.join(out, "config-clean")
    os.makedirs(clean, exist_ok=True)
    files = os.path.join(out, "files")
    rendered = os.path.join(out, "out.wav")
    png_out = os.path.join(out, "editor.png")

    plan = []
    for name, make in documents():
        plan.append(("doc", name, make))
    for name, skin, extra in skins():
        plan.append(("skin", name, (skin, extra)))
    # The model file through a render: the hidden subset and the encodings decided twice. A
    # render reads the model only when it saves the state (the editor's part holds it).
    model_cases = [(n, t) for n, t, _ in skins()
                   if n.startswith(("a subset behind an XML 1.1 prolog: NEL, 120",
                                    "encoding decided twice"))]
    for name, text in model_cases:
        plan.append(("model", name, text))
    if keep:
        plan = [p for p in plan if keep.search(p[1])]
    if os.environ["HM_LIST"] == "1":
        for kind, name, _ in plan:
            print(kind, "|", name)
        return

    print("| case | way in | verdict | message | wall s | CPU s | max RSS MB | sanitizer |")
    print("|---|---|---|---|---|---|---|---|")
    index = 0
    bank_bundle = skin_bundle = model_bundle = None
    for kind, name, what in plan:
        if kind == "doc":
            preset_text = what(b"Preset")
            write(os.path.join(files, "case.preset"), preset_text)
            write(os.path.join(files, "case.chunks"), chunk(preset_text))
            for way, arguments in (
                    ("--preset-file", ["--preset-file", os.path.join(files, "case.preset")]),
                    ("--load-chunk", ["--load-chunk", os.path.join(files, "case.chunks")])):
                index += 1
                run(name, way, ["render", bundle, os.path.join(out, "in.wav"), rendered] +
                    arguments, clean, index)
            bank_bundle = bank_bundle or copy_bundle("bank-bundle")
            bank = os.path.join(bank_bundle, DATA, "Presets/factory.presets")
            write(bank, what(b"Presets"))
            index += 1
            run(name, "factory bank", ["render", bank_bundle, os.path.join(out, "in.wav"),
                                       rendered], clean, index)
            os.unlink(bank)
            config = os.path.join(out, "config-global")
            write(preferences(config), what(b"GlobalSettings"))
            index += 1
            run(name, "global.pref, render", ["render", bundle, os.path.join(out, "in.wav"),
                                              rendered], config, index)
            index += 1
            run(name, "global.pref, editor", ["editor", bundle, "--png", png_out], config, index)
        elif kind == "skin":
            skin, extra = what
            skin_bundle = skin_bundle or copy_bundle("skin-bundle")
            skins_folder = os.path.join(skin_bundle, DATA, "Skins")
            default = os.path.join(skins_folder, "default.xml")
            kept = open(os.path.join(bundle, DATA, "Skins/default.xml"), "rb").read()
            made = []
            for file, spec in extra.items():
                path = os.path.join(skins_folder, file)
                write(path, png(spec[1], spec[2]))
                made.append(path)
            write(default, skin)
            index += 1
            run(name, "editor --png (bundle skin)", ["editor", skin_bundle, "--png", png_out],
                clean, index)
            write(default, kept)
            # Two copies of the skin as a preset's skin and as the global skin at once: one
            # opening reads both, then falls back to the factory skin.
            presetSkin = os.path.join(skins_folder, "hostile-preset.xml")
            globalSkin = os.path.join(skins_folder, "hostile-global.xml")
            write(presetSkin, skin)
            write(globalSkin, skin)
            preset = os.path.join(files, "skinned.preset")
            write(preset, '<?xml version="1.0" encoding="utf-8" ?>\n<Preset><version>2</version>'
                  "<GUI><useDefault>0</useDefault><skinFile>" + presetSkin +
                  "</skinFile><version>2</version></GUI><progName>S</progName></Preset>\n")
            config = os.path.join(out, "config-skin")
            write(preferences(config), "<GlobalSettings><version>2</version><skinFile>" +
                  globalSkin + "</skinFile></GlobalSettings>")
            index += 1
            run(name, "editor --png (preset + global skin)",
                ["editor", skin_bundle, "--preset-file", preset, "--png", png_out], config, index)
            os.unlink(presetSkin)
            os.unlink(globalSkin)
            for path in made:
                os.unlink(path)
        else:
            model_bundle = model_bundle or copy_bundle("model-bundle")
            model = os.path.join(model_bundle, DATA, "Model/model.model")
            write(model, what)
            index += 1
            run(name, "model, render", ["render", model_bundle, os.path.join(out, "in.wav"),
                                        rendered, "--save-chunk",
                                        os.path.join(out, "state.chunks")], clean, index)
            os.unlink(model)

    over = [r for r in rows if r[8]]
    print("\n%d runs, %d over 10 s, 1 GB, crashed or with a sanitizer report" % (len(rows),
                                                                                 len(over)))
    for r in over:
        print("  over:", r[0], "|", r[1], "|", r[9])


main()
PYTHON
