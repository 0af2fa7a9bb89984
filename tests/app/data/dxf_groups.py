"""What the fixture scripts of tests/app/data share to write DXF: (code, value) groups as the
file's text, points, dictionaries, the annotative marker and scale records, and the annotative
block "TAGGED" of a post and an attribute. A script imports what it uses, from the folder it
stands in:

    from dxf_groups import point, put
"""
import sys


def groups_text(groups):
    """The text of (code, value) groups: each code right-aligned in three columns on its line,
    its value on the next; a float as Python's repr, which reads back to the same value."""
    lines = []
    for code, value in groups:
        if isinstance(value, float):
            value = repr(value)
        lines.append(f"{code:>3}\n{value}")
    return "\n".join(lines) + "\n"


def put(*groups):
    """Writes the groups to standard output."""
    sys.stdout.write(groups_text(groups))


def point(code, x, y, z=0.0):
    """A point's three groups: code, code + 10 and code + 20."""
    return [(code, float(x)), (code + 10, float(y)), (code + 20, float(z))]


# The extended data that marks an object annotative.
ANNOTATIVE = [(1001, "AcadAnnotative"), (1000, "AnnotativeData"), (1002, "{"), (1070, 1),
              (1070, 1), (1002, "}")]


def head(kind, handle=None, colour=0, xdict=None):
    """An entity's first groups, on layer 0: its handle and extension dictionary when given."""
    groups = [(0, kind)]
    if handle:
        groups.append((5, handle))
    if xdict:
        groups += [(102, "{ACAD_XDICTIONARY"), (360, xdict), (102, "}")]
    return groups + [(100, "AcDbEntity"), (8, "0"), (62, colour)]


def line(x0, y0, x1, y1, colour=0):
    put(*head("LINE", colour=colour), (100, "AcDbLine"), *point(10, x0, y0), *point(11, x1, y1))


def dictionary(handle, owner, entries):
    put((0, "DICTIONARY"), (5, handle), (330, owner), (100, "AcDbDictionary"), (281, 1))
    for name, entry in entries:
        put((3, name), (350, entry))


def records_of(owner, base, kind, *per_scale):
    """The extension dictionary of `owner` (handles base+1 ...) with one record a scale of the
    scale list, in its order (41, 42, ...), the first the default."""
    dictionary(f"{base}1", owner, [("AcDbContextDataManager", f"{base}2")])
    dictionary(f"{base}2", f"{base}1", [("ACDB_ANNOTATIONSCALES", f"{base}3")])
    handles = [f"{base}{4 + i}" for i in range(len(per_scale))]
    dictionary(f"{base}3", f"{base}2", [(f"*A{i + 1}", h) for i, h in enumerate(handles)])
    for i, (handle, groups) in enumerate(zip(handles, per_scale)):
        put((0, kind), (5, handle), (330, f"{base}3"), (100, "AcDbObjectContextData"), (70, 4),
            (290, 1 if i == 0 else 0), (100, "AcDbAnnotScaleObjectContextData"),
            (340, f"4{i + 1}"), *groups)


def blkref_record(x, y, scale):
    """A block reference's record: at (x, y), scaled `scale` on each axis, not turned."""
    return [(50, 0.0), *point(10, x, y), (41, float(scale)), (42, float(scale)),
            (43, float(scale))]


def attribute_record(x, y):
    """An attribute's record: its insertion point (x, y), not turned."""
    return [(70, 0), (50, 0.0), (10, float(x)), (20, float(y)), (11, 0.0), (21, 0.0), (290, 0)]


