#!/usr/bin/env python3
"""Writes the canvas records' layout (records.json) for both sides of the language line: a C++
header of field indices and an emscripten library ($DR) for js/library_dressup.js."""
import argparse
import json
import os


def load(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)["records"]
    for name, record in table.items():
        fields = record["fields"]
        if len(set(fields)) != len(fields):
            raise SystemExit(f"{path}: {name} names a field twice")
        if "length" in fields or "length" in record.get("aliases", {}):
            raise SystemExit(f"{path}: {name}: 'length' is the record's length, not a field")
        for alias, field in record.get("aliases", {}).items():
            if field not in fields:
                raise SystemExit(f"{path}: {name}'s alias {alias} is of no field ({field})")
    return table


def indices(record):
    places = {field: i for i, field in enumerate(record["fields"])}
    places.update({alias: places[field] for alias, field in record.get("aliases", {}).items()})
    return places


def header(table):
    out = ["// Written by src/runtime/web/records/make_records.py from records.json: edit those.", "#pragma once", "",
           "namespace runtime::web::records {", ""]
    for name, record in table.items():
        out.append(f"// {record['about']}")
        out.append(f"struct {name} {{")
        out += [f"  static constexpr int {field} = {i};" for field, i in indices(record).items()]
        out.append(f"  static constexpr int length = {len(record['fields'])};")
        out += ["};", ""]
    out += ["}  // namespace runtime::web::records", ""]
    return "\n".join(out)


def library(table):
    layout = {name: dict(indices(record), length=len(record["fields"])) for name, record in table.items()}
    return ("// Written by src/runtime/web/records/make_records.py from records.json: edit those.\n"
            "// DR.<Record>.<field> is the field's place in the record, DR.<Record>.length its length.\n"
            f"mergeInto(LibraryManager.library, {{ $DR: {json.dumps(layout, indent=2)} }});\n")


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table")
    parser.add_argument("header")
    parser.add_argument("library")
    args = parser.parse_args()
    table = load(args.table)
    write_if_changed(args.header, header(table))
    write_if_changed(args.library, library(table))


if __name__ == "__main__":
    main()
