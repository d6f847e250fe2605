#!/usr/bin/env python3
"""Reads an XLSX workbook with the standard library alone and prints it as JSON:
{"sheets": [names], "cells": {"A1": {"type": "text"|"number", "value": ..., "bold": bool,
"size": number, "align": text}}} for the first sheet."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def main(path):
    with zipfile.ZipFile(path) as z:
        book = ET.fromstring(z.read("xl/workbook.xml"))
        sheets = [s.get("name") for s in book.find("m:sheets", NS)]
        rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
        first = book.find("m:sheets", NS)[0].get(REL)
        target = [r.get("Target") for r in rels if r.get("Id") == first][0]
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
                shared.append("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"])))
        styles = ET.fromstring(z.read("xl/styles.xml"))
        fonts = styles.find("m:fonts", NS).findall("m:font", NS)
        xfs = styles.find("m:cellXfs", NS).findall("m:xf", NS)
        sheet = ET.fromstring(z.read("xl/" + target.lstrip("/").removeprefix("xl/")))
        cells = {}
        for c in sheet.iter("{%s}c" % NS["m"]):
            kind = c.get("t")
            v = c.find("m:v", NS)
            if kind == "s":
                out = {"type": "text", "value": shared[int(v.text)]}
            elif kind == "inlineStr":
                out = {"type": "text", "value": "".join(t.text or "" for t in c.iter("{%s}t" % NS["m"]))}
            elif kind in (None, "n"):
                out = {"type": "number", "value": float(v.text)}
            else:
                out = {"type": kind, "value": v.text if v is not None else None}
            xf = xfs[int(c.get("s", "0"))]
            font = fonts[int(xf.get("fontId", "0"))]
            size = font.find("m:sz", NS)
            align = xf.find("m:alignment", NS)
            out["bold"] = font.find("m:b", NS) is not None
            out["size"] = float(size.get("val")) if size is not None else None
            out["align"] = align.get("horizontal") if align is not None else None
            cells[c.get("r")] = out
        json.dump({"sheets": sheets, "cells": cells}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