def tagged_block():
    """The block record table with the annotative block "TAGGED", ending the tables section,
    and the blocks section with that block: a post 6 high at the origin and an attribute
    definition "TAG" 2.5 high at (0, 7)."""
    put((0, "TABLE"), (2, "BLOCK_RECORD"), (5, "1"), (330, "0"), (100, "AcDbSymbolTable"),
        (70, 1))
    put((0, "BLOCK_RECORD"), (5, "20"), (330, "1"), (100, "AcDbSymbolTableRecord"),
        (100, "AcDbBlockTableRecord"), (2, "TAGGED"), *ANNOTATIVE)
    put((0, "ENDTAB"), (0, "ENDSEC"))
    put((0, "SECTION"), (2, "BLOCKS"))
    put((0, "BLOCK"), (5, "21"), (330, "20"), (100, "AcDbEntity"), (8, "0"),
        (100, "AcDbBlockBegin"), (2, "TAGGED"), (70, 2), *point(10, 0, 0), (3, "TAGGED"))
    line(0, 0, 0, 6)
    put(*head("ATTDEF", "23"), (100, "AcDbText"), *point(10, 0, 7), (40, 2.5), (1, ""),
        (100, "AcDbAttributeDefinition"), (3, "TAG"), (2, "TAG"), (70, 0))
    put((0, "ENDBLK"), (5, "22"), (330, "20"), (100, "AcDbEntity"), (8, "0"),
        (100, "AcDbBlockEnd"))
    put((0, "ENDSEC"))


def annotative_preamble(handseed, classes):
    """The start of an R2018 drawing of annotative objects: the header, the classes (the scale
    and dictionary variable classes, then `classes`, pairs of DXF and class name), and the
    tables section opened with the application ids the annotative data names, up to the
    table's end. The caller adds its tables, if any, and ends the section."""
    put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1032"), (9, "$HANDSEED"),
        (5, handseed), (0, "ENDSEC"))
    put((0, "SECTION"), (2, "CLASSES"))
    for dxf, cpp in (("SCALE", "AcDbScale"), ("DICTIONARYVAR", "AcDbDictionaryVar"), *classes):
        put((0, "CLASS"), (1, dxf), (2, cpp), (3, "ObjectDBX Classes"), (90, 1153), (91, 0),
            (280, 0), (281, 0))
    put((0, "ENDSEC"))
    put((0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "APPID"), (5, "9"), (330, "0"),
        (100, "AcDbSymbolTable"), (70, 2))
    for handle, name in (("12", "ACAD"), ("13", "AcadAnnotative")):
        put((0, "APPID"), (5, handle), (330, "9"), (100, "AcDbSymbolTableRecord"),
            (100, "AcDbRegAppTableRecord"), (2, name), (70, 0))
    put((0, "ENDTAB"))


def scales_at_one_to_two(*more):
    """Opens the objects section with the named-object dictionary, the scale list (1:1 and 1:2,
    then the scales of `more`, each (name, paper units, drawing units), from handle 43 on) and
    the drawing variables that make 1:2 the current annotation scale, with the objects of other
    scales not shown (ANNOALLVISIBLE 0)."""
    scales = [("1:1", 1, 1, 1), ("1:2", 1, 2, 0), *((name, paper, drawing, 0)
                                                      for name, paper, drawing in more)]
    handles = [f"4{1 + i}" for i in range(len(scales))]
    put((0, "SECTION"), (2, "OBJECTS"))
    dictionary("C", "0", [("ACAD_SCALELIST", "40"), ("AcDbVariableDictionary", "50")])
    dictionary("40", "C", [(f"A{i}", handle) for i, handle in enumerate(handles)])
    for handle, (name, paper, drawing, unit) in zip(handles, scales):
        put((0, "SCALE"), (5, handle), (330, "40"), (100, "AcDbScale"), (70, 0), (300, name),
            (140, float(paper)), (141, float(drawing)), (290, unit))
    dictionary("50", "C", [("CANNOSCALE", "51"), ("ANNOALLVISIBLE", "52")])
    put((0, "DICTIONARYVAR"), (5, "51"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
        (1, "1:2"))
    put((0, "DICTIONARYVAR"), (5, "52"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
        (1, "0"))
