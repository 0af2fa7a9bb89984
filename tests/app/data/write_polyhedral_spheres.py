#!/usr/bin/python3
"""Writes polyhedral spheres with ezdxf, each one 3DSOLID made from a faceted sphere mesh (as a
part converted from a mesh comes), seen in a hidden-line view: the "*Active" viewport looks at
the sphere's centre from the front right above in render mode 2 with the visual style "Hidden",
as an R2010 drawing holds a hidden-line view (a view of such a drawing that names no visual style
is drawn in 2D wireframe, whatever its render mode).

    write_polyhedral_spheres.py FOLDER [FACES ...]

In FOLDER, for each count of faces (default 128 288 512 1152 2380), sphere_FACES.dxf. A count
is one of the spheres below: slices round the axis times stacks from pole to pole, the rows at
the poles triangles, the others quadrilaterals, every face planar.

Exits 77 (ctest's skip) without ezdxf, 2 for a count it has no sphere for.
"""
import os
import sys

try:
    import ezdxf
    from ezdxf.acis import api
    from ezdxf.render import forms
except ImportError:
    print("write_polyhedral_spheres: no ezdxf for this python")
    sys.exit(77)

# Faces: (slices, stacks).
SPHERES = {128: (16, 8), 288: (24, 12), 512: (32, 16), 1152: (48, 24), 2380: (70, 34)}


def hidden_style(doc):
    """The standard visual style "Hidden" (type 6) in the drawing's visual style dictionary, its
    other properties left to the reader's defaults."""
    styles = doc.rootdict["ACAD_VISUALSTYLE"]
    style = doc.objects.new_entity(
        "VISUALSTYLE",
        dxfattribs={"owner": styles.dxf.handle, "description": "Hidden", "style_type": 6})
    styles["Hidden"] = style
    return style


def write_sphere(path, faces):
    slices, stacks = SPHERES[faces]
    mesh = forms.sphere(slices, stacks, radius=10.0)
    assert len(mesh.faces) == faces
    doc = ezdxf.new("R2010")
    solid = doc.modelspace().add_3dsolid(dxfattribs={"color": 7})
    api.export_dxf(solid, [api.body_from_mesh(mesh)])
    active = doc.viewports.get("*Active")[0]
    active.dxf.target = (0, 0, 0)
    active.dxf.direction = (1, -1.5, 1.2)
    active.dxf.center = (0, 0)
    active.dxf.height = 24.0
    active.dxf.render_mode = 2
    active.dxf.visual_style_handle = hidden_style(doc).dxf.handle
    doc.saveas(path)


def main():
    folder = sys.argv[1]
    counts = [int(word) for word in sys.argv[2:]] or sorted(SPHERES)
    for faces in counts:
        if faces not in SPHERES:
            print(f"write_polyhedral_spheres: no sphere of {faces} faces")
            sys.exit(2)
        write_sphere(os.path.join(folder, f"sphere_{faces}.dxf"), faces)


main()
