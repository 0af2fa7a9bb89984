#!/usr/bin/python3
"""Writes small drawings of surfaces with ezdxf, each varying one thing, and beside each drawing
the mesh ezdxf itself makes of the body (its ACIS reader), for the tests to compare against.

    write_surface_drawings.py FOLDER

In FOLDER, for every NAME below, NAME.dxf and NAME.peer: the peer file holds the mesh of the
drawing's one body in world coordinates (after the block insert, where there is one), a line
"v x y z" per vertex and "f i j k ..." per face (0-based vertex numbers).

  surface_extruded, surface_lofted, surface_revolved, surface_swept   the procedural kinds
  surface_plane     a PLANESURFACE (ezdxf knows none: a SURFACE renamed in the file)
  surface_nurbs     an AC1024 SURFACE whose round-trip xrecord says it stands for a NURBS surface
  colour_by_entity, colour_by_layer, colour_by_block
                    an extruded surface of red (1), by layer (layer "BODY", green 3) or by block
                    inside an insert of blue (5), turned by 30 degrees, on layer "BODY"

Exits 77 (ctest's skip) without ezdxf.
"""
import math
import os
import sys

try:
    import ezdxf
    from ezdxf.acis import api
    from ezdxf.math import Matrix44
    from ezdxf.render import MeshVertexMerger
except ImportError:
    print("write_surface_drawings: no ezdxf for this python")
    sys.exit(77)


def mesh_of(quads):
    mesh = MeshVertexMerger()
    for quad in quads:
        mesh.add_face(quad)
    return mesh


def tube():
    """The four sides of a box 4 x 1 x 1: open at both ends, as an extrusion leaves them."""
    x0, x1, y0, y1, z0, z1 = 0, 4, 0, 1, 0, 1
    return mesh_of([
        [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)],
        [(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)],
        [(x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1)],
        [(x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1)],
    ])


def frustum():
    """The sides of a square frustum: 2 x 2 at z = 0 to 1 x 1 at z = 2."""
    low = [(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 2, 0)]
    high = [(0.5, 0.5, 2), (1.5, 0.5, 2), (1.5, 1.5, 2), (0.5, 1.5, 2)]
    return mesh_of([[low[i], low[(i + 1) % 4], high[(i + 1) % 4], high[i]] for i in range(4)])


def band():
    """A conical band in eight facets about the z axis: radius 2 at z = 0, 1 at z = 1."""
    def at(radius, k, z):
        a = 2 * math.pi * k / 8
        return (radius * math.cos(a), radius * math.sin(a), z)
    return mesh_of([[at(2, k, 0), at(2, k + 1, 0), at(1, k + 1, 1), at(1, k, 1)]
                    for k in range(8)])


def bent_strip():
    """A strip 1 wide swept along an L: along x for 3, then along y for 2."""
    return mesh_of([
        [(0, 0, 0), (3, 0, 0), (3, 0, 1), (0, 0, 1)],
        [(3, 0, 0), (3, 2, 0), (3, 2, 1), (3, 0, 1)],
    ])


def square():
    return mesh_of([[(0, 0, 0), (3, 0, 0), (3, 2, 0), (0, 2, 0)]])


def patch():
    """A 2 x 2 grid over 2 x 2 with a raised middle, in triangles."""
    def z(i, j):
        return 1.0 if (i, j) == (1, 1) else 0.0
    tris = []
    for i in range(2):
        for j in range(2):
            a, b = (i, j, z(i, j)), (i + 1, j, z(i + 1, j))
            c, d = (i + 1, j + 1, z(i + 1, j + 1)), (i, j + 1, z(i, j + 1))
            tris += [[a, b, c], [a, c, d]]
    return mesh_of(tris)


def write_peer(path, entity, matrix=None):
    with open(path, "w") as out:
        for body in api.load_dxf(entity):
            for mesh in api.mesh_from_body(body):
                base = 0
                vertices = list(mesh.vertices)
                if matrix is not None:
                    vertices = list(matrix.transform_vertices(vertices))
                for v in vertices:
                    out.write("v %.12g %.12g %.12g\n" % (v.x, v.y, v.z))
                for face in mesh.faces:
                    out.write("f " + " ".join(str(base + i) for i in face) + "\n")


def rename_entity(path, old, new, cpp_name):
    """Gives the drawing's one `old` entity the record name `new`, with its class entry."""
    with open(path) as f:
        text = f.read()
    text = text.replace("  0\n%s\n  5\n" % old, "  0\n%s\n  5\n" % new, 1)
    entry = ("  0\nCLASS\n  1\n%s\n  2\n%s\n  3\nObjectDBX Classes\n 90\n4095\n 91\n0\n"
             "280\n0\n281\n1\n" % (new, cpp_name))
    classes = text.index("  2\nCLASSES\n")
    end = text.index("  0\nENDSEC\n", classes)
    text = text[:end] + entry + text[end:]
    with open(path, "w") as f:
        f.write(text)


def procedural(folder, name, add, mesh):
    doc = ezdxf.new("R2007")
    entity = add(doc.modelspace())
    api.export_dxf(entity, [api.body_from_mesh(mesh)])
    path = os.path.join(folder, name + ".dxf")
    doc.saveas(path)
    write_peer(os.path.join(folder, name + ".peer"), entity)
    return path


def nurbs(folder):
    doc = ezdxf.new("R2010")
    entity = doc.modelspace().add_surface()
    api.export_dxf(entity, [api.body_from_mesh(patch())])
    xdict = entity.new_extension_dict()
    record = xdict.add_xrecord("ACAD_XREC_ROUNDTRIP")
    record.reset([(102, "AcadNurbSurfaceData"), (90, 4), (310, b"\x01\x02\x03\x04"),
                  (102, "AcadModlrDecomposedType"), (90, 1)])
    doc.saveas(os.path.join(folder, "surface_nurbs.dxf"))
    write_peer(os.path.join(folder, "surface_nurbs.peer"), entity)


def coloured(folder, name, colour):
    doc = ezdxf.new("R2007")
    doc.layers.add("BODY", color=3)
    block = doc.blocks.new("TUBE")
    entity = block.add_extruded_surface(dxfattribs={"layer": "BODY", "color": colour})
    api.export_dxf(entity, [api.body_from_mesh(tube())])
    insert = doc.modelspace().add_blockref(
        "TUBE", (10, 5), dxfattribs={"rotation": 30, "color": 5, "layer": "BODY"})
    doc.saveas(os.path.join(folder, name + ".dxf"))
    write_peer(os.path.join(folder, name + ".peer"), entity, insert.matrix44())


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    procedural(folder, "surface_extruded", lambda m: m.add_extruded_surface(), tube())
    procedural(folder, "surface_lofted", lambda m: m.add_lofted_surface(), frustum())
    procedural(folder, "surface_revolved", lambda m: m.add_revolved_surface(), band())
    procedural(folder, "surface_swept", lambda m: m.add_swept_surface(), bent_strip())
    plane = procedural(folder, "surface_plane", lambda m: m.add_surface(), square())
    rename_entity(plane, "SURFACE", "PLANESURFACE", "AcDbPlaneSurface")
    nurbs(folder)
    coloured(folder, "colour_by_entity", 1)
    coloured(folder, "colour_by_layer", 256)
    coloured(folder, "colour_by_block", 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
