#!/usr/bin/python3
# The solid models of the corpus drawings as another reader sees them: each drawing goes out
# through `kxdump --dxf` (an AC1032 DXF, whose models lie in its ACDSDATA section as SAB) and
# ezdxf reads every 3D solid, region, body and surface back, with the faces each model holds.
#
#   peer_solids.py KXDUMP CORPUS   ($KESTRIX_CORPUS, when set, names the corpus)
#
# Exits 77 (ctest's skip) when ezdxf or the corpus is not there.
import os
import subprocess
import sys
import tempfile

try:
    from ezdxf import recover
    from ezdxf.acis import api
except ImportError:
    print("peer_solids: no ezdxf for this python; skipped")
    sys.exit(77)

# Drawing, then the face count of each model in handle order (None: only the number of
# models is checked, each with at least one face).
CASES = [
    ("2000/TS1.dwg", [6, 1]),
    ("2000/TS1.dxf", [6, 1]),
    ("2018/TS1.dxf", [6, 1]),
    ("2000/Cone.dwg", [2]),
    ("2007/ATMOS-DC22S.dwg", (58, None)),
    # Extruded, lofted, revolved and swept surfaces (its plane surface is one the reader does
    # not load).
    ("2004/Surface.dwg", [1, 4, 4, 4]),
]
KINDS = ("3DSOLID", "REGION", "BODY", "EXTRUDEDSURFACE", "LOFTEDSURFACE", "REVOLVEDSURFACE",
         "SWEPTSURFACE", "NURBSURFACE")


def faces_of(entity):
    count = 0
    for body in api.load_dxf(entity):
        for lump in body.lumps():
            for shell in lump.shells():
                count += len(list(shell.faces()))
    return count


def main():
    kxdump = sys.argv[1]
    corpus = os.environ.get("KESTRIX_CORPUS") or sys.argv[2]
    drawings = os.path.join(corpus, "drawings")
    if not os.path.isdir(drawings):
        print("peer_solids: no corpus at %s; skipped" % corpus)
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for drawing, expected in CASES:
            source = os.path.join(drawings, drawing)
            if not os.path.isfile(source):
                failures.append("%s: missing from the corpus" % drawing)
                continue
            out = os.path.join(work, drawing.replace("/", "_") + ".dxf")
            with open(out, "wb") as sink:
                subprocess.run([kxdump, "--dxf", source], stdout=sink, check=True)
            doc, _ = recover.readfile(out)
            entities = sorted((e for e in doc.modelspace() if e.dxftype() in KINDS),
                              key=lambda e: int(e.dxf.handle, 16))
            counts = []
            for e in entities:
                try:
                    counts.append(faces_of(e))
                except Exception as error:  # the reader's own failure, reported per model
                    failures.append("%s %s %s: %s" % (drawing, e.dxftype(), e.dxf.handle, error))
                    counts.append(-1)
            if isinstance(expected, tuple):
                models, _ = expected
                if len(counts) != models or min(counts, default=0) < 1:
                    failures.append("%s: %d models, faces %s" % (drawing, len(counts), counts))
            elif counts != expected:
                failures.append("%s: faces %s, expected %s" % (drawing, counts, expected))
            print("%s: %d models, faces %s" % (drawing, len(counts), counts))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
