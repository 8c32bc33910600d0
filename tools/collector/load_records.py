#!/usr/bin/env python3
"""Loads the collector's file of OTLP logs (one ExportLogsServiceRequest as JSON a line)
into an SQLite table, one row a record: the same record sent twice (same log.record.uid)
is kept once.

    load_records.py LOGS.jsonl RECORDS.db
"""
import json
import sqlite3
import sys


def value_of(value):
    kind, item = next(iter(value.items()))
    if kind == "intValue":
        return int(item)
    if kind == "arrayValue":
        return [value_of(v) for v in item.get("values", [])]
    return item


def rows(lines):
    for line in lines:
        if not line.strip():
            continue
        for resource in json.loads(line).get("resourceLogs", []):
            for scope in resource.get("scopeLogs", []):
                for record in scope.get("logRecords", []):
                    attributes = {a["key"]: value_of(a["value"]) for a in record.get("attributes", [])}
                    yield (attributes.get("log.record.uid"), int(record.get("timeUnixNano", 0)),
                           record.get("eventName"), attributes.get("install.id"), attributes.get("session.id"),
                           json.dumps(attributes))


def main(logs, database):
    db = sqlite3.connect(database)
    db.execute("CREATE TABLE IF NOT EXISTS records (uid TEXT PRIMARY KEY, time_unix_nano INTEGER, event TEXT, "
               "install_id TEXT, session_id TEXT, attributes TEXT)")
    with open(logs, encoding="utf-8") as lines:
        db.executemany("INSERT OR IGNORE INTO records VALUES (?, ?, ?, ?, ?, ?)", rows(lines))
    db.commit()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: load_records.py LOGS.jsonl RECORDS.db")
    main(*sys.argv[1:])
