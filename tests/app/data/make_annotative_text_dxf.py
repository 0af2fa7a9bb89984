#!/usr/bin/env python3
"""Writes tests/app/data/annotative_text.dxf: three texts in model space, drawn at the current
annotation scale 1:2. "PLAIN" is not annotative and stays 2.5 high. "SCALED" is annotative with
records for 1:1 (its own place) and 1:2 (moved up, turned by 15 degrees), so it shows twice as
high at its 1:2 place. "ONLY 1:1" is annotative with a 1:1 record alone and, since the drawing
does not show every annotation scale (ANNOALLVISIBLE 0), is not drawn. A frame
of lines marks the 1:1 places. Tests read it for the records and convert it for a golden picture.

    python3 tests/app/data/make_annotative_text_dxf.py > tests/app/data/annotative_text.dxf
"""
import math

from dxf_groups import ANNOTATIVE, annotative_preamble, dictionary, point, put


def point2(code, x, y):
    return [(code, float(x)), (code + 10, float(y))]


def line(x0, y0, x1, y1):
    put((0, "LINE"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbLine"), *point(10, x0, y0),
        *point(11, x1, y1))


def text(handle, xdict, x, y, string, color, annotative):
    put((0, "TEXT"), (5, handle))
    if xdict:
        put((102, "{ACAD_XDICTIONARY"), (360, xdict), (102, "}"))
    put((100, "AcDbEntity"), (8, "0"), (62, color), (100, "AcDbText"), *point(10, x, y),
        (40, 2.5), (1, string), (100, "AcDbText"))
    if annotative:
        put(*ANNOTATIVE)


def record(handle, owner, is_default, scale, x, y, rotation):
    put((0, "ACDB_TEXTOBJECTCONTEXTDATA_CLASS"), (5, handle), (330, owner),
        (100, "AcDbObjectContextData"), (70, 4), (290, is_default),
        (100, "AcDbAnnotScaleObjectContextData"), (340, scale), (70, 0), (50, float(rotation)),
        *point2(10, x, y), *point2(11, x, y))


def scale(handle, name, paper, drawing, unit):
    put((0, "SCALE"), (5, handle), (330, "40"), (100, "AcDbScale"), (70, 0), (300, name),
        (140, float(paper)), (141, float(drawing)), (290, unit))


annotative_preamble("200", (
    ("ACDB_TEXTOBJECTCONTEXTDATA_CLASS", "AcDbTextObjectContextData"),
))
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "ENTITIES"))
for x0, y0, x1, y1 in ((-5, -15, 45, -15), (45, -15, 45, 35), (45, 35, -5, 35), (-5, 35, -5, -15),
                       (-5, 3.5, 45, 3.5)):
    line(x0, y0, x1, y1)
text("100", "101", 0, 0, "SCALED", 3, True)
text("110", None, 0, -10, "PLAIN", 5, False)
text("120", "121", 0, -5, "ONLY 1:1", 1, True)
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "OBJECTS"))
dictionary("C", "0", [("ACAD_SCALELIST", "40"), ("AcDbVariableDictionary", "50")])
dictionary("40", "C", [("A0", "41"), ("A1", "42")])
scale("41", "1:1", 1, 1, 1)
scale("42", "1:2", 1, 2, 0)
dictionary("50", "C", [("CANNOSCALE", "51"), ("ANNOALLVISIBLE", "52")])
put((0, "DICTIONARYVAR"), (5, "51"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
    (1, "1:2"))
put((0, "DICTIONARYVAR"), (5, "52"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
    (1, "0"))
dictionary("101", "100", [("AcDbContextDataManager", "102")])
dictionary("102", "101", [("ACDB_ANNOTATIONSCALES", "103")])
dictionary("103", "102", [("*A1", "104"), ("*A2", "105")])
record("104", "103", 1, "41", 0, 0, 0)
record("105", "103", 0, "42", 0, 10, math.radians(15))
dictionary("121", "120", [("AcDbContextDataManager", "122")])
dictionary("122", "121", [("ACDB_ANNOTATIONSCALES", "123")])
dictionary("123", "122", [("*A1", "124")])
record("124", "123", 1, "41", 0, -5, 0)
put((0, "ENDSEC"), (0, "EOF"))
