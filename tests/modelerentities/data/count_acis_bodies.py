#!/usr/bin/python3
"""Reads a SAT or SAB file with ezdxf's ACIS reader and prints one line "faces edges" per body,
in the file's order, for the tests to compare with what the model library reads.

    count_acis_bodies.py FILE

Exits 77 (ctest's skip) without ezdxf.
"""
import sys

try:
    from ezdxf.acis import api
except ImportError:
    print("count_acis_bodies: no ezdxf for this python")
    sys.exit(77)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if not data.startswith(b"ACIS BinaryFile") and not data.startswith(b"ASM BinaryFile"):
        data = data.decode("latin-1")
    for body in api.load(data):
        faces = 0
        edges = set()
        for lump in body.lumps():
            for shell in lump.shells():
                for face in shell.faces():
                    faces += 1
                    for loop in face.loops():
                        for coedge in loop.coedges():
                            edges.add(id(coedge.edge))
        print(faces, len(edges))


if __name__ == "__main__":
    main()
