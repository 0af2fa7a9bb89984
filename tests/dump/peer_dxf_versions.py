#!/usr/bin/python3
# A handful of corpus drawings written by `kxdump --dxf --version` as older DXF files (R2007 and
# R2000), as another reader sees them: ezdxf (its strict reader, not its recover mode) must read
# each file, its header must name the version asked for, and every layout must hold the entities,
# kind by kind, and the layers that the same drawing written at the current version holds. The
# older file read back by kxdump itself and written again at the current version must hold them
# too.
#
#   peer_dxf_versions.py KXDUMP CORPUS   ($KESTRIX_CORPUS, when set, names the corpus)
#
# Exits 77 (ctest's skip) when ezdxf or the corpus is not there.
import collections
import os
import re
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("peer_dxf_versions: no ezdxf for this python; skipped")
    sys.exit(77)

VERSIONS = ("AC1021", "AC1015")
# Drawings of several versions and contents: code pages other than the file's default (ANSI_1251,
# and text in a big font's code page), dynamic blocks, a table, hatches, a helix, a large R2007
# drawing, an R13 and an R14 file, paper layouts.
DRAWINGS = (
    "2000/PolyLine2D.dxf",
    "2004/HatchG.dwg",
    "2007/ATMOS-DC22S.dwg",
    "2010/Helix.dwg",
    "2013/gh109_1.dxf",
    "2018/Dynblocks.dwg",
    "2018/TS1.dxf",
    "r14/v.dwg",
    "sample_2018.dwg",
    "sample_r14.dxf",
)


def write(kxdump, source, out, version=None):
    """`kxdump --dxf [--version V] source` into out; None when kxdump fails, else the file."""
    command = [kxdump, "--dxf"] + (["--version", version] if version else []) + [source]
    with open(out, "wb") as sink:
        run = subprocess.run(command, stdout=sink, stderr=subprocess.PIPE, timeout=300)
    return None if run.returncode else out


def plain(name):
    """A name as it reads: a file before AC1021 writes a character its code page lacks as
    "\\U+XXXX", which this reader leaves as it stands."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda found: chr(int(found.group(1), 16)), name)


def contents(doc):
    """What must come back: each layout's entities counted by kind, and the layer names."""
    layouts = {plain(layout.name): collections.Counter(entity.dxftype() for entity in layout)
               for layout in doc.layouts}
    return layouts, sorted(plain(layer.dxf.name) for layer in doc.layers)


def differences(expected, found):
    problems = []
    for name, kinds in expected[0].items():
        other = found[0].get(name)
        if other is None:
            problems.append("layout %s lost" % name)
        elif other != kinds:
            problems.append("layout %s: %s lost, %s gained"
                            % (name, dict(kinds - other), dict(other - kinds)))
    if expected[1] != found[1]:
        problems.append("layers differ: %s" % sorted(set(expected[1]) ^ set(found[1]))[:5])
    return problems


def main():
    kxdump = sys.argv[1]
    corpus = os.environ.get("KESTRIX_CORPUS") or sys.argv[2]
    drawings = os.path.join(corpus, "drawings")
    if not os.path.isdir(drawings):
        print("peer_dxf_versions: no corpus at %s; skipped" % corpus)
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for drawing in DRAWINGS:
            source = os.path.join(drawings, drawing)
            current = write(kxdump, source, os.path.join(work, "current.dxf"))
            if current is None:
                failures.append("%s: kxdump fails at the current version" % drawing)
                continue
            expected = contents(ezdxf.readfile(current))
            for version in VERSIONS:
                older = write(kxdump, source, os.path.join(work, version + ".dxf"), version)
                if older is None:
                    failures.append("%s %s: kxdump fails" % (drawing, version))
                    continue
                try:
                    doc = ezdxf.readfile(older)
                except Exception as error:  # the peer's refusal, reported per drawing
                    failures.append("%s %s: ezdxf refuses the file: %s: %s"
                                    % (drawing, version, type(error).__name__, error))
                    continue
                if doc.dxfversion != version:
                    failures.append("%s %s: the header says %s" % (drawing, version, doc.dxfversion))
                for problem in differences(expected, contents(doc)):
                    failures.append("%s %s: %s" % (drawing, version, problem))
                again = write(kxdump, older, os.path.join(work, "again.dxf"))
                if again is None:
                    failures.append("%s %s: kxdump does not read the file back" % (drawing, version))
                    continue
                for problem in differences(expected, contents(ezdxf.readfile(again))):
                    failures.append("%s %s read back: %s" % (drawing, version, problem))
    for failure in failures:
        print("FAIL " + failure)
    print("peer_dxf_versions: %d drawings at %s, %d failures"
          % (len(DRAWINGS), " and ".join(VERSIONS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
