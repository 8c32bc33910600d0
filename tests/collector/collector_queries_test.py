#!/usr/bin/env python3
"""The collector page's example queries (tools/collector/*.sql), run by Debian's sqlite3 over
the records of three scripted sessions, loaded as the page says: install A plays on its
first day and again the next day, install B only on its first day and less far into the
guide. One body comes twice, as a collector gets a record sent again after a kill.

    collector_queries_test.py TOOLS_COLLECTOR_FOLDER BODIES_FOLDER
"""
import json
import os
import subprocess
import sys
import tempfile
import uuid

DAY = 86400 * 10**9
FIRST_DAY = 1799020800 * 10**9  # 2027-01-04 00:00 UTC
STEP_NAMES = ["enter_plot", "press_plant", "plant_soil", "press_water"]  # as the game names them (EVENTS.md)


def value(v):
    if isinstance(v, bool):
        return {"boolValue": v}
    if isinstance(v, int):
        return {"intValue": str(v)}
    if isinstance(v, float):
        return {"doubleValue": v}
    return {"stringValue": v}


def record(time, event, install, session, **attributes):
    attributes = {"log.record.uid": uuid.uuid4().hex, "install.id": install, "session.id": session, **attributes}
    return {"timeUnixNano": str(time), "observedTimeUnixNano": str(time), "severityNumber": 9, "severityText": "INFO",
            "body": {"stringValue": event}, "eventName": event,
            "attributes": [{"key": k, "value": value(v)} for k, v in attributes.items()]}


def body(records):
    resource = {"attributes": [{"key": "service.name", "value": {"stringValue": "beeyard"}},
                               {"key": "service.version", "value": {"stringValue": "1.0.0"}}]}
    return json.dumps({"resourceLogs": [{"resource": resource, "scopeLogs": [
        {"scope": {"name": "beeyard.analytics", "version": "1.0.0"}, "logRecords": records}]}]})


def session(install, session_id, start, steps):
    records = [record(start, "session.start", install, session_id)]
    for step in range(1, steps + 1):
        records.append(record(start + step * 10**9, "guide.step", install, session_id,
                              **{"guide.step": step, "guide.step_name": STEP_NAMES[step - 1],
                                 "guide.seconds_since_first_launch": float(step)}))
    records.append(record(start + 600 * 10**9, "session.end", install, session_id, **{"session.duration_s": 600.0}))
    return records


def sqlite(database, query):
    out = subprocess.run(["sqlite3", "-csv", database], input=query, capture_output=True, text=True, check=True)
    return [line.split(",") for line in out.stdout.split()]


def sqlite_file(database, query_file):
    with open(query_file, encoding="utf-8") as query:
        return sqlite(database, query.read())


def main(tools, bodies_folder):
    a, b = uuid.uuid4().hex, uuid.uuid4().hex
    first = session(a, "a1", FIRST_DAY + 3600 * 10**9, 4)
    bodies = [body(first[:3]), body(first[3:]), body(first[3:]),
              body(session(b, "b1", FIRST_DAY + 7200 * 10**9, 2)),
              body(session(a, "a2", FIRST_DAY + DAY + 3600 * 10**9, 0))]
    with tempfile.TemporaryDirectory() as folder:
        logs, database = os.path.join(folder, "logs.jsonl"), os.path.join(folder, "records.db")
        with open(logs, "w", encoding="utf-8") as out:
            out.write("\n".join(bodies) + "\n")
        subprocess.run([sys.executable, os.path.join(tools, "load_records.py"), logs, database], check=True)
        retention = sqlite_file(database, os.path.join(tools, "day1_retention.sql"))
        funnel = sqlite_file(database, os.path.join(tools, "first_loop_funnel.sql"))
        count = sqlite(database, "SELECT count(*) FROM records;")
    # The scripted bodies are checked against the OTLP schema with the game's (otlp_schema).
    if os.path.isdir(bodies_folder):
        for n, text in enumerate(bodies):
            with open(os.path.join(bodies_folder, f"collector_queries-{os.getpid()}-{n}.json"), "w") as out:
                out.write(text)
    faults = []
    if count != [["12"]]:
        faults.append(f"{count} records loaded, not the 12 sent (the repeat kept once)")
    if retention != [["2027-01-04", "2", "1"]]:
        faults.append(f"day-1 retention: {retention}")
    if funnel != [["1", "2"], ["2", "2"], ["3", "1"], ["4", "1"]]:
        faults.append(f"first loop funnel: {funnel}")
    print("\n".join(faults) or "the retention and the funnel are right")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
