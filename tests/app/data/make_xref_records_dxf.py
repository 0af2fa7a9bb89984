"""Writes an external reference whose drawing holds one record of each kind the merge takes
over, and a host that attaches it as block CHILD.

    make_xref_records_dxf.py FOLDER    writes FOLDER/host.dxf, FOLDER/host_keeps_state.dxf,
                                       FOLDER/host_bad_state.dxf, FOLDER/child.dxf and
                                       FOLDER/bad_state.dxf

child.dxf: layer WALLS (red, a square on it), a layer state S1 that names WALLS, a material
Steel, a plot-style name Thin, a text style of the shape file ltypeshp.shx, a linetype whose
shape comes from that style, a dimension style ARCH, a registered application KXAPP and a block
DOOR. host.dxf: its own text style of ltypeshp.shx and an insert of CHILD;
host_keeps_state.dxf: the same with a layer state of its own under the key CHILD__S1 (its
description "the host's"); bad_state.dxf: a drawing whose layer state S1 is no xrecord (a
placeholder; a sound state A0 comes before it), attached by host_bad_state.dxf as block CHILD. Exits 77 without ezdxf.
"""
import os
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)


def add_layer_state(doc, key, description, layer):
    """A layer state: the states dictionary in the layer table's extension dictionary, one
    xrecord whose group-330 item names the layer."""
    head = doc.layers.head
    xdict = head.new_extension_dict() if not head.has_extension_dict else head.get_extension_dict()
    states = doc.objects.add_dictionary(owner=xdict.dictionary.dxf.handle, hard_owned=True)
    xdict.dictionary["ACAD_LAYERSTATES"] = states
    state = doc.objects.add_xrecord(states.dxf.handle)
    state.extend([(1, description), (91, 2047), (301, ""), (290, 0), (302, "*|*"),
                  (8, layer.dxf.name), (90, 0), (62, 1), (370, -3), (6, "Continuous"),
                  (1, "Color_1"), (330, layer.dxf.handle)])
    states[key] = state


def child(path):
    doc = ezdxf.new("R2010")
    walls = doc.layers.add("WALLS", color=1)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (40, 0), (40, 40), (0, 40)], close=True,
                       dxfattribs={"layer": "WALLS"})
    add_layer_state(doc, "S1", "", walls)
    doc.materials.new("Steel")
    names = doc.rootdict["ACAD_PLOTSTYLENAME"]
    placeholder = doc.objects.add_placeholder(names.dxf.handle)
    names["Thin"] = placeholder
    doc.linetypes.add("FENCE", pattern='A,.25,-.1,["BOX",ltypeshp.shx,x=-.1,s=.1],-.1,1',
                      description="Fence ----[]----")
    # The style ezdxf makes for the linetype's shapes becomes the shape file's (flag 1).
    shapes = doc.styles.get("ltypeshp.shx")
    shapes.dxf.flags = 1
    shapes.dxf.font = "ltypeshp.shx"
    doc.styles.add("NOTES", font="romans.shx").dxf.height = 2.5
    doc.dimstyles.new("ARCH")
    doc.appids.add("KXAPP")
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (10, 10))
    msp.add_blockref("DOOR", (5, 5))
    doc.saveas(path)


def bad_state(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("WALLS", color=1)
    head = doc.layers.head
    xdict = head.new_extension_dict()
    states = doc.objects.add_dictionary(owner=xdict.dictionary.dxf.handle, hard_owned=True)
    xdict.dictionary["ACAD_LAYERSTATES"] = states
    # A sound state ahead of it, so that the load has copied one when it fails.
    good = doc.objects.add_xrecord(states.dxf.handle)
    good.extend([(1, ""), (91, 2047), (301, ""), (290, 0), (302, "0"), (8, "0"), (90, 0),
                 (62, 7), (370, -3), (6, "Continuous"), (1, "Color_7"),
                 (330, doc.layers.get("0").dxf.handle)])
    states["A0"] = good
    states["S1"] = doc.objects.add_placeholder(states.dxf.handle)
    doc.saveas(path)


def host(path, keeps_state=False, child="child.dxf"):
    doc = ezdxf.new("R2010")
    doc.styles.add_shx("ltypeshp.shx")
    if keeps_state:
        add_layer_state(doc, "CHILD__S1", "the host's", doc.layers.get("0"))
    doc.add_xref_def(child, "CHILD")
    doc.modelspace().add_blockref("CHILD", (0, 0))
    doc.saveas(path)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    child(os.path.join(folder, "child.dxf"))
    host(os.path.join(folder, "host.dxf"))
    host(os.path.join(folder, "host_keeps_state.dxf"), keeps_state=True)
    bad_state(os.path.join(folder, "bad_state.dxf"))
    host(os.path.join(folder, "host_bad_state.dxf"), child="bad_state.dxf")


if __name__ == "__main__":
    main()
