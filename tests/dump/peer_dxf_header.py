#!/usr/bin/python3
# Every corpus drawing as another reader sees it once it went out through `kxdump --dxf`: ezdxf
# (its strict reader, not its recover mode) must read the file, and the file's HEADER must hold
# every variable the source drawing's header holds that the written version (AC1032) knows.
#
#   peer_dxf_header.py KXDUMP CORPUS   ($KESTRIX_CORPUS, when set, names the corpus)
#
# What a source header holds: for a DXF file the variables its own HEADER section names; for a
# DWG file the variables its version knows (a DWG header holds them all). Which variables a
# version knows is ezdxf's table of header variables, an independent account of the format.
# For the drawings of DIMENSION_CASES the $DIM* values ezdxf reads must also stay as they are
# when the written file goes through `kxdump --dxf` again, and equal the source's own for a DXF.
# Exits 77 (ctest's skip) when ezdxf or the corpus is not there.
import os
import re
import subprocess
import sys
import tempfile

try:
    import ezdxf
    from ezdxf.sections.headervars import HEADER_VAR_MAP
except ImportError:
    print("peer_dxf_header: no ezdxf for this python; skipped")
    sys.exit(77)

TARGET = "AC1032"
DIMENSION_CASES = ("2018/TS1.dxf", "2013/gh44-error.dwg")


def known_in(version):
    return {name for name, var in HEADER_VAR_MAP.items()
            if var.mindxf <= version <= var.maxdxf}


def dwg_version(path):
    """The version word a DWG file starts with ("AC1015"); the releases before R12 as R12, the
    oldest version the table of variables goes back to."""
    with open(path, "rb") as source:
        word = source.read(6).decode("latin-1")
    return word if re.fullmatch(r"AC10\d\d", word) and word >= "AC1009" else "AC1009"


def source_dxf_header(path):
    """The variable names of a DXF file's HEADER section (ASCII files; binary ones give none)."""
    with open(path, "rb") as source:
        data = source.read()
    if data.startswith(b"AutoCAD Binary DXF"):
        return None
    lines = data.decode("latin-1").splitlines()
    names = set()
    in_header = False
    for at in range(0, len(lines) - 1, 2):
        code, value = lines[at].strip(), lines[at + 1].strip()
        if code == "2" and value == "HEADER":
            in_header = True
        elif code == "0" and value == "ENDSEC" and in_header:
            break
        elif code == "9" and in_header:
            names.add(value.upper())
    return names


def written_header(path):
    doc = ezdxf.readfile(path)
    return {name.upper() for name in doc.header.varnames()}


def dimension_values(path):
    header = ezdxf.readfile(path).header
    return {name: header[name] for name in header.varnames() if name.startswith("$DIM")}


def dimension_differences(before, after):
    return ["%s %r -> %r" % (name, value, after.get(name))
            for name, value in sorted(before.items()) if after.get(name) != value]


def check_dimensions(kxdump, drawings, drawing, written, work):
    """The $DIM* values of the written file again after a second pass, and the source's."""
    again = os.path.join(work, "again.dxf")
    with open(again, "wb") as sink:
        subprocess.run([kxdump, "--dxf", written], stdout=sink, check=True, timeout=120)
    first = dimension_values(written)
    problems = dimension_differences(first, dimension_values(again))
    if drawing.lower().endswith(".dxf"):
        source = dimension_values(os.path.join(drawings, drawing))
        problems += dimension_differences(source, first)
    if len(first) < 78:
        problems.append("%d $DIM variables" % len(first))
    return problems


def main():
    kxdump = sys.argv[1]
    corpus = os.environ.get("KESTRIX_CORPUS") or sys.argv[2]
    drawings = os.path.join(corpus, "drawings")
    if not os.path.isdir(drawings):
        print("peer_dxf_header: no corpus at %s; skipped" % corpus)
        return 77
    target_knows = known_in(TARGET)
    sources = sorted(os.path.relpath(os.path.join(folder, name), drawings)
                     for folder, _, names in os.walk(drawings) for name in names
                     if name.lower().endswith((".dwg", ".dxf")))
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for drawing in sources:
            source = os.path.join(drawings, drawing)
            out = os.path.join(work, "written.dxf")
            with open(out, "wb") as sink:
                run = subprocess.run([kxdump, "--dxf", source], stdout=sink,
                                     stderr=subprocess.PIPE, timeout=120)
            if run.returncode != 0:
                failures.append("%s: kxdump fails: %s" % (drawing, run.stderr.decode().strip()))
                continue
            try:
                written = written_header(out)
            except Exception as error:  # the peer's refusal, reported per drawing
                failures.append("%s: ezdxf refuses the written file: %s: %s"
                                % (drawing, type(error).__name__, error))
                continue
            if drawing in DIMENSION_CASES:
                for problem in check_dimensions(kxdump, drawings, drawing, out, work):
                    failures.append("%s: %s" % (drawing, problem))
            if drawing.lower().endswith(".dxf"):
                held = source_dxf_header(source)
                if held is None:
                    continue
            else:
                held = known_in(dwg_version(source))
            missing = sorted((held & target_knows) - written)
            if missing:
                failures.append("%s: header lacks %s" % (drawing, " ".join(missing)))
    for failure in failures:
        print("FAIL " + failure)
    print("peer_dxf_header: %d drawings, %d failures" % (len(sources), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
